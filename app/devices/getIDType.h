// How a device's address text is reached, derived from the text alone: the
// ID type stored with the device and handed to the network library as its
// connection mode. The operator never chooses it.
#pragma once

#include <QString>

// 0 an address with a "." and "localhost"; 1 a dynamic-DNS ID ("sn", "jq");
// 2 a P2P ID and every text that matches nothing else; 3, 6 and 8 IDs kept
// but not reachable; 5 and 7 NAT IDs; 9 a second P2P service. The text is
// read as it is: blanks are not removed.
int getIDType(const QString& text);
