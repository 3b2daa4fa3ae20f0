// A camera a recorder found on its network (its search answer, message
// 310): 336 bytes per camera. The quick add dialog lists the fields named
// here and makes each checked camera a new IP channel record
// (IpcRules::recordFromFound), which takes the fields of HandedOver as they
// are.
#pragma once

#include "IpcChannelRecord.h"

#include <RecordField.h>

namespace FoundCameraRecord {
constexpr int Size = 336;
constexpr RecordField Address = RecordField::u32(4); // the first octet lowest
constexpr RecordField Netmask = RecordField::u32(8);
constexpr RecordField Port = RecordField::u32(24);
// The type as the list shows it and a channel takes it: its first 8 bytes.
constexpr RecordField DeviceType = RecordField::bytes(32, 8);
constexpr RecordField Protocol = RecordField::u8(148);
constexpr RecordField PoeUnlock = RecordField::u8(151); // 1: the camera may take any channel
constexpr RecordField SoftwareVersion = RecordField::bytes(152, 36);
// A camera that names its own channel (1), and the channel.
constexpr RecordField FixedFlag = RecordField::u8(188);
constexpr RecordField FixedChannel = RecordField::u8(189);
constexpr RecordField MacAddress = RecordField::bytes(236, 36);
constexpr RecordField DeviceName = RecordField::bytes(296, 36);
// Fields the client never reads: handed to the channel record as they are.
constexpr RecordArray SearchWords{RecordField::u32(12), 4, 3}; // 12 to 23
constexpr RecordField SearchWord28 = RecordField::u32(28);
constexpr RecordField SearchText112 = RecordField::bytes(112, 36);
constexpr RecordField SearchByte149 = RecordField::u8(149);
constexpr RecordField SearchByte150 = RecordField::u8(150);
constexpr RecordField SearchBytes192 = RecordField::bytes(192, 8);

// A field of a found camera and the channel record's field that takes its
// bytes (as many as the found one has).
struct Handed
{
    RecordField found;
    RecordField channel;
};
constexpr Handed HandedOver[] = {
    {Netmask, IpcChannelRecord::Netmask},
    {SearchWords[0], IpcChannelRecord::SearchWords[0]},
    {SearchWords[1], IpcChannelRecord::SearchWords[1]},
    {SearchWords[2], IpcChannelRecord::SearchWords[2]},
    {Port, IpcChannelRecord::Port},
    {SearchWord28, IpcChannelRecord::SearchWords[3]},
    {DeviceType, IpcChannelRecord::DeviceType},
    {SearchText112, IpcChannelRecord::SearchText140},
    {Protocol, IpcChannelRecord::Protocol},
    {SearchByte149, IpcChannelRecord::SearchByte91},
    {SearchByte150, IpcChannelRecord::SearchByte93},
    {PoeUnlock, IpcChannelRecord::PoeUnlock},
    {SoftwareVersion, IpcChannelRecord::SoftwareVersion},
    {FixedFlag, IpcChannelRecord::FixedFlag},
    {FixedChannel, IpcChannelRecord::FixedChannel},
    {SearchBytes192, IpcChannelRecord::SearchBytes96},
    {MacAddress, IpcChannelRecord::MacAddress},
    {DeviceName, IpcChannelRecord::DeviceName},
};
} // namespace FoundCameraRecord
