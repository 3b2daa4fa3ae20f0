/*
 * Translates between DevinceInfo and two fixed byte layouts: fromAnswer() picks fields out of a
 * search answer by offset, and request() places the settings in a zero-filled block. Numbers are
 * little-endian in both.
 */
#include "DevinceInfo.h"

#include <QStringList>
#include <QtEndian>

#include <cstring>

namespace {

// Checks no bounds itself: offset + width must lie within the answer. fromAnswer() sees to that by
// testing the size first; its last field runs from 282 to exactly 448.
QString text(const QByteArray& answer, int offset, int width)
{
    const char* p = answer.constData() + offset;
    return QString::fromUtf8(p, int(qstrnlen(p, uint(width))));
}

} // namespace

DevinceInfo DevinceInfo::fromAnswer(const QByteArray& answer)
{
    DevinceInfo e;
    // A short answer gives an entry with empty texts and zeros; bytes beyond AnswerSize are
    // ignored.
    if (answer.size() < AnswerSize)
        return e;
    const auto* b = reinterpret_cast<const uchar*>(answer.constData());
    e.address = text(answer, 0, 52);
    e.netmask = text(answer, 52, 16);
    e.gateway = text(answer, 68, 16);
    e.addressA = text(answer, 84, 16);
    e.addressB = text(answer, 100, 16);
    e.mediaPort = qFromLittleEndian<quint16>(b + 116);
    e.webPort = QString::number(qFromLittleEndian<quint32>(b + 120));
    e.mode = qFromLittleEndian<quint32>(b + 124);
    e.description = text(answer, 128, 28);
    e.extra = qFromLittleEndian<quint64>(b + 156);
    e.version = text(answer, 164, 40);
    e.deviceType = text(answer, 204, 36);
    e.mac = text(answer, 240, 36);
    e.channelCount = qFromLittleEndian<quint32>(b + 276);
    e.p2pId = text(answer, 282, AnswerSize - 282);
    return e;
}

// "10.300.7" gives 10, 44, 7 and 0. Parts after the fourth are ignored, and out must have room for
// four bytes.
void DevinceInfo::addressBytes(const QString& text, char* out)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const qulonglong value = i < parts.size() ? parts.at(i).toULongLong(&ok) : 0;
        out[i] = char(ok ? value % 256 : 0);
    }
}

QByteArray DevinceInfo::utf8Prefix(const QString& text, int max)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= max)
        return bytes;
    // With max 10, nine ASCII letters and an "é" make 11 bytes: the cut at 10 would split the "é",
    // so end moves back to 9.
    int end = max;
    // Back off continuation bytes so that a character is never cut in two.
    while (end > 0 && (uchar(bytes.at(end)) & 0xC0) == 0x80)
        --end;
    return bytes.left(end);
}

QByteArray DevinceInfo::request(const QString& oldAddress) const
{
    QByteArray r(RequestSize, '\0');
    char* p = r.data();
    p[0] = '1';
    p[1] = '2';
    // User (16 to 25) and password (26 to 39) lie back to back, so the cut keeps each out of the
    // next field. One of full length has no zero after it.
    const QByteArray u = utf8Prefix(user, UserBytes);
    memcpy(p + 16, u.constData(), size_t(u.size()));
    const QByteArray w = utf8Prefix(password, PasswordBytes);
    memcpy(p + 26, w.constData(), size_t(w.size()));
    addressBytes(oldAddress, p + 40);
    addressBytes(address, p + 44);
    addressBytes(netmask, p + 48);
    addressBytes(gateway, p + 52);
    addressBytes(addressA, p + 56);
    addressBytes(addressB, p + 60);
    qToLittleEndian<quint16>(mediaPort, p + 64);
    qToLittleEndian<quint16>(quint16(webPort.toUInt() & 0xFFFF), p + 66);
    qToLittleEndian<quint64>(extra, p + 72);
    // At most 36 bytes from offset 80, which ends exactly at RequestSize.
    const QByteArray m = mac.toLatin1().left(36);
    memcpy(p + 80, m.constData(), size_t(m.size()));
    return r;
}
