// The entry points of the three P2P kits as the tunnel wrappers call them,
// gathered in one table of function pointers. The build's own stand-in fills
// the table (P2PStandIn); tests install a scripted one.
//
// The first kit (login type 2) opens a session to a device and maps ports
// over it; the second (login types 5 and 7, one service each) adds and
// deletes port mappings by device ID; the third (login type 9) connects a
// device ID with its port pairs and reports the connection's state.
#pragma once

#include <cstdint>

namespace tqnet {
namespace p2p {

// Kit A's "already closed" answer to a disconnect, which counts as done.
constexpr int kKitAAlreadyClosed = -30021;
// Kit B's answer to an add-port whose local port is taken: try another.
constexpr int kKitBPortTaken = -1;
// The size of kit C's connection information record and the byte in it that
// marks a relayed connection.
constexpr unsigned kKitCInfoSize = 84;
constexpr unsigned kKitCRelayByte = 81;
// The size of kit B's port statistics record (filled, never read).
constexpr unsigned kKitBStatSize = 40;

struct P2PKitTable {
    // Kit A. Initialize: 0 or more on success. Connect: a session (0 or
    // more) or a negative error. PortMapping: a mapping index (0 or more) or
    // a negative error. Disconnect: 0, kKitAAlreadyClosed or another error.
    int (*aInitialize)(unsigned maxSessions);
    int (*aConnect)(const char* id, const void* auth, unsigned authLength, int* deviceError);
    int (*aPortMapping)(int session, uint16_t localPort, uint16_t remotePort);
    void (*aStopPortMapping)(int index);
    int (*aDisconnect)(int session);

    // Kit B; service 0 serves login type 5, service 1 login type 7. Status:
    // 1 when the service is ready. Query: 1 when the device is reachable.
    // AddPort: 0 when started, kKitBPortTaken, or another error. PortStatus:
    // 1 mapped, 0 in progress, -1 or -5 failed.
    int (*bInit)(int service, const char* server, uint16_t port, const char* extra);
    int (*bStatus)(int service);
    int (*bQuery)(int service, const char* id);
    int (*bAddPort)(int service, const char* id, uint16_t remotePort, uint16_t localPort);
    int (*bPortStatus)(int service, uint16_t localPort, void* stat);
    void (*bDelPort)(int service, uint16_t localPort);

    // Kit C. Connect: 1 when started; ports holds pairs of {local, remote}.
    // State: 1 when read, with the state (above 0: connected). Check fills
    // the information record. Disconnect ends every mapping of the ID.
    int (*cConnect)(const char* user, const char* password, const char* id, const char* init,
                    const char* key, int pairs, const uint16_t* ports);
    int (*cState)(const char* id, int* state);
    int (*cCheck)(const char* id, void* info);
    int (*cDisconnect)(const char* id);
};

// The table in use: the stand-in unless a test installed another.
const P2PKitTable& Kit();
// Installs a table (null: the stand-in again). Only while no tunnel works.
void SetKit(const P2PKitTable* table);

} // namespace p2p
} // namespace tqnet
