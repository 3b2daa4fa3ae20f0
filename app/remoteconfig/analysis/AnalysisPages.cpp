#include "AnalysisPages.h"

#include "PerimeterIntrusion.h"
#include "StationaryObject.h"

#include <RemotePageRegistry.h>
#include <RemoteSetWidget.h>

namespace AnalysisPages {

void install()
{
    RemotePageRegistry::add("PerimeterIntrusion", [](const RemotePageContext& c) {
        return new PerimeterIntrusion(c.body, c.channelCount);
    });
    RemotePageRegistry::add("StationaryObject", [](const RemotePageContext& c) {
        return new StationaryObject(c.body, c.channelCount);
    });
}

} // namespace AnalysisPages
