// What a device says about itself over HTTP ("/action/getDeviceInfo", a
// JSON object), as one item of the device information tree, and where that
// page is: the address and HTTP port of the device's network record.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QUrl>

class QTreeWidgetItem;

namespace DeviceInfoTree {

// A reply body larger than this is not read.
constexpr int MaxBody = 1 << 20;
// The disk rows a reply may ask for beyond the disks it describes.
constexpr int MaxDiskRows = 64;
// The network record (parameter 511): size, address at 4 to 7 (first octet
// first), HTTP port at 20.
constexpr int NetworkParamType = 511;
constexpr int NetworkRecordSize = 272;
constexpr const char* Path = "/action/getDeviceInfo";

QStringList headerLabels();

// The device's top-level item with its rows, owned by the caller; null
// when the body (up to its first zero byte) is too large, not JSON, or not
// an object. A member of another type than expected reads as absent.
QTreeWidgetItem* itemFor(const QByteArray& body);

// "NONE", "OK", "UNFORMAT", "READONLY", "FULL", "BAD" for 0 to 5, else empty.
QString diskStatus(qint64 status);

// The page's URL from a network record; invalid for a record shorter than
// 24 bytes, a port of 0 or above 65535. The address is written in plain
// decimal (a text with leading zeros would be read as octal).
QUrl urlFromNetworkRecord(const QByteArray& record);

} // namespace DeviceInfoTree
