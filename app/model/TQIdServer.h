// The dynamic-DNS server that a device reached by ID (ID type 1) asks for
// its current address. The add dialog and the device session choose it the
// same way, so a device typed by hand and one loaded from the database reach
// the same server.
#pragma once

#include <QString>

namespace TQIdServer {

// The default server; in edition Tavol (tavol) that edition's server, or its
// second one for the IDs beginning with "jq".
QString forAddress(const QString& address, bool tavol);

} // namespace TQIdServer
