// The e-map tab of a top-level window: the channel tree on the left; on the
// right either the map list or the map canvas; the bar of buttons below.
// It opens maps on the canvas, switches preview and edit mode, steps back
// and forward through what was shown, deletes, modifies and exports maps,
// links the tree's selection with the list and the canvas, and lets a user
// without the e-map right change nothing.
#pragma once

#include <PageKind.h>
#include <WindowStatus.h>

#include <QFrame>

class QHBoxLayout;
class QPushButton;
class QScrollArea;
class QToolButton;
class TQEmapForwordAndBackup;
class TQEditEmapWidget;
class TQEmapPreview;
class TQEmapTreeView;
class TQPicLable;

class widget_Emap : public QFrame, public PageKind
{
    Q_OBJECT
public:
    explicit widget_Emap(QWidget* parent = nullptr);
    ~widget_Emap() override;

    QWidget* getParent1() const { return hostWindow(); }
    void setParent1(QWidget* host) { setHostWindow(host); }
    EmapViewStatus saveLastStatus() const;
    void restorLastStatus(const EmapViewStatus& status);
    void closePreviewWin();
    TQEditEmapWidget* getEmapEditWidget() const { return m_canvas; }
    TQEmapPreview* mapList() const { return m_list; }
    TQEmapTreeView* tree() const { return m_pTreeView; }
    QScrollArea* listArea() const { return m_scroll; }
    void addEmapResButtonShow();

    // PageKind
    void saveStatus(ViewStatus& status) override;
    void restoreStatus(const ViewStatus& status) override;
    void beforeClose() override { closePreviewWin(); }

    // Copies the files (not the folders) of source into target, made when
    // missing; stops at the first failed copy.
    static bool copyDirectoryFiles(const QString& source, const QString& target, bool replace);

    QPushButton* m_pMapPreview;
    QPushButton* m_pMapEdit;
    QPushButton* m_pMapExport;
    QToolButton* m_pBackUpPicList;
    QToolButton* m_pAddMap;
    QToolButton* m_pEditMap;
    QToolButton* m_pDelMap;
    QToolButton* m_pAddHotRegion;
    QToolButton* m_pModifyHotSPot;
    QToolButton* m_pDelhotSpot;
    QToolButton* m_pClearAlarm;
    QToolButton* m_pBackupParMap;
    QToolButton* m_pNext;
    QPushButton* m_pShow;

public slots:
    void showTree(bool);
    void showMapPreview(bool);
    void showMapEdit(bool);
    void exportMap();
    void showPicList();
    void editEmapResponse(TQPicLable* label, bool fromHistory);
    void showObjectTools(bool show, int type);
    void jumpTOTargetMapRes(int mapId, bool);
    void pressObjectResponse(int channelId);
    void backup();
    void next();
    void addMap();
    void deleteMap();
    void modifyEmapResponse();
    void pressTreeChannel(const QModelIndex& index);
    void curUserChangeRes();

private:
    void createForm();
    void initTree();
    void setStyle();
    void createConnections();
    void curUserRightEmapShow();
    void initPicListButtonShow();
    void showPreviewbutton();
    void showMapEditButton();
    void previewMode();
    void backToList();
    bool listShown() const;
    // One step back or forward: opens the map reached (or the list), or
    // says there is nowhere to go; `way` stays shown while the history
    // goes on that way, `wayBack` shows.
    void goThroughHistory(int target, int nowhereText, QToolButton* way, QToolButton* wayBack,
                          bool (TQEmapForwordAndBackup::*canGoOn)() const);
    bool canvasShown() const;

    QWidget* m_host = nullptr;
    QScrollArea* m_scroll = nullptr;
    TQEmapTreeView* m_pTreeView = nullptr;
    TQEditEmapWidget* m_canvas = nullptr;
    TQEmapPreview* m_list = nullptr;
    QHBoxLayout* m_row = nullptr;
};
