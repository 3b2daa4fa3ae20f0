/*
 * Makes the stream, region and voice pages available by name. install() hands the registry one
 * small factory per page, so nothing is built here; a page comes into being when its factory runs
 * with a context. The factories capture nothing and take what they need from that context.
 */
#include "StreamPages.h"

#include "MainStreamPage.h"
#include "MobileStreamPage.h"
#include "NewNVRMainStreamPage.h"
#include "NewNVRMobileStreamPage.h"
#include "NewNVRSubStreamPage.h"
#include "SubStreamPage.h"
#include "VideoRoi.h"
#include "VideoStreamSet.h"
#include "VoiceControl.h"
#include "ZeroChannelPage.h"

#include <RemotePageRegistry.h>

namespace StreamPages {

// Each key is spelled exactly like the class it makes. A renamed class therefore leaves its key
// behind, and whoever looks a page up by name depends on the key, not on the class.
void install()
{
    RemotePageRegistry::add(QStringLiteral("VideoRoi"), [](const RemotePageContext& c) { return new VideoRoi(c.body); });
    RemotePageRegistry::add(QStringLiteral("VoiceControl"), [](const RemotePageContext& c) { return new VoiceControl(c.body); });
    RemotePageRegistry::add(QStringLiteral("MainStreamPage"),
                            [](const RemotePageContext& c) { return new MainStreamPage(c.body); });
    RemotePageRegistry::add(QStringLiteral("SubStreamPage"),
                            [](const RemotePageContext& c) { return new SubStreamPage(c.body); });
    RemotePageRegistry::add(QStringLiteral("MobileStreamPage"),
                            [](const RemotePageContext& c) { return new MobileStreamPage(c.body); });
    // Besides its parent this page takes the context's host, which the plain stream pages do
    // without.
    RemotePageRegistry::add(QStringLiteral("VideoStreamSet"),
                            [](const RemotePageContext& c) { return new VideoStreamSet(c.body, c.host); });
    RemotePageRegistry::add(QStringLiteral("NewNVRMainStreamPage"),
                            [](const RemotePageContext& c) { return new NewNVRMainStreamPage(c.body); });
    RemotePageRegistry::add(QStringLiteral("NewNVRSubStreamPage"),
                            [](const RemotePageContext& c) { return new NewNVRSubStreamPage(c.body); });
    RemotePageRegistry::add(QStringLiteral("NewNVRMobileStreamPage"),
                            [](const RemotePageContext& c) { return new NewNVRMobileStreamPage(c.body); });
    // This page is handed the context's device on construction, as its second argument.
    RemotePageRegistry::add(QStringLiteral("ZeroChannelPage"),
                            [](const RemotePageContext& c) { return new ZeroChannelPage(c.body, c.device); });
}

} // namespace StreamPages
