/*
 * Turns what a device reports into what the pages show: a JSON body becomes a tree of rows, and a
 * binary network record becomes the address of the device's HTTP service. The small readers at the
 * top give a default for a member that is absent or has the wrong type. itemFor() can therefore
 * build its tree from an incomplete body, and gives up just when the body is too large or is not a
 * JSON object. The two conversions share no state.
 */
#include "DeviceInfoTree.h"

#include <QHostAddress>
#include <QTreeWidgetItem>
#include <QtEndian>

#include <json/json.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

const Json::Value& member(const Json::Value& object, const char* key)
{
    // Static, so that a reference to it stays valid after the return. The type check comes first
    // because find() raises an error on a value such as a text or a number.
    static const Json::Value absent;
    if (!object.isObject())
        return absent;
    const Json::Value* v = object.find(key, key + std::strlen(key));
    return v ? *v : absent;
}

const Json::Value& element(const Json::Value& array, qint64 index)
{
    // An index past the end gives a null value, from which the readers below take their defaults.
    static const Json::Value absent;
    if (!array.isArray() || index < 0 || index >= qint64(array.size()))
        return absent;
    return array[Json::ArrayIndex(index)];
}

QString text(const Json::Value& object, const char* key)
{
    const Json::Value& v = member(object, key);
    return v.isString() ? QString::fromStdString(v.asString()) : QString();
}

qint64 integer(const Json::Value& object, const char* key)
{
    const Json::Value& v = member(object, key);
    // A number without a fraction counts, so 80.0 reads as 80, but the text "80" reads as 0.
    return v.isInt64() ? qint64(v.asInt64()) : 0;
}

bool flag(const Json::Value& object, const char* key)
{
    const Json::Value& v = member(object, key);
    // Just the JSON value true counts; the number 1 and the text "true" read as false.
    return v.isBool() && v.asBool();
}

QString onOff(bool on)
{
    return on ? QStringLiteral("ON") : QStringLiteral("OFF");
}

QTreeWidgetItem* row(QTreeWidgetItem* parent, const QStringList& cells)
{
    // The constructor appends the item to its parent, which owns it from then on, so deleting the
    // top item frees the whole tree.
    auto* item = new QTreeWidgetItem(parent);
    for (int c = 0; c < cells.size(); ++c)
        item->setText(c, cells.at(c));
    return item;
}

} // namespace

namespace DeviceInfoTree {

QStringList headerLabels()
{
    QStringList labels{QStringLiteral("Device Name"), QStringLiteral("Param")};
    // Two titles and seven blanks make nine columns; the widest rows, those of the channels, fill
    // eight.
    for (int i = 0; i < 7; ++i)
        labels << QStringLiteral(" ");
    return labels;
}

QString diskStatus(qint64 status)
{
    static const char* const names[] = {"NONE", "OK", "UNFORMAT", "READONLY", "FULL", "BAD"};
    // A status outside 0 to 5 gives an empty cell. A disk without the member reads as 0 and shows
    // NONE.
    return status >= 0 && status < 6 ? QString::fromLatin1(names[status]) : QString();
}

QTreeWidgetItem* itemFor(const QByteArray& body)
{
    if (body.size() > MaxBody)
        return nullptr;
    // The text may be followed by zero bytes; the parser gets what stands before the first one, or
    // the whole body when there is none.
    const int end = body.indexOf('\0');
    const QByteArray json = end < 0 ? body : body.left(end);
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(json.constData(), json.constData() + json.size(), &root, &errors) || !root.isObject())
        return nullptr;

    // Created after the last early return, so a rejected body leaves nothing to free. The finished
    // item has no parent and belongs to the caller.
    auto* top = new QTreeWidgetItem;
    top->setText(0, text(root, "deviceIp"));
    row(top, {QStringLiteral("P2P"), text(root, "p2pHostName")});
    row(top, {QStringLiteral("Device Name"), text(root, "deviceName")});
    row(top, {QStringLiteral("Device Ip"), text(root, "deviceIp")});
    row(top, {QStringLiteral("Http Port"), QString::number(integer(root, "httpPort"))});
    row(top, {QStringLiteral("RTSP Port"), QString::number(integer(root, "rtspPort"))});

    QTreeWidgetItem* hdd = row(top, {QStringLiteral("HDD Status")});
    const qint64 numbers = integer(root, "HddNumbers");
    row(hdd, {QStringLiteral("Numbers"), QString::number(numbers)});
    row(hdd, {QStringLiteral("No."), QStringLiteral("Status"), QStringLiteral("TotalSize"), QStringLiteral("FreeSize"),
              QStringLiteral("FreeTime")});
    // A count far beyond the disks described would only add empty rows.
    const Json::Value& disks = member(root, "HddInfo");
    const qint64 described = disks.isArray() ? qint64(disks.size()) : 0;
    // The reported count wins when it is the smaller: 2 reported and 4 described give 2 rows, and
    // a negative count gives none. Rows beyond the described disks are filled with defaults such
    // as NONE and 0G.
    const qint64 rows = std::min(numbers, std::max<qint64>(described, MaxDiskRows));
    for (qint64 i = 0; i < rows; ++i) {
        const Json::Value& disk = element(disks, i);
        // The integer divisions drop the remainder: a totalSize of 953869 shows as 931G, and a
        // freeTime of 7199 as 1H.
        row(hdd, {QString::number(i + 1), diskStatus(integer(disk, "status")),
                  QString::number(integer(disk, "totalSize") / 1024) + QLatin1Char('G'),
                  QString::number(integer(disk, "freeSize") / 1024) + QLatin1Char('G'),
                  QString::number(integer(disk, "freeTime") / 3600) + QLatin1Char('H')});
    }

    QTreeWidgetItem* channels = row(top, {QStringLiteral("Channel Info")});
    row(channels, {QStringLiteral("Channel"), QStringLiteral("Live"), QStringLiteral("Record"), QStringLiteral("Motion"),
                   QStringLiteral("Main FPS"), QStringLiteral("Main Bitrate"), QStringLiteral("Sub FPS"),
                   QStringLiteral("Sub Bitrate")});
    const Json::Value& list = member(root, "channel");
    // Channels have no reported count here; the length of the array decides, and a missing or
    // mistyped list leaves the heading row alone.
    const qint64 count = list.isArray() ? qint64(list.size()) : 0;
    for (qint64 i = 0; i < count; ++i) {
        const Json::Value& c = element(list, i);
        const QString name = QStringLiteral("CH") + QString::number(i + 1);
        // A channel with video loss gets its name and OFF, and its other cells stay empty even
        // when the body has figures for them.
        if (flag(c, "videoLoss")) {
            row(channels, {name, QStringLiteral("OFF")});
            continue;
        }
        row(channels, {name, QStringLiteral("ON"), onOff(flag(c, "record_status")), onOff(flag(c, "motion_status")),
                       QString::number(integer(c, "mainstream_fps")), QString::number(integer(c, "mainstream_kbps")),
                       QString::number(integer(c, "substream_fps")), QString::number(integer(c, "substream_kbps"))});
    }
    return top;
}

QUrl urlFromNetworkRecord(const QByteArray& record)
{
    // The port takes bytes 20 to 23, the last ones read here, so 24 bytes are enough.
    if (record.size() < 24)
        return QUrl();
    const auto* b = reinterpret_cast<const uchar*>(record.constData());
    const quint32 port = qFromLittleEndian<quint32>(b + 20);
    // The field has 32 bits, so it can hold more than a port may be. The check also keeps the
    // later cast to int in range.
    if (port == 0 || port > 65535)
        return QUrl();
    // Unlike the port, the address has its highest byte first: the bytes 192, 168, 1, 10 give
    // 0xC0A8010A, which QHostAddress writes as 192.168.1.10.
    const quint32 address = (quint32(b[4]) << 24) | (quint32(b[5]) << 16) | (quint32(b[6]) << 8) | quint32(b[7]);
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QHostAddress(address).toString());
    url.setPort(int(port));
    url.setPath(QString::fromLatin1(Path));
    return url;
}

} // namespace DeviceInfoTree
