/*
 * Registers the alarm pages with the remote page registry, each under a name and with a function
 * that builds it on demand.
 */
#include "AlarmPages.h"

#include "AlarmBlock.h"
#include "AlarmKit.h"
#include "AlarmPage.h"
#include "EventsPage.h"
#include "MotionPage.h"
#include "NewIPCAlarmPage.h"

#include <RemotePageRegistry.h>

namespace AlarmPages {

void install()
{
    // The function runs when the registry calls it, so install itself creates no widget. The body
    // widget of the context becomes the page's parent, and each call builds a new page.
    RemotePageRegistry::add(QStringLiteral("EventsPage"), [](const RemotePageContext& c) { return new EventsPage(c.body); });
    RemotePageRegistry::add(QStringLiteral("AlarmBlock"), [](const RemotePageContext& c) { return new AlarmBlock(c.body); });
    RemotePageRegistry::add(QStringLiteral("AlarmKit"), [](const RemotePageContext& c) { return new AlarmKit(c.body); });
    RemotePageRegistry::add(QStringLiteral("AlarmPage"), [](const RemotePageContext& c) { return new AlarmPage(c.body); });
    RemotePageRegistry::add(QStringLiteral("MotionPage"), [](const RemotePageContext& c) { return new MotionPage(c.body); });
    RemotePageRegistry::add(QStringLiteral("NewIPCAlarmPage"),
                            [](const RemotePageContext& c) { return new NewIPCAlarmPage(c.body); });
}

} // namespace AlarmPages
