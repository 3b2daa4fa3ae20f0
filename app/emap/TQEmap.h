// One map: a picture (a floor plan, a site plan) on which channels and links
// to other maps are placed, with the view the canvas showed when the map
// was last left. A row of TEmap.
#pragma once

#include <QObject>
#include <QString>

class TQEmap : public QObject
{
    Q_OBJECT
public:
    explicit TQEmap(QObject* parent = nullptr);
    // A new map before it is stored: no ID, no stored view.
    TQEmap(const QString& name, const QString& path, QObject* parent = nullptr);
    // Copies the stored values; the open flag stays the target's own (a copy
    // starts closed), and the copy has no parent.
    TQEmap(const TQEmap& other);
    TQEmap& operator=(const TQEmap& other);

    quint64 ID = 0;
    QString Name;
    QString Path;
    // The canvas scale when the map was last left: 0 for a map whose view
    // was never stored, below 0 for "fit the area".
    double ZoomRate = 0;
    // The view rectangle in overview space.
    double CoordinateX = 0;
    double CoordinateY = 0;
    double Width = 0;
    double Height = 0;

    // Shown in the map canvas now; never stored.
    bool isOpen = false;
};
