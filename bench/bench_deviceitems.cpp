// The device import page's item list at scale, side by side with a
// reference in one run: a database of D devices with C channels each
// (default 500 devices, 32 channels: 16,000 channel rows), loaded by the
// devices model on an adapter that connects nowhere.
//
// 1. Building: the page's item list filled with every device (an item per
//    device with its channel rows), laid out and painted in the page's
//    scroll area, against one plain QListWidget filled with the same
//    16,000 rows, each with its text and channel icon, shown and painted at
//    the same size. Aim: at most 3 times. The resident set growth of each.
// 2. The storm at start-up: every device comes online and the devices model
//    announces it (refresh of one device, 500 times); the page updates its
//    item each time, and the list is painted once the storm is over. Aim:
//    below 1 s.
//
//   bench_deviceitems [--dir DIR] [--devices D] [--channels C] [--runs N]
#include "GroupTreeFill.h"

#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <TQDevice.h>
#include <TQDevicesModel.h>
#include <TQModelServices.h>
#include <TQSeam.h>
#include <Widget_Device_Item.h>
#include <Widget_Device_Items.h>
#include <Widget_Wizard_ImportGroup.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QScrollArea>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

long residentKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// The scroll area's viewport as the screen gets it.
void paint(QScrollArea* area)
{
    QApplication::processEvents();
    area->viewport()->grab();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::TreeSize size = bench::TreeSize::fromArguments(app.arguments());
    size.groups = 1;
    const int devices = size.devices, channels = size.channels, runs = size.runs;
    QTemporaryDir temp;
    const QString dir = size.dir.isEmpty() ? temp.path() : size.dir;
    const QString path = bench::freshDatabase(dir);
    if (!bench::fill(path, devices, size.groups, channels))
        return 1;
    std::printf("%d devices, %d channels each: %d channel rows\n", devices, channels, devices * channels);

    bench::NowhereAdapter adapter;
    TQSeamPart<TQDeviceAdapter> adapterPart(&adapter);
    TQModelServices modelServices;
    TQSeamPart<LocatorServices> modelPart(&modelServices);
    Model_ServiceLocator locator;
    locator.init();
    locator.createServices();
    TQDevicesModel* model = Model_ServiceLocator::getDevices();
    const QList<TQDevice*> all = model->toDeviceList();
    if (all.size() != devices) {
        std::fprintf(stderr, "the model loaded %d devices\n", int(all.size()));
        return 1;
    }

    Widget_Wizard_ImportGroup page(nullptr);
    page.resize(1280, 800);
    page.show();
    Widget_Device_Items* list = page.deviceItems();
    auto* area = qobject_cast<QScrollArea*>(list->parentWidget() ? list->parentWidget()->parentWidget() : nullptr);
    if (!area) {
        std::fprintf(stderr, "the item list is not in a scroll area\n");
        return 1;
    }
    QApplication::processEvents();
    const QSize areaSize = area->size();
    const QIcon icon(Model_IconProvider::GetByName(QStringLiteral("channel-disconnect")));

    // 1. Building, the reference first in each run.
    std::vector<double> bare, built;
    long bareKiB = 0, builtKiB = 0;
    for (int r = 0; r < runs; ++r) {
        list->clear();
        QApplication::processEvents();
        {
            const long before = residentKiB();
            QElapsedTimer t;
            t.start();
            QScrollArea frame;
            auto* rows = new QListWidget;
            frame.setWidget(rows);
            frame.setWidgetResizable(true);
            frame.resize(areaSize);
            for (const TQDevice* d : all)
                for (quint32 c = 0; c < d->ChannelNum; ++c)
                    new QListWidgetItem(icon, QStringLiteral("%1_%2").arg(d->Name).arg(c + 1), rows);
            frame.show();
            paint(&frame);
            bare.push_back(double(t.nsecsElapsed()) / 1e6);
            if (r == 0)
                bareKiB = residentKiB() - before;
        }
        QApplication::processEvents();
        const long before = residentKiB();
        QElapsedTimer t;
        t.start();
        list->addItems(all);
        paint(area);
        built.push_back(double(t.nsecsElapsed()) / 1e6);
        if (r == 0)
            builtKiB = residentKiB() - before;
        if (list->items().size() != devices) {
            std::fprintf(stderr, "the list shows %d items\n", int(list->items().size()));
            return 1;
        }
    }

    // 2. The storm: each device online and announced, as logins end at
    // start-up; every item then shows its device online.
    std::vector<double> storms;
    for (int r = 0; r < runs; ++r) {
        const TQDevice::STATUS status = r % 2 ? TQDevice::DEV_OFFLINE : TQDevice::DEV_ONLINE;
        QElapsedTimer t;
        t.start();
        for (TQDevice* d : all) {
            d->setDevStatus(status);
            model->updataDevState(d);
        }
        paint(area);
        storms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    int shownOnline = 0;
    for (Widget_Device_Item* item : list->items())
        shownOnline += Widget_Device_Item::channelConnected(item->getDevice(), 0, {}) ? 1 : 0;
    if (shownOnline != ((runs - 1) % 2 ? 0 : devices)) {
        std::fprintf(stderr, "%d items online after the storm\n", shownOnline);
        return 1;
    }

    const double buildRatio = bench::median(built) / std::max(bench::median(bare), 1e-9);
    const double storm = bench::median(storms);
    std::printf("%-52s %10s\n", "", "median ms");
    std::printf("%-52s %10.1f   (resident set +%.1f MiB)\n", "plain QListWidget, the same iconed rows, painted",
                bench::median(bare), double(bareKiB) / 1024.0);
    std::printf("%-52s %10.1f   (resident set +%.1f MiB; %.2fx, aim <= 3x)\n", "device item list built and painted",
                bench::median(built), double(builtKiB) / 1024.0, buildRatio);
    std::printf("%-52s %10.1f   (aim < 1000 ms)\n", "storm of 500 status announcements, then painted", storm);
    std::printf("verdict: build %s, storm %s\n", buildRatio <= 3.0 ? "met" : "NOT met",
                storm < 1000.0 ? "met" : "NOT met");
    return 0;
}
