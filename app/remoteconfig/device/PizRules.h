// The PTZ serial page's rules as pure functions of the device's facts and
// the records: which protocols the list offers, which channels it lists and
// whether two switched-on channels share a PTZ address.
#pragma once

#include "PizRecord.h"

#include <ChannelRows.h>
#include <RemoteDeviceFacts.h>

#include <QByteArray>
#include <QString>
#include <QVector>

namespace PizRules {

// The record's offsets, as its layout (PizRecord) declares them.
constexpr int RecordSize = PizRecord::Size;
constexpr int Protocol = PizRecord::Protocol.offset;
constexpr int BaudRate = PizRecord::BaudRate.offset;
constexpr int DataBits = PizRecord::DataBits.offset;
constexpr int StopBits = PizRecord::StopBits.offset;
constexpr int Parity = PizRecord::Parity.offset;
constexpr int Switch = PizRecord::Switch.offset;
constexpr int SignalType = PizRecord::SignalType.offset;
constexpr int Address = PizRecord::Address.offset;
// The IP channel's ability bit that lets a network recorder's page edit it.
constexpr quint32 PtzAbility = 0x400;

struct ProtocolItem
{
    QString name; // a text number's text or a fixed name
    int code = 0;
    bool operator==(const ProtocolItem& o) const { return name == o.name && code == o.code; }
};

// The protocol list: texts 380 and 381 always; with the coaxial ability on a
// device that is no camera "COAX" (code 3), or "COAX1" and "COAX2" (codes 3
// and 4) with the two-protocol bit. Code 2 is never offered.
QVector<ProtocolItem> protocols(const RemoteDeviceFacts& f, const QString& text380, const QString& text381);

// The channel list: a network recorder lists its connected channels, those
// whose camera takes PTZ commands in the set; other devices list their
// channels (a hybrid recorder its analog ones), then each connected IP
// channel as "IP " and the channel word with its number among the IP
// channels.
QVector<ChannelRow> rows(const RemoteDeviceFacts& f, const ChannelRows::Input& in);

// Two records with the switch at 1 and the same address, compared as stored
// (an address outside 1 to 255 is compared as it is).
bool duplicateAddress(const QVector<QByteArray>& records);

// Bits 6 and 7 of the signal-type byte, and the byte with them replaced.
int signalType(quint8 stored);
quint8 withSignalType(quint8 stored, int type);

} // namespace PizRules
