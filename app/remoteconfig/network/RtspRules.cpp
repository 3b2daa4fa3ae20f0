/*
 * Picks the hint and the visible rows from a few device facts, and tests the credentials only
 * where showsCredentials() lets their rows show.
 */
#include "RtspRules.h"

#include <TQDeviceKind.h>

namespace {

// Clearing bit 0 makes variants 2 and 3 match: 3 & ~1 is 2, while 4 stays 4.
bool rtspNewFirmware(int variant)
{
    return (variant & ~1) == 2;
}

} // namespace

int RtspRules::hint(const Device& d, const Editions& e)
{
    // Later tests override earlier ones: an IP camera with hybrid 1 ends at 2199, not 2003.
    int text = e.tosvark ? 1833 : 0;
    if (rtspNewFirmware(d.variant) && (e.pelma || e.shared))
        text = 2004;
    if (d.deviceClass == DeviceKind::IpCamera)
        text = 2003;
    if (d.hybrid == 1)
        text = 2199;
    return text;
}

bool RtspRules::showsAuthentication(const Device& d)
{
    return d.deviceClass != DeviceKind::IpCamera;
}

bool RtspRules::showsCredentials(const Device& d)
{
    return d.deviceClass != DeviceKind::IpCamera && !d.noCredentials;
}

RtspRules::Refusal RtspRules::check(const Device& d, const QString& user, const QString& password)
{
    if (!showsCredentials(d))
        return Accepted;
    if (rtspNewFirmware(d.variant) && user.isEmpty())
        return EmptyUser;
    if (password.size() < 6)
        return ShortPassword;
    return Accepted;
}
