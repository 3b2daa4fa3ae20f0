// The map list: one thumbnail per stored map in a flow layout. From here
// maps are added, selected for modifying or deleting, and opened in the
// map canvas; it also shows which maps hold a pressed channel, and opens
// maps for the back and forward history it keeps.
#pragma once

#include <QList>
#include <QWidget>

class QPushButton;
class TQEMapsModel;
class TQEmap;
class TQEmapForwordAndBackup;
class TQEmapShowWidget;
class TQFlowlayout;
class TQPicLable;

class TQEmapPreview : public QWidget
{
    Q_OBJECT
public:
    // The maps of model, which must outlive the list.
    explicit TQEmapPreview(TQEMapsModel* model, QWidget* parent = nullptr);
    ~TQEmapPreview() override;

    TQEmapShowWidget* currentThumbnail() const { return m_current; }
    TQEmapForwordAndBackup* history() const { return m_history; }
    QList<TQEmapShowWidget*> thumbnails() const { return m_thumbnails; }
    // The button shown while there is no map; null or hidden otherwise.
    QPushButton* addButton() const { return m_addButton; }
    // Whether the add button takes clicks (the user's e-map right), also
    // once it is made again after the last map was deleted.
    void setAddEnabled(bool enabled);

    void addEmap() { addEmapResponse(); }
    // Deletes the map of the current thumbnail with its objects and its
    // picture copy.
    void deleteMap();
    // Stores a changed copy of a listed map and refreshes its thumbnail;
    // the caller keeps the copy.
    void modifyEmapResponse(TQEmap* map);
    void openEmapByID(int id, bool fromHistory);
    // Marks the thumbnails of the maps that show the channel.
    void pressEmapStyleSheet(int channelId);
    // Makes thumbnail (or none) the current one.
    void select(TQEmapShowWidget* thumbnail);

signals:
    // The page is to open the map of picLable in the canvas; fromHistory:
    // the history already holds this step.
    void editEmapRequest(TQPicLable* picLable, bool fromHistory);
    // Channels that stand on no map any more after a map was deleted.
    void deleteEmapUpdateTree(QList<int> channelIds);

public slots:
    void addEmapResponse();
    void eMapPicListShow();
    void jumpTOTargetMapRes(int linkEmapID);
    void backUpPreviousMap();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void makeAddButton(bool editionColour);
    TQEmapShowWidget* makeThumbnail(TQEmap* map);

    TQEMapsModel* m_model;
    TQEmapShowWidget* m_current = nullptr;
    TQEmapForwordAndBackup* m_history;
    QList<TQEmapShowWidget*> m_thumbnails;
    TQFlowlayout* m_layout;
    QPushButton* m_addButton = nullptr;
    bool m_addEnabled = true;
};
