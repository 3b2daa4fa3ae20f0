/*
 * Translates between the maintenance record's bytes and what the page shows: month days, restart
 * users, camera boxes and the camera reboot request. The functions keep no state, and the day
 * coding differs by device, so both directions ask plainMonthDay.
 */
#include "MaintainRules.h"

#include <ParamRecords.h>

#include <QtEndian>

namespace MaintainRules {

namespace {
constexpr int kMonthDayShift = 6;
}

bool plainMonthDay(const Device& d)
{
    return d.deviceClass == 3 || d.deviceClass == 4 || d.hybridNibble == 1 || d.ipc0406;
}

int monthDay(int byte, const Device& d)
{
    // On a device that adds 6, byte 21 reads as day 15, while byte 6 gives 0 and byte 38 gives 32,
    // both returned as 0 for no day.
    const int day = plainMonthDay(d) ? byte : byte - kMonthDayShift;
    return day >= 1 && day <= 31 ? day : 0;
}

int monthDayByte(int day, const Device& d)
{
    return plainMonthDay(d) ? day : day + kMonthDayShift;
}

QVector<UserEntry> restartUsers(const FieldBytes& users, const Editions& e)
{
    QVector<UserEntry> entries{{0, 1492, QString(), -1}};
    // These editions offer two fixed entries and ignore the record's accounts.
    if (e.juq || e.tavol || e.jorvek) {
        entries.append({1, 1500, QString(), -1});
        return entries;
    }
    const quint32 present = users.value(MaintainRecord::Slots);
    for (int i = 0; i < UserSlots; ++i) {
        if (!(present & (1u << i)))
            continue;
        // The name ends at its NUL or at the end of its slot, whichever
        // comes first: a full slot runs on into the next one.
        const QByteArray slot = users.bytes(MaintainRecord::UserNames[i]);
        const int nul = slot.indexOf('\0');
        const QString name = QString::fromUtf8(nul < 0 ? slot : slot.left(nul));
        // The value is the slot number plus one. An unnamed slot 0 reads text 1500 with value 1;
        // an unnamed slot 2 reads text 1501 followed by 2, with value 3.
        if (!name.isEmpty())
            entries.append({i + 1, 0, name, -1});
        else if (i == 0)
            entries.append({1, 1500, QString(), -1});
        else
            entries.append({i + 1, 1501, QString(), i});
    }
    return entries;
}

QVector<UserEntry> restartUsers(const QByteArray& record, const Editions& e)
{
    // The field view works on a local copy, which leaves the caller's record untouched.
    QByteArray bytes = record;
    return restartUsers(FieldBytes(&bytes, MaintainRecord::Users, int(bytes.size())), e);
}

CameraBox cameraBox(int channel, int channelCount, int state)
{
    CameraBox b;
    b.shown = channel >= 1 && channel <= CameraBoxes && channel <= channelCount;
    b.enabled = b.shown && state == 2;
    return b;
}

quint32 cameraMask(const QVector<int>& ticked)
{
    quint32 mask = 0;
    for (int n : ticked)
        if (n >= 1 && n <= CameraBoxes)
            mask |= 1u << (n - 1);
    return mask;
}

QByteArray rebootIpcRequest(quint32 mask)
{
    // Bytes 4 to 7 carry the mask, lowest byte first, and the rest stay 0: cameras 1 and 3 put 5
    // in byte 4.
    QByteArray r(48, '\0');
    qToLittleEndian<quint32>(mask, r.data() + 4);
    return r;
}

} // namespace MaintainRules
