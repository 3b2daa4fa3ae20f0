/*
 * Enters the analysis pages in the page registry by name, each with a function that builds the
 * page from the context it is given. No page is created here; install only has to run before a
 * page is looked up.
 */
#include "AnalysisPages.h"

#include "AVDPage.h"
#include "LineCrossing.h"
#include "NewDVRSchedulePage.h"
#include "OSCPage.h"
#include "PEAPage.h"
#include "PerimeterIntrusion.h"
#include "StationaryObject.h"

#include <RemotePageRegistry.h>

namespace AnalysisPages {

void install()
{
    RemotePageRegistry::add("PerimeterIntrusion", [](const RemotePageContext& c) {
        return new PerimeterIntrusion(c.body, c.channelCount);
    });
    RemotePageRegistry::add("StationaryObject", [](const RemotePageContext& c) {
        return new StationaryObject(c.body, c.channelCount);
    });
    RemotePageRegistry::add("LineCrossing", [](const RemotePageContext& c) {
        return new LineCrossing(c.body, c.channelCount);
    });
    RemotePageRegistry::add("NewDVRSchedulePage", [](const RemotePageContext& c) {
        return new NewDVRSchedulePage(c.body, 0, 0);
    });
    // AVDPage takes no channel count here, unlike most of its neighbours; it reads the count from
    // its base in OnInitDlg.
    RemotePageRegistry::add("AVDPage", [](const RemotePageContext& c) { return new AVDPage(c.body); });
    RemotePageRegistry::add("PEAPage", [](const RemotePageContext& c) { return new PEAPage(c.body, c.channelCount); });
    RemotePageRegistry::add("OSCPage", [](const RemotePageContext& c) { return new OSCPage(c.body, c.channelCount); });
}

} // namespace AnalysisPages
