// What one simulated device is: its accounts, the profile its login reply is
// built from, its clips, recordings, parameter records and scripted answers.
// Filled by ConfigLoader from a file, or directly by tests.
#pragma once

#include "AnalysisReport.h"
#include "ByteOrder.h"
#include "Faults.h"
#include "ZeroChannel.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace devsim {

struct Account {
    std::string user;
    std::string password;
    // Non-zero: every login of this account is refused with this AckFlag
    // (14 disabled, 15 forced password change, 50 no right, ...).
    uint16_t refuseAck = 0;
    // Remote rights granted in the login reply: channel bits, all by default.
    std::vector<uint32_t> liveMask, playbackMask, fourthMask, ptzMask; // one word per 32 channels
    uint8_t rightFlags[4] = {1, 1, 1, 1};                               // reply bytes 140..143
    uint32_t rightWord = 0;                                             // reply u32 at 120
};

// The login reply's device description (the fields the application reads).
struct DeviceProfile {
    uint8_t deviceClass = 0;     // the device kind, bits 40-43 of the u64 at 0
    uint64_t deviceCode = 0;     // other bits of that u64 (kind and tag bits are overwritten)
    uint8_t channels = 4;        // byte 166
    uint8_t analogChannels = 0;  // byte 245
    std::string name = "devsim"; // text at 80
    uint8_t administrator = 0;   // byte 173: non-zero, the user logged in is the device's administrator
    uint32_t capability = 0;     // u32 at 228
    uint8_t byte240 = 0, byte244 = 0, byte247 = 0, byte417 = 0, byte418 = 0;
    size_t replyLength = 1232;   // bytes sent; above 1232 the rest is the trailing part
    std::map<size_t, uint8_t> pokes; // any other byte, by offset
    uint16_t maxUsers = 0;       // logged-in sessions at once; 0 = no limit
    // Account records the device keeps (parameter 505): the accounts first,
    // then unused slots, disabled, that a users page fills; 0 = one record
    // per account.
    uint8_t userSlots = 0;
    uint16_t maxStreams = 0;     // live streams at once; 0 = no limit
    // Mode of the device's messages: 0 as the client's login request was
    // sent, 1 always plain, 2 always scrambled.
    uint8_t scrambleMode = 0;
    // Search answer texts.
    std::string mac = "02:00:00:00:00:01";
    std::string deviceId;
    std::string version = "devsim 1.0";
    std::string typeText = "DVR";
    uint16_t webPort = 80;
    // Body bytes of a search answer: 448 describe the device; a longer answer
    // is padded, a shorter one cut.
    size_t searchAnswerLength = 448;
    // The network settings a search answer reports, until a network-settings
    // request (message 12) changes them. Empty texts: the device's address.
    std::string searchAddress;
    std::string netmask = "255.0.0.0";
    std::string gateway;
    std::string addressA;
    std::string addressB = "0.0.0.0";
    uint32_t modeWord = 0;   // 2: the address may be changed
    uint64_t extraValue = 0; // sent back in the request
    int searchChannels = -1; // the answer's channel count; -1: channels
};

// The IP-camera fields of a channel's record in report 611 (record bytes
// 8 + 38, 8 + 40 and 8 + 44): the camera's type, its kind and the ability
// mask of what the camera lets the recorder configure; and the channel's
// state (record byte 8 + 28) the device starts with.
struct IpChannelInfo {
    uint8_t cameraType = 0;
    uint32_t kind = 0;
    uint32_t ability = 0;
    uint8_t state = 2; // record byte 8 + 28: 2 connected, anything else not
};

// One live stream of a channel: a clip played in a loop at its rate.
struct StreamClip {
    std::string clip;         // Annex B file (.264 or .265)
    std::string audio;        // optional A-law file, 8 kHz mono, one frame per video frame
    uint16_t width = 0, height = 0; // 0: from the clip's name
    uint8_t fps = 25;
    uint8_t codec = 0;        // frame header codec byte; 0: 1 for H.264, 8 for H.265
    uint8_t unitCode = 1;     // pack unit: 0 = 1400 bytes, 1 = 8192
    uint8_t udpUnitCode = 0;  // the same for UDP streams
};

// One recording of the catalogue that record searches read.
struct Recording {
    uint32_t channel = 0;
    std::string start, end; // "yyyy-MM-dd hh:mm:ss", or "today[+-N] hh:mm:ss"
    uint32_t type = 1;      // record type bits
    uint32_t size = 0;      // bytes
    // The last byte of the start time: 1 or 2 for the first or second pass
    // of the hour a clock change repeats, 0 for none.
    uint8_t startMark = 0;
};

// A parameter record area: the parameter block and per-channel list items,
// each starting with its own u32 size. Writes must carry the seed's sizes.
struct ParamSeed {
    uint16_t paramType = 0;
    Bytes block;              // empty: a 4-byte block holding 4 (an area of items only)
    std::vector<Bytes> items; // by channel
    // The size of the area's items when the list may be empty; 0: the
    // first item's (no list, no check).
    uint32_t itemSize = 0;
    // Block sizes a write may carry besides the seed's own (firmware that
    // also takes an older layout of the record).
    std::vector<uint32_t> blockSizes;
    // A write of more items is refused (one per channel); 0: no bound.
    uint32_t maxItems = 0;
};

// One answer of a parameter script, taken by one request of the type: a
// refusal (ack), silence, a reply body of its own, or, with none of those,
// the store's usual answer (a write is then stored).
struct ParamAnswer {
    uint16_t ack = 0;
    bool silent = false;
    bool hasBody = false;
    Bytes body; // the whole reply body, [u32 N][block]...
    int delayMs = 0;
};

// Requests of a parameter type answered in turn, one answer each (a
// two-stage exchange); once they are used up the store answers again.
struct ParamScript {
    uint16_t paramType = 0;
    std::vector<ParamAnswer> answers;
};

// Scripted answers to a request type (remote tests, control requests,
// anything the simulator does not know by itself).
struct ScriptedAnswer {
    uint16_t ack = 0;
    Bytes body;
    int delayMs = 0; // after the request or after the previous answer
};

struct ScriptedReply {
    uint16_t type = 0;
    int32_t subtype = -1; // -1: any
    std::vector<ScriptedAnswer> answers;
    // Non-empty: only a request whose body holds these bytes at matchAt (a
    // staged exchange answered by stage); others try the next reply.
    Bytes match{};
    uint32_t matchAt = 0;
};

// What the device answers a firmware upgrade with.
struct UpgradeScript {
    // Image files (a request with the file's first 5120 bytes): the parts
    // wanted, as file offset and length, at most 32.
    std::vector<std::pair<uint64_t, uint64_t>> modules{{216, 4096}};
    // Files with a module table: the module numbers wanted, a bit each.
    uint32_t moduleMask = 0xFFFFFFFFu;
    // Progress the device reports while it writes flash, in order; camera
    // channels are done with the last step.
    std::vector<uint8_t> flashSteps{25, 50, 75, 100};
    // How fast the device takes the file in; 0: as fast as it comes.
    uint32_t bytesPerSecond = 0;
};

// A firmware the device offers over FTP. Its answer to a firmware check
// (byte 332 of its 610 and 614 reports): 0 nothing, 1 offered, 5 offered
// for at once, 2 upgrading already. With announce the device sends a 610
// report unasked right after each login. On command 320 it reports its
// upgrade (report 203: progress, state) step by step.
struct FtpUpgradeOffer {
    uint8_t answer = 0;
    bool announce = false;
    std::vector<std::pair<uint8_t, uint8_t>> steps{{30, 1}, {70, 1}, {100, 0}}; // progress, state
    int stepMs = 100;
};

// The device's log, as its log query (message 328) finds it: entries of
// entrySize bytes, each with its packed time at 0 (second at 1, minute,
// hour, day, month, u16 year), its main type at 9 and sub type at 10. An
// answer shorter than padTo is padded to it with zeros.
struct DeviceLog {
    uint32_t entrySize = 64;
    std::vector<Bytes> entries;
    uint32_t padTo = 0;
};

struct DeviceConfig {
    std::string host = "127.0.0.1";
    uint16_t port = 0; // 0: the system chooses
    std::vector<Account> accounts;
    DeviceProfile profile;
    std::map<uint8_t, StreamClip> streams;                         // every channel, by stream type
    std::map<uint32_t, std::map<uint8_t, StreamClip>> channelStreams; // overrides by channel
    std::vector<Recording> recordings;
    // The preset the profile was made from (empty: none); its parameter
    // seeds (PresetSeeds) are the device's records unless params replaces
    // a type.
    std::string preset;
    std::vector<ParamSeed> params;        // current and factory records
    std::vector<ParamSeed> factoryParams; // factory records that differ from the current ones
    std::vector<ParamScript> paramScripts;
    // The IP cameras a recorder finds on its network (message 310): the
    // 336-byte records of the answer, each starting with its size.
    std::vector<Bytes> cameraSearch;
    std::vector<IpChannelInfo> ipChannels; // by channel, in report 611
    // How the zero channel (stream type 4 of channel 0, when the profile
    // offers it) composes its picture.
    ZeroChannelConfig zeroChannel;
    // Tripwires reported (report 205) to every session right after its
    // login; none: no report.
    std::vector<Tripwire> tripwires;
    std::vector<ScriptedReply> replies;
    FtpUpgradeOffer ftpUpgrade;
    DeviceLog deviceLog;
    Bytes ptzQueryReply; // answer body of PTZ command 52 (32 bytes, zero when empty)
    std::string talkAudio = "sine_alaw.raw"; // A-law the device speaks during talk
    // Non-empty: the device runs a web server on a port of its own that serves
    // this XML as /cgi-bin/mediaport.cgi; the network record (511) then names
    // that port as the device's HTTP port.
    std::string mediaPortXml;
    // Non-empty: the web server also serves this JSON as
    // /action/getDeviceInfo (the device's description of itself).
    std::string deviceInfoJson;
    // The address the web server binds (empty: the device's host); the
    // network record (511) names it at bytes 4 to 7.
    std::string httpHost;
    UpgradeScript upgrade;
    // Downloads go at this many times the recording's rate; 0: as fast as
    // the client takes them.
    uint32_t downloadSpeed = 0;
    // Not -1: the device answers the media-port probe on this port (0: any
    // free one); a tunnel maps the device's port 50000 to it.
    int probePort = -1;
    // Seconds added to the wall clock in the times of live frames, so that
    // a stream reaches midnight (or any hour) when a test wants it to.
    int64_t clockOffset = 0;
    FaultSettings faults;

    // The clip of a channel's stream, or null.
    const StreamClip* streamOf(uint32_t channel, uint8_t type) const;
};

// Gives the device the login reply (and, for a camera, the device page) of a
// kind of device: "dvr", "hybrid" (analog and IP channels), "class1", "nvr",
// "ipc" (an IP camera of sub-type 6 with an SD card), "camera" (an IP camera
// of sub-type 2, no SD card) or "class6", and the parameter records of
// that kind (PresetSeeds). dvr, class1 and class6 carry the version word
// 0x00010300, which the stream pages treat as a one-resolution recorder;
// the others 0x00040100.
// Fields set after it override it. False for an unknown name.
bool ApplyPreset(const std::string& name, DeviceConfig& config);

// The u32 of a channel-right mask that covers channels 32 x word onwards
// for a device of `count` channels: the account's own word when it gives
// masks, else every channel the device has.
uint32_t RightWord(const std::vector<uint32_t>& given, size_t word, unsigned count);

// A device with one account and an H.264 main and sub stream on every
// channel, the usual start for tests.
DeviceConfig MakeTestDevice(const std::string& user = "admin",
                            const std::string& password = "sim-pass", uint8_t channels = 4);

} // namespace devsim
