// The device of a page test whose page plays a live preview: a fake preview
// adapter in the seam, made before the device's dialog and gone after it, so
// that a page which leaves a stream running when its dialog closes is
// caught.
//
//   pagetest::PreviewPageTrip m_live;                 // a member of the test
//   QVERIFY2(m_live.start("nvr", &why), qPrintable(why));
//   auto* page = m_live.trip->show<PrivacyZonePage>(23, 7u, &why);
//   ...
//   QCOMPARE(m_live.end(), 0);                        // in cleanup()
#pragma once

#include "PageRoundTrip.h"

#include <functional>
#include <memory>

class FakePreviewAdapter;

namespace pagetest {

struct PreviewPageTrip
{
    PreviewPageTrip();
    ~PreviewPageTrip();

    // A fresh fake preview and a device of the preset (configure as
    // PageRoundTrip takes it), not yet started.
    PageRoundTrip& make(const QString& preset, std::function<void(devsim::DeviceConfig&)> configure = {});
    // make(), then start(): false, with why, when the dialog does not open.
    bool start(const QString& preset, QString* why, std::function<void(devsim::DeviceConfig&)> configure = {});
    // Destroys the dialog (the page goes with it) and then the fake preview:
    // the streams left running by then, 0 without a preview made.
    int end();

    std::unique_ptr<FakePreviewAdapter> preview;
    std::unique_ptr<PageRoundTrip> trip;
};

} // namespace pagetest
