/*
 * Copies an object placed on a map; the copy constructor delegates to operator=, and ID goes
 * along, so a copy still names the same row.
 */
#include "TQEmapObject.h"

TQEmapObject::TQEmapObject(QObject* parent)
    : QObject(parent)
{
}

TQEmapObject::TQEmapObject(const TQEmapObject& other)
    : QObject(nullptr)
{
    *this = other;
}

TQEmapObject& TQEmapObject::operator=(const TQEmapObject& other)
{
    ID = other.ID;
    CoordinateX = other.CoordinateX;
    CoordinateY = other.CoordinateY;
    Type = other.Type;
    EmapID = other.EmapID;
    ChannelID = other.ChannelID;
    LinkMapID = other.LinkMapID;
    Name = other.Name;
    ColorName = other.ColorName;
    return *this;
}
