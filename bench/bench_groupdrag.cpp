// The group tree's drag of a group device, side by side with a reference on
// the same tree in one run: 500 groups holding one group device each, 32
// channels per device, every row open.
//
// 1. The fold: the first move event of a group-device drag opens every group
//    and closes every group device, from a view with every row open; the
//    reference is the same fold with the view's own calls as a developer
//    would write it, collapseAll() and expandToDepth(0), from the same
//    state (each lays the tree out once). Both results are checked: every
//    group open, every group device closed. Aim: at most 1.5 times, on the
//    median of alternated rounds' ratios (inside the noise where their
//    spread covers it).
// 2. Later moves: the line placed against the row under the mouse, without
//    a fold (aim: at most 1 ms each, judged on the longest of each round).
//
//   bench_groupdrag [--dir DIR] [--devices D] [--groups G] [--channels C] [--runs N]
#include "GroupTreeFill.h"
#include "Rounds.h"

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

    const QList<QModelIndex> deviceRows = model->getAllDeviceIndexs();
    // Every group open and every group device closed: what the fold is for.
    auto folded = [&] {
        return std::all_of(groupRows.cbegin(), groupRows.cend(), [&](const QModelIndex& g) { return view.isExpanded(g); }) &&
               std::none_of(deviceRows.cbegin(), deviceRows.cend(),
                            [&](const QModelIndex& d) { return view.isExpanded(d); });
    };

    std::vector<double> fold, reference, later, worstOfRound;
    bool foldDone = true, referenceDone = true;
    bench::alternate(
        size.runs,
        [&](int) {
            // A fresh drag: the marker is reset by a group drag's drop.
            view.setCurrentIndex(groupRows.first());
            view.dragMoveAt(view.visualRect(groupRows.first()).center(), true);
            view.dropAt(QPoint(-1, -1), true);
            view.dropAt(view.visualRect(groupRows.first()).center(), true);
            view.expandAll();
            view.setCurrentIndex(model->childIndex(groupRows.first(), 0));
            const QPoint at = view.visualRect(groupRows.first()).center();
            QElapsedTimer t;
            t.start();
            view.dragMoveAt(at, true);
            fold.push_back(ms(t));
            foldDone = folded() && foldDone;

            double worst = 0;
            for (int i = 0; i < 50; ++i) {
                const QModelIndex under = view.indexAt(QPoint(20, 5 + (i * 37) % 800));
                if (!under.isValid())
                    continue;
                const QRect rect = view.visualRect(under);
                t.restart();
                view.dragMoveAt(QPoint(rect.center().x(), rect.top() + 1), true);
                later.push_back(ms(t));
                worst = std::max(worst, later.back());
            }
            worstOfRound.push_back(worst);
            view.clearDropLine();
        },
        [&](int) {
            view.expandAll();
            QElapsedTimer t;
            t.start();
            view.collapseAll();
            view.expandToDepth(0);
            reference.push_back(ms(t));
            referenceDone = folded() && referenceDone;
        });
    std::printf("fold (first move)            %9.2f ms%s\n", bench::median(fold),
                foldDone ? "" : "   (NOT folded: a group closed or a device open)");
    std::printf("collapseAll + expandToDepth  %9.2f ms%s\n", bench::median(reference),
                referenceDone ? "" : "   (NOT folded)");
    const bench::Judged ratio = bench::report("fold against the reference", foldDone && referenceDone
                                                                               ? bench::ratios(fold, reference)
                                                                               : std::vector<double>{1e9},
                                              bench::Goal::AtMost, 1.5, "x");
    std::printf("later moves                  %9.3f ms median\n", bench::median(later));
    const bench::Judged moves =
        bench::report("the longest later move of a round", worstOfRound, bench::Goal::AtMost, 1.0, "ms", 3);
    std::printf("verdict: fold %s, later moves %s\n", bench::said(ratio.verdict), bench::said(moves.verdict));
    locator.reset();
    return 0;
}
