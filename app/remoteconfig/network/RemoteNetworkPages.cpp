/*
 * Fills the page registry with the network pages: install() pairs a page name with a small
 * factory, and the factory builds the page inside the body widget of the context it is given. No
 * page exists after install(); one is created each time its factory is called. The factories
 * capture nothing, so what a page needs from its surroundings has to come through
 * RemotePageContext.
 */
#include "RemoteNetworkPages.h"

#include "CloudStorage_And_EmailPage.h"
#include "GB28181.h"
#include "IEEEPage.h"
#include "DDNSPage.h"
#include "Email_And_EmailSchedulePage.h"
#include "FTPPage.h"
#include "IPFilter.h"
#include "MobilePage.h"
#include "MvrPage.h"
#include "NetInfo3G.h"
#include "NetworkPage.h"
#include "PlatformPage.h"
#include "ProtocolPage.h"
#include "RTSPPage.h"
#include "SnmpBase.h"
#include "SystemID.h"

#include <RemotePageRegistry.h>

namespace RemoteNetworkPages {

// Must run before a page here is looked up by name. The names are plain strings that the compiler
// does not compare with the classes, so a renamed class needs its string considered separately.
void install()
{
    // The body is passed as the page's parent widget, so Qt's ownership deletes the page with it.
    // A new page follows this pattern and needs its header included above, since the factory
    // constructs the full type.
    RemotePageRegistry::add(QStringLiteral("NetworkPage"),
                            [](const RemotePageContext& c) { return new NetworkPage(c.body); });
    RemotePageRegistry::add(QStringLiteral("MobilePage"), [](const RemotePageContext& c) { return new MobilePage(c.body); });
    RemotePageRegistry::add(QStringLiteral("ProtocolPage"),
                            [](const RemotePageContext& c) { return new ProtocolPage(c.body); });
    RemotePageRegistry::add(QStringLiteral("PlatformPage"),
                            [](const RemotePageContext& c) { return new PlatformPage(c.body); });
    RemotePageRegistry::add(QStringLiteral("SystemID"), [](const RemotePageContext& c) { return new SystemID(c.body); });
    RemotePageRegistry::add(QStringLiteral("NetInfo3G"), [](const RemotePageContext& c) { return new NetInfo3G(c.body); });
    RemotePageRegistry::add(QStringLiteral("RTSPPage"), [](const RemotePageContext& c) { return new RTSPPage(c.body); });
    RemotePageRegistry::add(QStringLiteral("MvrPage"), [](const RemotePageContext& c) { return new MvrPage(c.body); });
    RemotePageRegistry::add(QStringLiteral("IPFilter"), [](const RemotePageContext& c) { return new IPFilter(c.body); });
    RemotePageRegistry::add(QStringLiteral("SnmpBase"), [](const RemotePageContext& c) { return new SnmpBase(c.body); });
    RemotePageRegistry::add(QStringLiteral("GB28181"), [](const RemotePageContext& c) { return new GB28181(c.body); });
    // Its installs and deletes save at once through the dialog's own Save.
    RemotePageRegistry::add(QStringLiteral("IEEEPage"),
                            [](const RemotePageContext& c) { return new IEEEPage(c.body, c.host); });
    RemotePageRegistry::add(QStringLiteral("FTPPage"), [](const RemotePageContext& c) { return new FTPPage(c.body); });
    RemotePageRegistry::add(QStringLiteral("DDNSPage"), [](const RemotePageContext& c) { return new DDNSPage(c.body); });
    RemotePageRegistry::add(QStringLiteral("Email_And_EmailSchedulePage"),
                            [](const RemotePageContext& c) { return new Email_And_EmailSchedulePage(c.body); });
    RemotePageRegistry::add(QStringLiteral("CloudStorage_And_EmailPage"),
                            [](const RemotePageContext& c) { return new CloudStorage_And_EmailPage(c.body); });
}

} // namespace RemoteNetworkPages
