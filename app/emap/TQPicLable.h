// The picture of a map thumbnail; a double click opens its map.
#pragma once

#include <QLabel>

class TQEmap;

class TQPicLable : public QLabel
{
    Q_OBJECT
public:
    TQPicLable(TQEmap* map, QWidget* parent = nullptr);

    TQEmap* getEmap() const { return m_map; }
    // Loads the map's picture and shows it stretched to width x height
    // (height 0: width); a missing or unreadable file is told in a toast.
    void setImageSize(int width, int height = 0);

signals:
    // The map is to be opened; fromHistory is false for a double click.
    void editPiclableRequest(TQPicLable* picLable, bool fromHistory);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TQEmap* m_map; // the model's, not owned
};
