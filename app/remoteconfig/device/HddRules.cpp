/*
 * Pure functions between the disk page's records and what it shows or sends: text numbers, disk
 * numbers, sizes, and the bytes of a format request and its reply. They keep no state.
 * formatRequest packs the mask that formatMask builds.
 */
#include "HddRules.h"

#include <QtEndian>

namespace HddRules {

QVector<int> overwriteTexts(const Device& d)
{
    // The order of the tests decides: class 4 ignores the flags, and tavol with class 0 wins over
    // juq.
    if (d.deviceClass == 4)
        return {1497, 162};
    const bool variant = d.capability & 0x20;
    if (d.tavol && d.deviceClass == 0)
        return variant ? QVector<int>{1492, 162, 1525, 1526, 1527, 1528, 1530, 163}
                       : QVector<int>{1492, 162, 1525, 1527, 1528, 1529, 1530, 1531};
    if (d.juq)
        return {1492, 162, 1525, 1526, 1527, 1528, 1530, 163};
    if (variant)
        return {1492, 162, 1525, 1527, 1528, 1529, 1530, 1531};
    return {1492, 162, 1520, 1522, 1525, 1528, 1530, 1531};
}

int diskNumber(quint32 mask, bool numbering, int position)
{
    if (numbering)
        return position + 1;
    for (int bit = 0; bit < 32; ++bit)
        if (mask & (1u << bit))
            return bit + 1;
    return 0;
}

int stateText(quint64 state)
{
    switch (state) {
    case 1: return 170;
    case 2: return 1495;
    case 3: return 1793;
    case 4: return 1797;
    case 5: return 1798;
    default: return 0;
    }
}

QString sizeText(quint64 kib)
{
    // Rounds down to whole GiB: 3670016 KiB shows 3G, 1048575 KiB shows 0M.
    const quint64 gib = kib >> 20;
    return gib == 0 ? QStringLiteral("0M") : QString::number(gib) + QLatin1Char('G');
}

quint32 formatMask(bool numbering, const QVector<int>& pickedDisks)
{
    if (numbering)
        return 1;
    quint32 mask = 0;
    // The range test keeps the shift below 32 bits and skips 0, an unpicked row. Disks 1 and 3
    // give mask 5.
    for (int n : pickedDisks)
        if (n >= 1 && n <= MaskedDisks)
            mask |= 1u << (n - 1);
    return mask;
}

QByteArray formatRequest(quint32 mask)
{
    QByteArray r(FormatRequestSize, '\0');
    qToLittleEndian<quint32>(mask, r.data());
    return r;
}

Reply formatReply(const QByteArray& data)
{
    Reply r;
    if (data.size() < 3)
        return r;
    // Disks count from 0 on the wire: bytes 2, 45, 1 read as disk 3, 45 percent, Running.
    r.disk = quint8(data[0]) + 1;
    r.percent = quint8(data[1]);
    const int state = quint8(data[2]);
    r.state = state == 1 ? Reply::Running : state == 0 ? Reply::Finished : Reply::Failed;
    return r;
}

} // namespace HddRules
