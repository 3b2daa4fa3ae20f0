// The device's own user accounts as parameter 505 holds them: a 48-byte
// block and one 272-byte record per account, the administrator first.
// Record: password char[8] at 8 (no NUL when it is 8 long) and its
// confirmation at 16, user name char[10] at 24, password and user enabled
// at 34 and 35, function rights u32 at 40, channel words of preview,
// playback, backup and PTZ at 44..56 (channels 1-32) and 144, 176, 208,
// 240 (seven words each for channels 33-256), their enable bytes at 60..63,
// and the long password char[32] at 80 with its confirmation at 112, used
// instead of the short one by devices with capability bit 3.
#pragma once

#include "DeviceConfig.h"

namespace devsim {

class UserList {
public:
    static constexpr uint16_t ParamType = 505;
    static constexpr uint32_t BlockSize = 48;
    static constexpr uint32_t RecordSize = 272;
    static constexpr uint32_t LongPasswords = 0x8; // capability word bit

    // Fills a zeroed record (size word set) for an account of a device with
    // `channels` channels.
    static void fill(uint8_t* record, const Account& account, unsigned channels);
    // Fills a zeroed record (size word set) for unused slot `slot` (from 1):
    // named "user<slot>", disabled, without password or rights.
    static void fillUnused(uint8_t* record, unsigned slot);
    // The records a device keeps: its accounts, then unused slots up to the
    // profile's count.
    static uint32_t count(const DeviceConfig& device);
    // The accounts a record list holds in use: bit i for record i (of the
    // first 8) that is enabled and named.
    static uint8_t inUse(const std::vector<Bytes>& records);
    static std::string name(const Bytes& record);
    // The password a record holds: the long one on devices with long
    // passwords, else the up to 8 bytes of the short one.
    static std::string password(const Bytes& record, bool longPasswords);
};

} // namespace devsim
