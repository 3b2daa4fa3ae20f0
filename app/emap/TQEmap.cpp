/*
 * Builds a map and copies its stored values; the copy constructor goes through operator=, so a new
 * stored field has to be added to that one list.
 */
#include "TQEmap.h"

TQEmap::TQEmap(QObject* parent)
    : QObject(parent)
{
}

TQEmap::TQEmap(const QString& name, const QString& path, QObject* parent)
    : QObject(parent)
    , Name(name)
    , Path(path)
{
}

TQEmap::TQEmap(const TQEmap& other)
    : QObject(nullptr)
{
    *this = other;
}

TQEmap& TQEmap::operator=(const TQEmap& other)
{
    ID = other.ID;
    Name = other.Name;
    Path = other.Path;
    ZoomRate = other.ZoomRate;
    CoordinateX = other.CoordinateX;
    CoordinateY = other.CoordinateY;
    Width = other.Width;
    Height = other.Height;
    return *this;
}
