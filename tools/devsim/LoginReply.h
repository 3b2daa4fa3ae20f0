// Builds the device's login reply from its profile and the account that
// logged in: the 1232-byte description the application reads, optionally
// followed by a trailing part.
#pragma once

#include "DeviceConfig.h"

namespace devsim {

class LoginReply {
public:
    static constexpr size_t kLength = 1232;
    static constexpr size_t kUserKeyOffset = 160;
    static constexpr size_t kTrailingLengthOffset = 182;

    static Bytes build(const DeviceProfile& profile, const Account& account, uint32_t userKey,
                       bool wrongFamilyTag = false);
};

} // namespace devsim
