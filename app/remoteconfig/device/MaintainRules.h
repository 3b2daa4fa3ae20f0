// The rules of the maintenance page as pure functions: how the reboot day
// is coded, the 12-hour form of the reboot hour, the restart-user list and
// the IP cameras a recorder may reboot.
#pragma once

#include "MaintainRecord.h"

#include <Editions.h>
#include <FieldBytes.h>
#include <Hour12TimeCodec.h>

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

namespace MaintainRules {

constexpr int RecordSize = MaintainRecord::Size;
constexpr int UserSlots = MaintainRecord::UserNames.count;
constexpr int UserNameOffset = MaintainRecord::UserNames.first.offset;
constexpr int UserNameSize = MaintainRecord::UserNames.first.width;
// The IP-camera reboot request's mask has one bit per channel, 1 to 32.
constexpr int CameraBoxes = 32;

// Devices whose month day goes out as the day itself; the others add 6.
struct Device
{
    int deviceClass = 0;
    int hybridNibble = 0;
    bool ipc0406 = false;
};
bool plainMonthDay(const Device& d);
// The day of the month (1-31) a received byte means, or 0 for none.
int monthDay(int byte, const Device& d);
int monthDayByte(int day, const Device& d);

// The 12-hour form: hour 0 reads 12 AM and 12 reads 12 PM, so that a save
// without change sends back the hour received.
using Hour12 = Hour12TimeCodec::Hour12;
inline Hour12 toHour12(int hour24)
{
    return Hour12TimeCodec::toHour12(hour24);
}
inline int fromHour12(int hour12, bool pm)
{
    return Hour12TimeCodec::fromHour12(hour12, pm);
}

// The restart-user list: value 0 (text 1492) first, then the device's
// users. An entry names a text number, or a user's name when text is 0.
struct UserEntry
{
    int value = 0;
    int text = 0;
    QString name;
    int number = -1; // >= 0: text followed by this number

    bool operator==(const UserEntry& o) const
    {
        return value == o.value && text == o.text && name == o.name && number == o.number;
    }
};
// The entries of a record whose byte 13 offers the choice, from its
// restart users' field (MaintainRecord::Users) or the whole record.
QVector<UserEntry> restartUsers(const FieldBytes& users, const Editions& e);
QVector<UserEntry> restartUsers(const QByteArray& record, const Editions& e);

// Which channel boxes an IP-camera reboot offers (channels 1 to 32).
struct CameraBox
{
    bool shown = false;
    bool enabled = false;
};
// state: the channel's link state, -1 without a record.
CameraBox cameraBox(int channel, int channelCount, int state);
// The request's mask from the ticked channels; channels past 32 add none.
quint32 cameraMask(const QVector<int>& ticked);
// The 48-byte request of the IP-camera reboot.
QByteArray rebootIpcRequest(quint32 mask);

} // namespace MaintainRules
