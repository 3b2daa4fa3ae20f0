/*
 * Ties the life of a simulated device's dialog to that of a fake preview adapter, which is made
 * first and destroyed last.
 */
#include "PreviewPageTrip.h"

#include <FakePreviewAdapter.h>

namespace pagetest {

PreviewPageTrip::PreviewPageTrip() = default;

PreviewPageTrip::~PreviewPageTrip()
{
    // The dialog goes first: its page stops its stream through the seam.
    trip.reset();
    preview.reset();
}

PageRoundTrip& PreviewPageTrip::make(const QString& preset, std::function<void(devsim::DeviceConfig&)> configure)
{
    preview = std::make_unique<FakePreviewAdapter>();
    trip = std::make_unique<PageRoundTrip>(preset, std::move(configure));
    return *trip;
}

bool PreviewPageTrip::start(const QString& preset, QString* why, std::function<void(devsim::DeviceConfig&)> configure)
{
    return make(preset, std::move(configure)).start(why);
}

int PreviewPageTrip::end()
{
    trip.reset();
    // Counted between the two resets: streams the page stops while its dialog closes are already
    // off the count.
    const int left = preview ? preview->live : 0;
    preview.reset();
    return left;
}

} // namespace pagetest
