/*
 * Writes and reads the fixed offsets of a 505 record. The writers fill and fillUnused trust the
 * caller for a zeroed buffer, so bytes they skip stay zero. The readers name, password and inUse
 * check the length first and give an empty text or a clear bit for a record that is too short.
 */
#include "UserList.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace devsim {

namespace {

constexpr size_t kPassword = 8, kConfirm = 16, kShortPassword = 8;
constexpr size_t kUser = 24, kUserField = 10;
constexpr size_t kPasswordOn = 34, kUserOn = 35, kFunctions = 40;
constexpr size_t kLongPassword = 80, kLongConfirm = 112, kLongPasswordField = 32;
// Function rights the device grants: every right the users page shows.
constexpr uint32_t kAllFunctions = 0x1FF;

// An 8-byte password field holds 8 characters without a NUL.
void PutShortPassword(uint8_t* p, const std::string& text)
{
    // Clearing first leaves zeros after a short text: "abc" is followed by five of them, while an
    // eight-character password fills the field.
    std::memset(p, 0, kShortPassword);
    std::memcpy(p, text.data(), std::min(text.size(), kShortPassword));
}

} // namespace

void UserList::fill(uint8_t* r, const Account& a, unsigned channels)
{
    PutShortPassword(r + kPassword, a.password);
    PutShortPassword(r + kConfirm, a.password);
    PutText(r + kUser, kUserField, a.user);
    r[kPasswordOn] = a.password.empty() ? 0 : 1;
    r[kUserOn] = 1;
    PutU32(r + kFunctions, kAllFunctions);
    // Preview, playback, backup and PTZ, as the login reply grants them.
    const std::vector<uint32_t>* masks[4] = {&a.liveMask, &a.playbackMask, &a.fourthMask, &a.ptzMask};
    const size_t legacy[4] = {44, 48, 52, 56};
    const size_t extension[4] = {144, 176, 208, 240};
    for (int m = 0; m < 4; ++m) {
        // Word 0 has a place of its own and words 1 to 7 follow each other in the extension, so
        // preview's word 1 goes to 144 and word 7 to 168.
        PutU32(r + legacy[m], RightWord(*masks[m], 0, channels));
        for (size_t w = 1; w < 8; ++w)
            PutU32(r + extension[m] + 4 * (w - 1), RightWord(*masks[m], w, channels));
        r[60 + m] = a.rightFlags[m];
    }
    PutText(r + kLongPassword, kLongPasswordField, a.password);
    PutText(r + kLongConfirm, kLongPasswordField, a.password);
}

void UserList::fillUnused(uint8_t* r, unsigned slot)
{
    // The enabled byte stays zero, so inUse passes over the slot although it has a name.
    PutText(r + kUser, kUserField, "user" + std::to_string(slot));
}

uint32_t UserList::count(const DeviceConfig& device)
{
    // Two accounts with eight slots give 8, ten accounts give 10.
    return uint32_t(std::max<size_t>(device.accounts.size(), device.profile.userSlots));
}

uint8_t UserList::inUse(const std::vector<Bytes>& records)
{
    uint8_t bits = 0;
    // The result has one bit per record, hence the limit of eight; records 0 and 2 in use give
    // 0x05.
    for (size_t i = 0; i < records.size() && i < 8; ++i)
        if (records[i].size() > kUserOn && records[i][kUserOn] == 1 && !name(records[i]).empty())
            bits |= uint8_t(1u << i);
    return bits;
}

std::string UserList::name(const Bytes& record)
{
    return record.size() >= kUser + kUserField ? GetText(record.data() + kUser, kUserField) : std::string();
}

std::string UserList::password(const Bytes& record, bool longPasswords)
{
    if (record.size() < (longPasswords ? kLongPassword + kLongPasswordField : kPassword + kShortPassword))
        return {};
    return longPasswords ? GetText(record.data() + kLongPassword, kLongPasswordField)
                         : GetText(record.data() + kPassword, kShortPassword);
}

} // namespace devsim
