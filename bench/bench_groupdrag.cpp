// The group tree's drag of a group device, side by side with a reference on
// the same tree in one run: 500 groups holding one group device each, 32
// channels per device, every row open.
//
// 1. The fold: the first move event of a group-device drag opens every group
//    and closes every group device; the reference is collapseAll() plus
//    expanding the 500 groups on the same view (aim: at most 1.5 times).
// 2. Later moves: the line placed against the row under the mouse, without
//    a fold (aim: under 1 ms each).
//
//   bench_groupdrag [--dir DIR] [--devices D] [--groups G] [--channels C] [--runs N]
#include "GroupTreeFill.h"

#include <GroupView.h>
#include <Model_ServiceLocator.h>
#include <TQDeviceAdapter.h>
#include <TQGroupsModel.h>
#include <TQModelServices.h>
#include <TQSeam.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::TreeSize size = bench::TreeSize::fromArguments(app.arguments());
    if (!app.arguments().contains(QStringLiteral("--groups")))
        size.groups = size.devices;
    QTemporaryDir temp;
    const QString dir = size.dir.isEmpty() ? temp.path() : size.dir;
    const QString path = bench::freshDatabase(dir);
    if (!bench::fill(path, size.devices, size.groups, size.channels))
        return 1;
    std::printf("%d group devices in %d groups, %d channels each\n", size.devices, size.groups, size.channels);

    bench::NowhereAdapter adapter;
    TQSeamPart<TQDeviceAdapter> adapterPart(&adapter);
    TQModelServices services;
    TQSeamPart<LocatorServices> servicesPart(&services);
    auto locator = std::make_unique<Model_ServiceLocator>();
    locator->init();
    locator->createServices();
    TQGroupsModel* model = Model_ServiceLocator::getGroups();

    GroupView view;
    view.resize(400, 900);
    view.show();
    const QList<QModelIndex> groupRows = model->getAllGroupIndexs();

    std::vector<double> fold, reference, later;
    for (int r = 0; r < size.runs; ++r) {
        // Reference: the same fold done with the view's own calls.
        view.expandAll();
        QElapsedTimer t;
        t.start();
        view.collapseAll();
        for (const QModelIndex& g : groupRows)
            view.expand(g);
        reference.push_back(ms(t));

        // A fresh drag: the marker is reset by a group drag's drop.
        view.setCurrentIndex(groupRows.first());
        view.dragMoveAt(view.visualRect(groupRows.first()).center(), true);
        view.dropAt(QPoint(-1, -1), true);
        view.dropAt(view.visualRect(groupRows.first()).center(), true);
        view.expandAll();
        view.setCurrentIndex(model->childIndex(groupRows.first(), 0));
        const QPoint at = view.visualRect(groupRows.first()).center();
        t.restart();
        view.dragMoveAt(at, true);
        fold.push_back(ms(t));

        for (int i = 0; i < 50; ++i) {
            const QModelIndex under = view.indexAt(QPoint(20, 5 + (i * 37) % 800));
            if (!under.isValid())
                continue;
            const QRect rect = view.visualRect(under);
            t.restart();
            view.dragMoveAt(QPoint(rect.center().x(), rect.top() + 1), true);
            later.push_back(ms(t));
        }
        view.clearDropLine();
    }
    const double f = bench::median(fold), ref = bench::median(reference), l = bench::median(later);
    const double worst = later.empty() ? 0 : *std::max_element(later.begin(), later.end());
    const double ratio = ref > 0 ? f / ref : 0;
    std::printf("fold (first move)     %9.2f ms\n", f);
    std::printf("collapseAll + expand  %9.2f ms   ratio %.2f (goal <= 1.5)\n", ref, ratio);
    std::printf("later moves           %9.3f ms median, %.3f ms worst (goal < 1)\n", l, worst);
    std::printf("verdict: fold %s, later moves %s\n", ratio <= 1.5 ? "met" : "NOT met", worst < 1 ? "met" : "NOT met");
    locator.reset();
    return 0;
}
