/*
 * Fills the page registry with one factory per device page, each under the name by which the page
 * is asked for. A factory builds its page on the context's body, and passes the host or the device
 * along where the page's constructor takes one. The IP camera page is also wired to the host's
 * status line as it is built.
 */
#include "DevicePages.h"

#include "AutoUpgrade.h"
#include "DevLog.h"
#include "FirmwareUpdatePage.h"
#include "GeneralPage.h"
#include "HDDPage.h"
#include "IPCamera.h"
#include "InFoPage.h"
#include "LoadDefaultPage.h"
#include "MaintainPage.h"
#include "NewIPCDevLog.h"
#include "PIZPage.h"
#include "UsersPage.h"
#include "Widget_Ftp_Upgrade.h"

#include <PageHost.h>
#include <RemotePageRegistry.h>

#include <QString>

namespace DevicePages {

// The names are the lookup keys, so a renamed class must keep its string or its callers change
// with it.
void install()
{
    RemotePageRegistry::add(QStringLiteral("GeneralPage"),
                            [](const RemotePageContext& c) { return new GeneralPage(c.body, c.host); });
    RemotePageRegistry::add(QStringLiteral("InFoPage"), [](const RemotePageContext& c) { return new InFoPage(c.body); });
    RemotePageRegistry::add(QStringLiteral("UsersPage"), [](const RemotePageContext& c) { return new UsersPage(c.body); });
    RemotePageRegistry::add(QStringLiteral("LoadDefaultPage"),
                            [](const RemotePageContext& c) { return new LoadDefaultPage(c.body); });
    // This page takes the context's device as its second argument, where others take the host.
    RemotePageRegistry::add(QStringLiteral("AutoUpgrade"),
                            [](const RemotePageContext& c) { return new AutoUpgrade(c.body, c.device); });
    Widget_Ftp_Upgrade::install();
    RemotePageRegistry::add(QStringLiteral("DevLog"), [](const RemotePageContext& c) { return new DevLog(c.body, c.host); });
    RemotePageRegistry::add(QStringLiteral("NewIPCDevLog"),
                            [](const RemotePageContext& c) { return new NewIPCDevLog(c.body, c.host); });
    RemotePageRegistry::add(QStringLiteral("FirmwareUpdatePage"),
                            [](const RemotePageContext& c) { return new FirmwareUpdatePage(c.body); });
    RemotePageRegistry::add(QStringLiteral("HDDPage"), [](const RemotePageContext& c) { return new HDDPage(c.body); });
    RemotePageRegistry::add(QStringLiteral("MaintainPage"),
                            [](const RemotePageContext& c) { return new MaintainPage(c.body); });
    RemotePageRegistry::add(QStringLiteral("PIZPage"), [](const RemotePageContext& c) { return new PIZPage(c.body); });
    RemotePageRegistry::add(QStringLiteral("IPCamera"), [](const RemotePageContext& c) {
        // The page is the connection's context object, so the connection ends with the page. The
        // lambda holds the host as a plain pointer, which must therefore outlive the page. With a
        // null host no connection is made and the page still works.
        auto* page = new IPCamera(c.body);
        // Its own writes (Delete) end outside the dialog's Save: their
        // outcome goes to the dialog's status line all the same.
        if (PageHost* host = c.host)
            QObject::connect(page, &IPCamera::statusReport, page, [host](const QString& text) { host->showStatus(text); });
        return page;
    });
}

} // namespace DevicePages
