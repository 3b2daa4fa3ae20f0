// The configuration dialog of every demo device kind against its goals, on
// the demo devices of tools/devsim/demo.conf (in this process, on free
// ports). For each device the dialog is opened and every page its section
// tree offers is visited as the operator does, by its button: timed from
// the click until the page has been painted with the device's values, less
// the device's own time for the requests of that span as the simulator's
// log gives it ("answerUs": from a request's arrival to its answer going
// out). What is left is our own time: making the page, the exchange on the
// dialog's worker, reading the records into the controls and painting. A
// page that plays a live preview is also timed to its first picture. Then,
// in each round, a Save of one field: a list of the dialog's first page set
// to its next entry by the keyboard, Save clicked, timed until the device's
// answer has been shown, less the device's time.
//
// Goals: our own time per page at most 50 ms at the median and 150 ms at
// most, and a preview's first picture at most 500 ms after the click, each
// judged on the rounds (each round's median, longest and slowest over the
// pages; inside the noise where the rounds' spread covers the goal); the
// Save at most 150 ms, judged on its rounds alike. Beside each page's time:
// its paints until the values were painted and the GUI thread's own time,
// which show where it went.
//
// Needs an X server (previews draw with OpenGL):
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_configdialog [--rounds N] [--device NAME]
#include "EventWait.h"
#include "Rounds.h"

#include <ModelTestDb.h>

#include <ConfigLoader.h>
#include <DevSim.h>
#include <RequestLog.h>

#include <AlarmPages.h>
#include <AnalysisPages.h>
#include <CXmlLanguage.h>
#include <DevicePages.h>
#include <DisplayPages.h>
#include <ListTreeWidget.h>
#include <Model_ServiceLocator.h>
#include <PageExchange.h>
#include <ParamDlg.h>
#include <QTQAdapter.h>
#include <RemoteConfigDialogBase.h>
#include <RemoteConfigPages.h>
#include <RemoteNetworkPages.h>
#include <RemotePageCatalog.h>
#include <RemoteSetWidget.h>
#include <StreamPages.h>
#include <TQDevice.h>
#include <TQModelServices.h>
#include <TQPlayQtView.h>
#include <TQSeam.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr double GoalMedianMs = 50;
constexpr double GoalMaxMs = 150;
constexpr double GoalPreviewMs = 500;
constexpr double GoalSaveMs = 150;
constexpr int AnswerMs = 30000;

using bench::median;

// The device's own time, in ms, over the requests its log holds from index
// `from` on.
double deviceMs(devsim::DevSim& sim, size_t from)
{
    double us = 0;
    for (const Json::Value& e : sim.log().entries(from))
        us += double(e.get("answerUs", 0).asInt64());
    return us / 1000.0;
}

// A page started a live stream: the device got a stream's request (not
// merely the end of the stream of the page before).
bool streamAsked(devsim::DevSim& sim, size_t from)
{
    return !sim.log()
                .find([](const Json::Value& e) { return e["conn"].asString() == "stream" && e.isMember("type"); }, from)
                .empty();
}

// The first paint inside a widget once the dialog has the page's values:
// the values shown. When the answer changed nothing on screen, the widget
// is asked to paint once it is there.
class ShownWatch : public QObject
{
public:
    // afterClick: the page was shown by its button, which starts its query
    // at once; the page has its values once the dialog no longer waits. A
    // page that reads nothing from the device (the device log) ends its
    // query at once and still needs one the next time.
    ShownWatch(QWidget* area, RemoteSetWidget* body, int index, bool afterClick = false)
        : m_area(area), m_body(body), m_index(index), m_afterClick(afterClick)
    {
        qApp->installEventFilter(this);
    }
    ~ShownWatch() override { qApp->removeEventFilter(this); }

    bool answered() const { return !m_body->waiting() && (m_afterClick || !m_body->needsQuery(m_index)); }

    // Runs the event loop until the values have been painted; false after
    // the deadline.
    bool wait(const QElapsedTimer& clock, int deadlineMs)
    {
        m_clock = &clock;
        bool asked = false;
        return bench::waitUntil(
            [&] {
                if (m_paintedAt >= 0)
                    return true;
                if (!asked && answered()) {
                    asked = true;
                    m_area->update();
                }
                return false;
            },
            deadlineMs, 1);
    }
    double paintedMs() const { return double(m_paintedAt) / 1e6; }
    // The window's paints and flushes to the screen until the values were
    // painted.
    int flushes() const { return m_flushes; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::UpdateRequest && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() &&
            m_paintedAt < 0)
            ++m_flushes;
        if (e->type() == QEvent::Paint && m_paintedAt < 0 && m_clock && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if ((w == m_area || m_area->isAncestorOf(w)) && answered())
                m_paintedAt = m_clock->nsecsElapsed();
        }
        return false;
    }

private:
    QWidget* m_area;
    RemoteSetWidget* m_body;
    int m_index;
    bool m_afterClick;
    const QElapsedTimer* m_clock = nullptr;
    qint64 m_paintedAt = -1;
    int m_flushes = 0;
};

// Closes a message box a page may raise, and says so: a page that asks the
// operator something is not timed.
class ModalGuard : public QObject
{
public:
    ModalGuard()
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (qobject_cast<RemoteConfigDialogBase*>(modal))
                    return;
                ++raised;
                modal->close();
            }
        });
        m_timer.start();
    }
    int raised = 0;

private:
    QTimer m_timer;
};

struct PageTime
{
    int index = 0;
    QString caption;
    std::vector<double> ownMs;
    std::map<int, double> ownByRound;
    std::vector<double> previewMs; // to the first picture, when it plays one
    std::map<int, double> previewByRound;
    std::vector<double> deviceMs;
    std::vector<double> guiCpuMs; // the GUI thread's own processor time in the span
    std::vector<double> flushes;  // the dialog's paints and flushes in the span
    int failed = 0;
};

double guiThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Every descendant that shows pictures of the play library.
unsigned long long picturesIn(QWidget* area)
{
    unsigned long long n = TQPlayQtViewPicturesShown(area);
    for (QWidget* w : area->findChildren<QWidget*>())
        n += TQPlayQtViewPicturesShown(w);
    return n;
}

// The page buttons the dialog offers, in the order of its sections.
std::vector<int> offeredPages(RemoteSetWidget* body)
{
    std::vector<int> out;
    ListTreeWidget* tree = body->listTree();
    for (int s = 0; s < ListTreeWidget::Sections; ++s) {
        if (tree->sectionButtons[s]->isHidden())
            continue;
        QVBoxLayout* layout = tree->sectionLayouts[s];
        for (int k = 0; k < layout->count(); ++k) {
            auto* button = qobject_cast<QPushButton*>(layout->itemAt(k)->widget());
            for (int i = 0; button && i < RemotePageCatalog::PageCount; ++i)
                if (body->pageButton(i) == button && !button->isHidden())
                    out.push_back(i);
        }
    }
    return out;
}

struct SaveTime
{
    bool done = false;
    QString what;
    double ownMs = 0;
    double deviceMs = 0;
};

// A list of the page shown set to its next entry by the keyboard, then
// Save: our own time to the device's answer shown.
SaveTime saveOneField(RemoteSetWidget* body, devsim::DevSim& sim)
{
    SaveTime r;
    const int index = body->currentIndex();
    ParamDlg* page = body->page(index);
    if (!page)
        return r;
    for (QComboBox* box : page->findChildren<QComboBox*>()) {
        if (!box->isVisibleTo(body) || !box->isEnabled() || box->count() < 2)
            continue;
        box->setFocus();
        QTest::keyClick(box, box->currentIndex() + 1 < box->count() ? Qt::Key_Down : Qt::Key_Up);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        if (!body->saveButton()->isEnabled())
            continue;
        r.what = QStringLiteral("%1, list %2").arg(QString::number(index), box->objectName());
        const size_t logFrom = sim.log().size();
        QElapsedTimer clock;
        clock.start();
        body->saveButton()->click();
        ShownWatch shown(body->statusLabel(), body, index);
        const bool ok = bench::waitUntil([&] { return !body->waiting(); }, AnswerMs, 1) &&
                        shown.wait(clock, AnswerMs);
        if (!ok)
            return r;
        r.deviceMs = deviceMs(sim, logFrom);
        r.ownMs = shown.paintedMs() - r.deviceMs;
        r.done = true;
        r.what += QStringLiteral(": \"%1\"").arg(body->statusLabel()->text());
        return r;
    }
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QTQAdapterPrepareApplication();
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\ntq.*.info=false"));
    int rounds = 3;
    QString onlyDevice;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--rounds"))
            rounds = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--device"))
            onlyDevice = args[i + 1];
    }
    if (!qEnvironmentVariableIsSet("TQ_FIXTURES"))
        qputenv("TQ_FIXTURES", TQ_DEFAULT_FIXTURES);
    ModelTestDb db;
    InitXmlLanguage(QStringLiteral(TQ_LANGUAGE_FILE));
    TQModelServices modelServices;
    TQSeamPart<LocatorServices> modelPart(&modelServices);
    Model_ServiceLocator locator;
    locator.init();
    RemoteConfigPages::install();
    DisplayPages::install();
    StreamPages::install();
    RemoteNetworkPages::install();
    DevicePages::install();
    AlarmPages::install();
    AnalysisPages::install();
    bench::printIdleCost();

    devsim::SimFile demo;
    std::string error;
    if (!devsim::ConfigLoader::loadFile(TQ_DEMO_CONF, demo, &error)) {
        std::fprintf(stderr, "%s: %s\n", TQ_DEMO_CONF, error.c_str());
        return 1;
    }
    devsim::SimSettings settings = demo.settings;
    settings.searchPort = -1;
    settings.requestLog.clear();
    settings.idHttpPort = settings.idDirectoryPort = -1;
    devsim::DevSim sim(settings);
    // Any free port, the media-port probe's too: the demo's fixed ports may
    // be taken by a demo simulator running beside.
    for (devsim::DeviceConfig config : demo.devices) {
        config.port = 0;
        if (config.probePort >= 0)
            config.probePort = 0;
        sim.addDevice(config);
    }
    if (!sim.start(&error)) {
        std::fprintf(stderr, "device simulator: %s\n", error.c_str());
        return 1;
    }
    ModalGuard guard;

    std::printf("configuration dialog of each demo device, %d rounds; own time = click to the values painted, "
                "less the device's answer time\n\n",
                rounds);
    bench::Verdict pages_ = bench::Verdict::NotRun, previews_ = bench::Verdict::NotRun;
    bench::Verdict saves_ = bench::Verdict::NotRun;
    int devicesRun = 0;
    for (size_t d = 0; d < sim.size(); ++d) {
        const devsim::DeviceConfig& config = demo.devices[d];
        const QString name = QString::fromStdString(config.profile.name);
        if (!onlyDevice.isEmpty() && !name.contains(onlyDevice, Qt::CaseInsensitive))
            continue;
        TQDevice device;
        device.Name = name;
        device.Address = QStringLiteral("127.0.0.1");
        device.Port = sim.device(d).port();
        device.User = QString::fromStdString(config.accounts.front().user);
        device.Password = QString::fromStdString(config.accounts.front().password);
        device.ChannelNum = config.profile.channels;
        device.login();
        if (!bench::waitUntil([&] { return device.devStatus() == TQDevice::DEV_ONLINE; }, AnswerMs, 10)) {
            std::printf("%s: did not log in\n", qPrintable(name));
            pages_ = bench::Verdict::NotMet;
            continue;
        }
        // The records that come after the login (IP channels, a camera's
        // media-port page), as a dialog opened a moment later sees them.
        bench::runEventsFor(1500);
        ++devicesRun;

        std::map<int, PageTime> pages;
        SaveTime save;
        std::vector<double> saveMs;
        for (int round = 0; round < rounds; ++round) {
            // The page the dialog opens with is timed from the dialog's
            // making: it is made and queried there.
            size_t logFrom = sim.log().size();
            QElapsedTimer opening;
            opening.start();
            auto dialog = std::make_unique<RemoteConfigDialogBase>(&device);
            RemoteSetWidget* body = dialog->body();
            const int first = body->currentIndex();
            dialog->show();
            if (first >= 0 && body->page(first)) {
                PageTime& p = pages[first];
                p.index = first;
                p.caption = body->pageButton(first)->text() + QStringLiteral(" (opening)");
                ShownWatch shown(body->holderOf(first) ? static_cast<QWidget*>(body->holderOf(first))
                                                       : static_cast<QWidget*>(body->page(first)),
                                 body, first);
                if (shown.wait(opening, AnswerMs)) {
                    const double device = deviceMs(sim, logFrom);
                    p.deviceMs.push_back(device);
                    p.ownMs.push_back(shown.paintedMs() - device);
                    p.ownByRound[round] = p.ownMs.back();
                } else {
                    ++p.failed;
                }
            }
            bench::waitUntil([&] { return !body->waiting(); }, AnswerMs, 5);
            for (const int index : offeredPages(body)) {
                if (index == first)
                    continue;
                PageTime& p = pages[index];
                p.index = index;
                p.caption = body->pageButton(index)->text();
                logFrom = sim.log().size();
                const int raisedBefore = guard.raised;
                QElapsedTimer clock;
                clock.start();
                const double cpu0 = guiThreadCpuMs();
                body->pageButton(index)->click();
                ParamDlg* made = body->page(index);
                QWidget* area = body->holderOf(index) ? static_cast<QWidget*>(body->holderOf(index)) : made;
                if (!area) {
                    ++p.failed;
                    continue;
                }
                ShownWatch shown(area, body, index, true);
                if (!shown.wait(clock, AnswerMs) || guard.raised != raisedBefore) {
                    ++p.failed;
                    continue;
                }
                p.guiCpuMs.push_back(guiThreadCpuMs() - cpu0);
                p.flushes.push_back(shown.flushes());
                const double device = deviceMs(sim, logFrom);
                p.deviceMs.push_back(device);
                p.ownMs.push_back(shown.paintedMs() - device);
                p.ownByRound[round] = p.ownMs.back();
                if (streamAsked(sim, logFrom)) {
                    const bool pictured = bench::waitUntil([&] { return picturesIn(area) > 0; }, 5000, 2);
                    p.previewMs.push_back(pictured ? double(clock.nsecsElapsed()) / 1e6 : 1e9);
                    p.previewByRound[round] = p.previewMs.back();
                }
            }
            // The page the dialog opened with, once more by its button after
            // the others: its first showing came with the dialog.
            // Then a Save of one field: on that page, or where its lists
            // offer none, on the first page whose list does.
            if (first >= 0 && body->pageButton(first)) {
                body->pageButton(first)->click();
                bench::waitUntil([&] { return !body->waiting(); }, AnswerMs, 5);
                save = saveOneField(body, sim);
                for (const int index : offeredPages(body)) {
                    if (save.done)
                        break;
                    if (index == first)
                        continue;
                    body->pageButton(index)->click();
                    bench::waitUntil([&] { return !body->waiting(); }, AnswerMs, 5);
                    save = saveOneField(body, sim);
                }
                // A round without a Save counts as far over the goal.
                saveMs.push_back(save.done ? save.ownMs : 1e9);
            }
            dialog->done(0);
            dialog.reset();
            bench::runEventsFor(200);
        }

        std::printf("%s (%u channels)\n", qPrintable(name), config.profile.channels);
        std::printf("  %-5s %-34s %10s %10s %8s %10s %12s\n", "page", "button", "own ms", "GUI cpu ms", "paints",
                    "device ms", "preview ms");
        std::vector<double> medians;
        int failed = 0;
        for (const auto& [index, p] : pages) {
            if (p.ownMs.empty()) {
                std::printf("  %-5d %-34s %10s\n", index, qPrintable(p.caption.left(34)), "not shown");
                ++failed;
                continue;
            }
            const double own = median(p.ownMs);
            medians.push_back(own);
            const double preview = p.previewMs.empty() ? -1 : median(p.previewMs);
            std::printf("  %-5d %-34s %10.1f %10.1f %8.0f %10.2f", index, qPrintable(p.caption.left(34)), own,
                        median(p.guiCpuMs), median(p.flushes), median(p.deviceMs));
            if (preview >= 1e8)
                std::printf(" %12s", "none");
            else if (preview >= 0)
                std::printf(" %12.1f", preview);
            std::printf("%s\n", own > GoalMaxMs ? "  over" : "");
        }
        // Each round's median and longest over the pages, and its slowest
        // preview: the goals are judged on these rounds.
        std::vector<double> roundMedians, roundWorst, roundPreviews;
        for (int round = 0; round < rounds; ++round) {
            std::vector<double> own;
            double preview = -1;
            for (const auto& [index, p] : pages) {
                if (p.ownByRound.count(round))
                    own.push_back(p.ownByRound.at(round));
                if (p.previewByRound.count(round))
                    preview = std::max(preview, p.previewByRound.at(round));
            }
            if (!own.empty()) {
                roundMedians.push_back(median(own));
                roundWorst.push_back(bench::largest(own));
            }
            if (preview >= 0)
                roundPreviews.push_back(preview);
        }
        std::printf("  %zu pages%s; by round:\n", medians.size(),
                    failed ? qPrintable(QStringLiteral(", %1 not shown").arg(failed)) : "");
        const bench::Judged med = bench::report("the pages' median own time", roundMedians, bench::Goal::AtMost,
                                                GoalMedianMs, "ms", 1);
        const bench::Judged most =
            bench::report("the longest page's own time", roundWorst, bench::Goal::AtMost, GoalMaxMs, "ms", 1);
        const bench::Judged previews = bench::report("the slowest preview's first picture", roundPreviews,
                                                     bench::Goal::AtMost, GoalPreviewMs, "ms", 0);
        pages_ = bench::heaviest({pages_, failed ? bench::Verdict::NotMet : bench::Verdict::Met, med.verdict,
                                  most.verdict});
        previews_ = bench::heaviest({previews_, previews.verdict});
        if (save.done)
            std::printf("  Save of one field (page %s), device %.2f ms\n", qPrintable(save.what), save.deviceMs);
        else
            std::printf("  Save of one field: no list on any page whose change offers Save\n");
        saves_ = bench::heaviest(
            {saves_, bench::report("the Save's own time", saveMs, bench::Goal::AtMost, GoalSaveMs, "ms", 1).verdict});
        std::printf("\n");
        device.logout(false);
        bench::runEventsFor(300);
    }
    if (guard.raised)
        std::printf("(%d message boxes raised by pages were closed; those pages are counted as not shown)\n",
                    guard.raised);
    QTQAdapterRelease();
    std::printf("verdict: pages %s, previews %s, Save %s (%d devices)\n",
                bench::said(devicesRun ? pages_ : bench::Verdict::NotMet), bench::said(previews_),
                bench::said(saves_), devicesRun);
    return 0;
}
