// The tunnel settings file, tqnet_p2p.ini beside the executable: for each
// device ID reached through a tunnel, where the device really is, and the
// values the kits are started with. Without the file no tunnel opens.
//
//   [kits]                  ; all empty unless given here
//   a.user, a.password      ; the first kit's authentication
//   b.server5, b.server7    ; the second kit's rendezvous host per service
//   c.user (admin), c.password, c.init, c.key
//
//   [device]                ; one section per device, its ID first
//   id = DEMO0001
//   host = 127.0.0.1        ; where the device's ports are
//   port.50000 = 6101       ; a device port found elsewhere (unlisted ports
//   port.6001 = 6001        ; keep their number)
//   relay = true            ; the third kit reports a relayed connection
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace tqnet {
namespace p2p {

struct P2PDevice {
    std::string host;
    std::map<uint16_t, uint16_t> ports;
    bool relay = false;

    // Where a device port is reached.
    uint16_t Target(uint16_t devicePort) const;
};

struct P2PKitValues {
    std::string aUser, aPassword;
    std::string bServer[2];
    std::string cUser = "admin", cPassword, cInit, cKey;
};

class P2PSettings {
public:
    // The file read: tqnet_p2p.ini beside the executable unless set.
    static std::string Path();
    // Tests and the command-line tool name another file ("" for the default).
    static void SetPath(const std::string& path);

    // Reads the file; false when it is missing or unreadable (out then holds
    // no device and empty kit values).
    static bool Load(P2PSettings& out);
    // Reads the text of a settings file; for tests.
    static bool LoadText(const std::string& text, P2PSettings& out);

    // The device of an ID; false for an unknown one.
    bool Find(const std::string& id, P2PDevice& out) const;

    P2PKitValues kits;
    std::map<std::string, P2PDevice> devices;
};

} // namespace p2p
} // namespace tqnet
