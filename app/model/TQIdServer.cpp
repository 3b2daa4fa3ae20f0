/*
 * Picks a fixed host name by the edition flag and, when that is set, by a case-sensitive test of
 * how the address begins.
 */
#include "TQIdServer.h"

namespace {

const char* const DefaultIdServer = "ddns.example.net";
const char* const TavolIdServer = "ddns1.example.org";
const char* const TavolSecondIdServer = "ddns2.example.org";

} // namespace

namespace TQIdServer {

QString forAddress(const QString& address, bool tavol)
{
    if (!tavol)
        return QString::fromLatin1(DefaultIdServer);
    return QString::fromLatin1(address.startsWith(QLatin1String("jq")) ? TavolSecondIdServer : TavolIdServer);
}

} // namespace TQIdServer
