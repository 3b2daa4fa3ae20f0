// The device import page's item list at scale, side by side with a
// reference in one run: a database of D devices with C channels each
// (default 500 devices, 32 channels: 16,000 channel rows), loaded by the
// devices model on an adapter that connects nowhere.
//
// 1. Building: the page's item list filled with every device (an item per
//    device with its channel rows, closed as the page shows them), laid out
//    and painted in the page's scroll area, against a plain QTreeWidget in
//    a scroll area of the same size holding the same: an item per device
//    with its name and state icon, its channel rows under it with their
//    texts and channel icon, closed, shown and painted. Then "show all":
//    every item opened (the page's own call) and painted, against the
//    QTreeWidget's expandAll() and paint. Both lists are checked to hold
//    every device and channel row, and to show them open after "show all".
//    Aim: each at most 3 times, on the median of alternated rounds' ratios
//    (inside the noise where their spread covers it). The resident set
//    growth of each.
// 2. The storm at start-up: every device comes online and the devices model
//    announces it (refresh of one device, 500 times); the page updates its
//    item each time, and the list is painted once the storm is over. Aim:
//    at most 1 s.
//
//   bench_deviceitems [--dir DIR] [--devices D] [--channels C] [--runs N]
#include "GroupTreeFill.h"
#include "Rounds.h"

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
#include <QTreeWidget>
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

    // 1. Building and showing all, the two lists in turns.
    const QIcon deviceIcon(Model_IconProvider::GetByName(QStringLiteral("device-logout")));
    std::vector<double> bare, built, bareAll, builtAll;
    long bareKiB = 0, builtKiB = 0;
    bool bareHolds = true, builtHolds = true;
    const int rows = devices * channels;
    // Every device with its rows, each device open or not as asked.
    auto pageHolds = [&](bool open) {
        const QAbstractItemModel* m = list->model();
        int n = 0;
        bool ok = m->rowCount() == devices;
        for (int d = 0; ok && d < m->rowCount(); ++d) {
            const QModelIndex item = m->index(d, 0);
            n += m->rowCount(item);
            ok = list->isExpanded(item) == open && !m->index(0, 0, item).data(Qt::DisplayRole).toString().isEmpty();
        }
        return ok && n == rows;
    };
    auto treeHolds = [&](const QTreeWidget* tree, bool open) {
        int n = 0;
        bool ok = tree->topLevelItemCount() == devices;
        for (int d = 0; ok && d < tree->topLevelItemCount(); ++d) {
            n += tree->topLevelItem(d)->childCount();
            ok = tree->topLevelItem(d)->isExpanded() == open;
        }
        return ok && n == rows;
    };
    bench::alternate(
        runs,
        [&](int r) {
            QApplication::processEvents();
            const long before = residentKiB();
            QElapsedTimer t;
            t.start();
            QScrollArea frame;
            auto* tree = new QTreeWidget;
            tree->setHeaderHidden(true);
            frame.setWidget(tree);
            frame.setWidgetResizable(true);
            frame.resize(areaSize);
            QList<QTreeWidgetItem*> top;
            top.reserve(all.size());
            for (const TQDevice* d : all) {
                auto* item = new QTreeWidgetItem(QStringList(d->Name + QStringLiteral("(%1)").arg(d->ChannelNum)));
                item->setIcon(0, deviceIcon);
                for (quint32 c = 0; c < d->ChannelNum; ++c)
                    (new QTreeWidgetItem(item, QStringList(QStringLiteral("Channel%1").arg(c + 1))))->setIcon(0, icon);
                top << item;
            }
            tree->addTopLevelItems(top);
            frame.show();
            paint(&frame);
            bare.push_back(double(t.nsecsElapsed()) / 1e6);
            if (r == 0)
                bareKiB = residentKiB() - before;
            bareHolds = treeHolds(tree, false) && bareHolds;
            t.restart();
            tree->expandAll();
            paint(&frame);
            bareAll.push_back(double(t.nsecsElapsed()) / 1e6);
            bareHolds = treeHolds(tree, true) && bareHolds;
        },
        [&](int r) {
            list->clear();
            QApplication::processEvents();
            const long before = residentKiB();
            QElapsedTimer t;
            t.start();
            list->addItems(all);
            paint(area);
            built.push_back(double(t.nsecsElapsed()) / 1e6);
            if (r == 0)
                builtKiB = residentKiB() - before;
            builtHolds = pageHolds(false) && builtHolds;
            t.restart();
            list->showAllDevice();
            paint(area);
            builtAll.push_back(double(t.nsecsElapsed()) / 1e6);
            builtHolds = pageHolds(true) && builtHolds;
        });
    if (!bareHolds || !builtHolds) {
        std::fprintf(stderr, "the lists do not hold every device and row as asked (page %s, tree %s)\n",
                     builtHolds ? "yes" : "no", bareHolds ? "yes" : "no");
        return 1;
    }
    // The storm below starts from the items closed, as the page shows them.
    list->hideAllDevice();
    paint(area);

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

    std::printf("%-58s %10s\n", "", "median ms");
    std::printf("%-58s %10.1f   (resident set +%.1f MiB)\n", "plain QTreeWidget, the same items and rows, painted",
                bench::median(bare), double(bareKiB) / 1024.0);
    std::printf("%-58s %10.1f   (resident set +%.1f MiB)\n", "device item list built and painted",
                bench::median(built), double(builtKiB) / 1024.0);
    std::printf("%-58s %10.1f\n", "plain QTreeWidget, every item opened and painted", bench::median(bareAll));
    std::printf("%-58s %10.1f\n", "device item list, \"show all\" and painted", bench::median(builtAll));
    const bench::Judged build =
        bench::report("build against the plain tree", bench::ratios(built, bare), bench::Goal::AtMost, 3.0, "x");
    const bench::Judged showAll =
        bench::report("show all against the plain tree", bench::ratios(builtAll, bareAll), bench::Goal::AtMost, 3.0, "x");
    const bench::Judged storm = bench::report("storm of 500 status announcements, then painted", storms,
                                              bench::Goal::AtMost, 1000, "ms", 1);
    std::printf("verdict: build %s, show all %s, storm %s\n", bench::said(build.verdict), bench::said(showAll.verdict),
                bench::said(storm.verdict));
    return 0;
}
