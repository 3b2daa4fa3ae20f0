// The device information record of one open configuration dialog, shared by
// all its pages, and where the framework finds its facts in the login reply.
#pragma once

#include <TQLoginReply.h>

#include <QString>
#include <QtGlobal>

struct _SERVER_INFO_
{
    void* handle = nullptr;  // the device's connection handle; null while offline
    TQLoginReply rsp;        // zero-filled when the reply could not be read
    QString userName;        // what the client logged in with
    QString password;
};

// Offsets in the login reply (little-endian).
namespace LoginReplyField {
constexpr int ParameterRight = 0x78; // u32, bit 0: may change parameters
constexpr int ChannelCount = 0xA6;
constexpr int AlarmInputs = 0xA8;
constexpr int Administrator = 0xAD;  // non-zero: logged in as the device's administrator
constexpr int NoMobilePage = 0xDF;   // 1: no mobile-client page
constexpr int Capability = 0xE4;     // u32
constexpr int PtzFlags = 0xE8;       // bit 1: PTZ page on classes 3 and 4
constexpr int TestResultCodes = 0xE8; // bit 0: e-mail tests answer with result codes
constexpr int AnalysisVariant = 0xEA;
constexpr int Hybrid = 0xF4;         // low nibble: 1 = analog and IP channels
constexpr int AnalogChannels = 0xF5;
constexpr int RemoteSearchLog = 0x11E;
constexpr int AnalysisFlags = 0x1A0; // bit 3: intelligent analysis
} // namespace LoginReplyField

namespace DeviceCode {
constexpr quint32 Ipc0406 = 0x54510406;
// Bits 32 to 63 of the device code: family tag, class byte, sub-type.
inline quint32 highWord(const TQLoginReply& r) { return quint32(r.deviceCode() >> 32); }
inline quint32 versionWord(const TQLoginReply& r) { return quint32(r.deviceCode()); }
inline int hybridNibble(const TQLoginReply& r) { return r.byte(LoginReplyField::Hybrid) & 0x0F; }
} // namespace DeviceCode
