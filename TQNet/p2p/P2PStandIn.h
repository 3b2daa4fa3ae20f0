// The build's stand-in for the three P2P kits: instead of reaching a device
// through an outside service, it forwards each mapped local port to where
// the tunnel settings file (P2PSettings) says the device is. A device ID the
// file does not name cannot be reached, so without the file every tunnel
// fails. The kits' credentials are accepted and not checked.
#pragma once

#include "P2PKit.h"

namespace tqnet {
namespace p2p {

// The stand-in's entry points.
const P2PKitTable& StandInKit();

// Mappings the stand-in keeps open (every kit together); for tests.
int StandInOpenMappings();

} // namespace p2p
} // namespace tqnet
