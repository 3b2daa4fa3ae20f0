// The device information record of one open configuration dialog, shared by
// all its pages, and where the framework finds its facts in the login reply.
#pragma once

#include <TQLoginReply.h>

#include <QString>
#include <QtGlobal>

class PageExchange;

struct _SERVER_INFO_
{
    // The device's connection handle, null while offline. The dialog keeps
    // it current; ParamDlg::openPreview() reads it, no page does.
    void* handle = nullptr;
    TQLoginReply rsp;        // zero-filled when the reply could not be read
    QString userName;        // what the client logged in with
    QString password;
    // Where the dialog's pages exchange records with the device (off the GUI
    // thread); null outside a dialog. Pages inside other pages reach it
    // through the record they are handed.
    PageExchange* exchange = nullptr;
};

// Offsets in the login reply (little-endian) that the pages read.
namespace LoginReplyField {
constexpr int ParameterRight = 0x78;  // u32, bit 0: may change parameters
constexpr int LiveRight = 0x7C;       // 124, u32: bit c, channel c (0 to 31) may be previewed
constexpr int LiveRightExtended = 0x11C; // 284, u32 each: the same for 32 channels per word
constexpr int TotalFps = 0xA4;        // 164, u16: the main stream's frame budget
constexpr int ChannelCount = 0xA6;    // 166
constexpr int VideoStandard = 0xA7;   // 167: 0 PAL (up to 25 frames), else NTSC (up to 30)
constexpr int AlarmInputs = 0xA8;     // 168
constexpr int AlarmOutputs = 0xA9;    // 169
constexpr int Administrator = 0xAD;   // 173, non-zero: logged in as the device's administrator
constexpr int AudioChannels = 0xAE;   // 174: channels 1 to this count have audio
constexpr int PrivacyZones = 0xB1;    // 177: privacy zones per channel, 0 = not reported
constexpr int LowBitrate = 0xB3;      // 179: lowest sub and mobile stream bitrate index
constexpr int HighBitrate = 0xB4;     // 180: highest sub and mobile stream bitrate index
constexpr int FpsLimitType = 0xB8;    // 184: 2 limits the stream pages' frame rates
constexpr int MotionGrid = 0xDD;      // 221: the motion grid's kind
constexpr int ResolutionType = 0xDE;  // 222: the older recorders' resolution list
constexpr int NoMobilePage = 0xDF;    // 223, 1: no mobile-client page
constexpr int TotalFps960 = 0xE2;     // 226, u16: the main stream's frame budget in 960H mode
constexpr int Capability = 0xE4;      // 228, u32
constexpr int PtzFlags = 0xE8;        // 232, bit 1: PTZ page on classes 3 and 4
constexpr int TestResultCodes = 0xE8; // 232, bit 0: e-mail tests answer with result codes
constexpr int PoeChannels = 0xE9;     // 233: leading IP channels bound to PoE ports
constexpr int AnalysisVariant = 0xEA; // 234: the variant byte (2 and 3: newer firmware)
constexpr int AnalysisDivisor = 0xEB; // 235: analysis channels = channels / divisor (0 as 1)
constexpr int CameraProtocols = 0xEC; // 236, u32: bit i, the recorder offers camera protocol i
constexpr int Flags240 = 0xF0;        // 240, bit 6: long channel names; bit 7: no PPPoE
constexpr int Fps15Marker = 0xF1;     // 241: 1 and 2, the main stream's 15-fps resolutions
constexpr int Hybrid = 0xF4;          // 244, low nibble: 1 = analog and IP channels; bit 4:
                                      // sub stream bitrates follow the frame rate;
                                      // bit 5: custom camera protocols; bit 7: push
constexpr int AnalogChannels = 0xF5;  // 245
constexpr int HighBitrates = 0xF6;    // 246: named high main stream bitrates
constexpr int Flags247 = 0xF7;        // 247, bit 3: PTZ over the coaxial cable; bit 0:
                                      // the e-mail schedule's second kind without alarm inputs
constexpr int FpsBudgetSwitch = 0x118; // 280, u16: 1 checks the sub stream's frame budget
constexpr int RemoteSearchLog = 0x11E;
constexpr int EmailFlags = 0x11F;     // 287, bit 4: the newer e-mail settings and test
constexpr int AnalysisFlags = 0x1A0;  // 416, bit 3: intelligent analysis; bit 7: two
                                      // coaxial PTZ protocols; u32 from here: the
                                      // extended ability word (bit 1 auto iris)
constexpr int Flags417 = 0x1A1;       // 417, bit 3: the record parameter page's text-2188 entry
constexpr int Flags418 = 0x1A2;       // 418, bit 0: RTSP without user; bit 3: AMR audio
                                      // on the main stream; bit 7: own NTP server
} // namespace LoginReplyField

namespace DeviceCode {
constexpr quint32 Ipc0406 = 0x54510406;
// Bits 32 to 63 of the device code: family tag, class byte, sub-type.
inline quint32 highWord(const TQLoginReply& r) { return quint32(r.deviceCode() >> 32); }
inline quint32 versionWord(const TQLoginReply& r) { return quint32(r.deviceCode()); }
inline int hybridNibble(const TQLoginReply& r) { return r.byte(LoginReplyField::Hybrid) & 0x0F; }
} // namespace DeviceCode
