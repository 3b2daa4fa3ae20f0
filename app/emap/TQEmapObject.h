// One object placed on a map: a hotspot (a channel of the device tree) or a
// hot region (a link to another map). A row of TEmapObject.
#pragma once

#include <QObject>
#include <QString>

class TQEmapObject : public QObject
{
    Q_OBJECT
public:
    enum Kind : quint8 { Hotspot = 0, HotRegion = 1 };

    explicit TQEmapObject(QObject* parent = nullptr);
    // Copies every field; the copy has no parent.
    TQEmapObject(const TQEmapObject& other);
    TQEmapObject& operator=(const TQEmapObject& other);

    quint64 ID = 0;
    // Position on the map in overview space.
    double CoordinateX = 0;
    double CoordinateY = 0;
    quint8 Type = Hotspot;
    quint64 EmapID = 0;
    // A hotspot's TGroupChannel row; all bits set until placed, 0 when read
    // back for a hot region.
    quint64 ChannelID = quint64(-1);
    // A hot region's linked map; all bits set until placed, 0 when read back
    // for a hotspot.
    quint64 LinkMapID = quint64(-1);
    QString Name;
    // A colour name of the label, such as "Black".
    QString ColorName = QStringLiteral("Black");
};
