// The colour panel and the tile's colour writer against a fake adapter that
// can hold a request on the worker thread: the sliders' range by device
// kind, loading without echo, one request per typed value, and the writer's
// queue (one request in flight, newest values replace queued ones, defaults
// drop them, failures toast, a closed device gate drops what waits).
#include "LiveTestSupport.h"

#include <LiveColourWriter.h>
#include <PreviewRgbControl.h>
#include <PreviewRgbPanel.h>
#include <PreviewVideoFrame.h>

#include <CXmlLanguage.h>
#include <TQDeviceCallGate.h>
#include <TQDeviceKind.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Records the colour requests in order; a held request waits on the worker
// thread until released.
class HoldingAdapter : public LiveAdapter
{
public:
    // One request as it reached enter(). The thread is kept so that a test can check the request
    // ran off the GUI thread.
    struct Call
    {
        bool write;
        PreviewVideo::ColourRecord record;
        QThread* thread;
    };

    // Answers a read from the preset fields. The request is recorded first and may be held there,
    // so the reply is delivered only after release().
    int queryParam(void*, const TQNetQueryParamParam* param) override
    {
        PreviewVideo::ColourRecord asked;
        // Only the channel mask is taken from the request, from bytes 4 to 7; the other fields of
        // the recorded entry keep their defaults.
        std::memcpy(&asked.channelMask, static_cast<const char*>(param->request) + 4, 4);
        enter({false, asked, QThread::currentThread()});
        // The callback runs on the calling thread before this method returns. With a non-zero
        // result it is skipped, so the caller never sees the reply's contents.
        if (queryResult == 0)
            param->itemCallback(&reply, param->userParam);
        return queryResult;
    }
    int setParam(void*, const TQNetSetParamParam* param) override
    {
        PreviewVideo::ColourRecord r;
        // The record is copied out, so later checks do not depend on the caller's buffer. The list
        // must hold at least a whole ColourRecord.
        std::memcpy(&r, param->list, sizeof r);
        enter({true, r, QThread::currentThread()});
        return setResult;
    }

    // Call this before the request that is to be held: one that has already left enter() is not
    // stopped.
    void hold()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = true;
    }
    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_held = false;
        }
        // Notifying after the inner block has dropped the lock lets the woken thread take the
        // mutex at once.
        m_cv.notify_all();
    }
    // Waits (on the test's thread) until n requests have arrived.
    bool waitForCalls(int n)
    {
        // This blocks without running the event loop, so nothing queued to the test's thread is
        // handled meanwhile. It gives false after ten seconds.
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::seconds(10), [&] { return int(m_calls.size()) >= n; });
    }
    QList<Call> calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

    // The worker thread reads these three without the mutex, so set them only while no request is
    // running.
    PreviewVideo::ColourRecord reply;
    int queryResult = 0;
    int setResult = 0;

private:
    // Records the request before waiting, so waitForCalls() can see one that is still held. Both
    // kinds of waiter share one condition variable, hence notify_all and a predicate on each wait.
    void enter(const Call& c)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_calls.append(c);
        m_cv.notify_all();
        m_cv.wait(lock, [this] { return !m_held; });
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    QList<Call> m_calls;
    bool m_held = false;
};

// The same number in all five values, so one field is enough to tell which write a record came
// from.
LiveColourWriter::Values values(uchar v)
{
    return LiveColourWriter::Values{v, v, v, v, v};
}

// A writer with its own adapter and an open gate. The writer is declared last and so destroyed
// first, while the adapter, gate and toast log it works with still exist.
struct WriterWorld
{
    WriterWorld() : writer(&adapter)
    {
        // The handle is made up; the adapter ignores its handle argument, so it is never
        // dereferenced.
        gate->open(reinterpret_cast<void*>(0x5150));
        target.gate = gate;
        target.channelNo = 40;
    }
    // A check that fails while a request is held leaves the test early. Without this release the
    // worker thread would stay blocked in enter() while the members are destroyed.
    ~WriterWorld() { adapter.release(); }
    bool waitIdle()
    {
        // Unlike waitForCalls(), this runs the event loop while it waits, so results queued to the
        // test's thread can be handled.
        return QTest::qWaitFor([this] { return writer.idle(); }, 10000);
    }

    HoldingAdapter adapter;
    std::shared_ptr<TQDeviceCallGate> gate = std::make_shared<TQDeviceCallGate>();
    LiveColourWriter::Target target;
    ToastLog toasts;
    LiveColourWriter writer;
};

} // namespace

class TestLiveColour : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void maximaByDeviceKind_data();
    void maximaByDeviceKind();
    void loadingEmitsNothing();
    void typingEmitsOnce();
    void defaultButtonOnlyAsks();
    void dragCoalescesIntoFewWrites();
    void defaultsDropQueuedValuesAndReadBack();
    void readAfterWriteWaitsForIt();
    void eachFailedWriteToasts();
    void closedGateDropsWhatWaits();
    void controlFramesRunsWithItsTexts();
};

void TestLiveColour::initTestCase()
{
    liveTestHome();
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
}

// The column "current" is the maximum before the call. Where a rule applies it differs from the
// expected one, so a function that just returned it would fail; the "keeps" rows expect it back
// unchanged.
void TestLiveColour::maximaByDeviceKind_data()
{
    QTest::addColumn<bool>("hasDevice");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("maximum");
    QTest::newRow("recorder") << true << int(DeviceKind::Recorder) << 1 << 255 << 63;
    QTest::newRow("camera") << true << int(DeviceKind::IpChannelRecorder) << 0 << 63 << 255;
    // For a hybrid the range decides: 0 gives 63, 1 gives 255, and 2 and 3 give 100.
    QTest::newRow("hybrid, range 0") << true << int(DeviceKind::AnalogIpRecorder) << 0 << 255 << 63;
    QTest::newRow("hybrid, range 1") << true << int(DeviceKind::AnalogIpRecorder) << 1 << 63 << 255;
    QTest::newRow("hybrid, range 2") << true << int(DeviceKind::AnalogIpRecorder) << 2 << 63 << 100;
    QTest::newRow("hybrid, range 3") << true << int(DeviceKind::AnalogIpRecorder) << 3 << 63 << 100;
    QTest::newRow("network recorder keeps") << true << int(DeviceKind::MobileRecorder) << 1 << 100 << 100;
    QTest::newRow("web camera keeps") << true << int(DeviceKind::IpCamera) << 1 << 255 << 255;
    // With a device this kind would give 255, as in the camera row, so getting 63 back shows that
    // hasDevice is looked at before the kind.
    QTest::newRow("no device keeps") << false << int(DeviceKind::IpChannelRecorder) << 1 << 63 << 63;
}

void TestLiveColour::maximaByDeviceKind()
{
    QFETCH(bool, hasDevice);
    QFETCH(int, kind);
    QFETCH(int, range);
    QFETCH(int, current);
    QFETCH(int, maximum);
    QCOMPARE(PreviewRgbPanel::maximumFor(hasDevice, kind, range, current), maximum);
}

void TestLiveColour::loadingEmitsNothing()
{
    // A panel without a target cell or channel keeps its range; values
    // above it are clamped, silently.
    PreviewRgbPanel panel;
    QSignalSpy refresh(&panel, &PreviewRgbPanel::refreshRgbRequest);
    // Brightness is the second value: 200 is cut to 63 and the other four pass unchanged.
    panel.setRgbValue(10, 200, 30, 40, 50, 1);
    QCOMPARE(refresh.count(), 0);
    QCOMPARE(panel.sliders().at(1)->maximum(), PreviewRgbPanel::InitialMaximum);
    uchar c, b, k, s, h;
    panel.getRgbValue(c, b, k, s, h);
    QCOMPARE((QList<int>{c, b, k, s, h}), (QList<int>{10, 63, 30, 40, 50}));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(panel.spinBoxes().at(i)->value(), panel.sliders().at(i)->value());

    // A cell whose channel's device is a recorder: 0 to 63 after a camera's
    // 255, still without a request.
    FakeLiveAdapter fake;
    TQSeam<LiveAdapter>::add(&fake);
    TestDevice dev(nullptr, 1, 1);
    PreviewVideoFrame cell;
    cell.setChannel(dev.channel(0));
    panel.setTargetCell(&cell);
    for (QSlider* slider : panel.sliders())
        slider->setMaximum(255);
    // The sliders were just raised to 255, so 200 would fit if the maximum were not worked out
    // again from the channel's device before the value is set.
    panel.setRgbValue(1, 200, 3, 4, 5, 1);
    QCOMPARE(refresh.count(), 0);
    QCOMPARE(panel.sliders().at(1)->maximum(), 63);
    QCOMPARE(panel.spinBoxes().at(1)->maximum(), 63);
    QCOMPARE(panel.sliders().at(1)->value(), 63);
    cell.setChannel(nullptr);
    TQSeam<LiveAdapter>::remove(&fake);
}

// Typing "42" passes through 4 on the way. A spin box that reported every keystroke would give two
// requests instead of one.
void TestLiveColour::typingEmitsOnce()
{
    PreviewRgbPanel panel;
    panel.setRgbValue(0, 0, 0, 0, 0, 0);
    QSignalSpy refresh(&panel, &PreviewRgbPanel::refreshRgbRequest);
    QSpinBox* brightness = panel.spinBoxes().at(1);
    // Selects the old 0 so that the typed digits replace it.
    brightness->selectAll();
    QTest::keyClicks(brightness, QStringLiteral("42"));
    QTest::keyClick(brightness, Qt::Key_Return);
    QCOMPARE(refresh.count(), 1);
    QCOMPARE(panel.sliders().at(1)->value(), 42);
    // Dragging a slider reports every step.
    panel.sliders().at(0)->setValue(5);
    panel.sliders().at(0)->setValue(6);
    // One request from the typed value and two from the slider, whose value goes from 0 to 5 and
    // then to 6.
    QCOMPARE(refresh.count(), 3);
}

void TestLiveColour::defaultButtonOnlyAsks()
{
    PreviewRgbPanel panel;
    panel.setRgbValue(1, 2, 3, 4, 5, 0);
    QSignalSpy refresh(&panel, &PreviewRgbPanel::refreshRgbRequest);
    QSignalSpy reset(&panel, &PreviewRgbPanel::resetRgbRequest);
    QPushButton* def = nullptr;
    // The panel is never shown, so the test uses isVisibleTo(), which is true for a child that is
    // not itself hidden. If several buttons qualified, the last would be taken.
    for (QPushButton* b : panel.findChildren<QPushButton*>())
        if (b->isVisibleTo(&panel))
            def = b;
    QVERIFY(def);
    def->click();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(refresh.count(), 0);
    uchar c, b, k, s, h;
    panel.getRgbValue(c, b, k, s, h);
    QCOMPARE((QList<int>{c, b, k, s, h}), (QList<int>{1, 2, 3, 4, 5}));
}

void TestLiveColour::dragCoalescesIntoFewWrites()
{
    WriterWorld w;
    QSignalSpy started(&w.writer, &LiveColourWriter::batchStarted);
    QSignalSpy finished(&w.writer, &LiveColourWriter::batchFinished);
    // Held before the first write, so 0 stays in flight while 1 to 255 replace one another in the
    // queue. Only 0 and 255 reach the adapter.
    w.adapter.hold();
    for (int v = 0; v <= 255; ++v)
        w.writer.write(w.target, values(uchar(v)));
    QVERIFY(w.adapter.waitForCalls(1));
    w.adapter.release();
    QVERIFY(w.waitIdle());
    const QList<HoldingAdapter::Call> calls = w.adapter.calls();
    QCOMPARE(calls.size(), 2);
    QCOMPARE(int(calls[0].record.colour), 0);
    QCOMPARE(int(calls[1].record.colour), 255);
    QCOMPARE(int(calls[1].record.sharpness), 255);
    // Channel number 40 is sent as 0xFFFF0028: the number in the low half, with the high half all
    // ones.
    QCOMPARE(calls[1].record.channelMask, 0xFFFF0000u + 40);
    QCOMPARE(int(calls[1].record.restoreDefaults), 0);
    for (const HoldingAdapter::Call& c : calls) {
        QVERIFY(c.write);
        QVERIFY(c.thread != qApp->thread());
    }
    // Both requests belong to one batch, which ends only when the queue is empty.
    QCOMPARE(started.count(), 1);
    QCOMPARE(finished.count(), 1);
    QVERIFY(w.toasts.texts.isEmpty());
}

void TestLiveColour::defaultsDropQueuedValuesAndReadBack()
{
    WriterWorld w;
    w.adapter.reply.colour = 32;
    w.adapter.reply.sharpness = 120;
    w.adapter.reply.range = 0x05;
    QSignalSpy read(&w.writer, &LiveColourWriter::valuesRead);
    QSignalSpy started(&w.writer, &LiveColourWriter::batchStarted);
    w.adapter.hold();
    w.writer.write(w.target, values(10));
    QVERIFY(w.adapter.waitForCalls(1));
    w.writer.write(w.target, values(20));
    w.writer.restoreDefaults(w.target);
    w.adapter.release();
    QVERIFY(w.waitIdle());
    const QList<HoldingAdapter::Call> calls = w.adapter.calls();
    // The write of 10, the restore, and the read that follows it.
    QCOMPARE(calls.size(), 3);
    QCOMPARE(int(calls[0].record.colour), 10); // the write in flight
    QVERIFY(calls[1].write);                   // the 20 never went out
    QCOMPARE(int(calls[1].record.restoreDefaults), 1);
    // No read has run before this write, so the 120 cannot have come from the adapter's reply.
    QCOMPARE(int(calls[1].record.sharpness), 120);
    QVERIFY(!calls[2].write);
    QCOMPARE(read.count(), 1);
    const auto record = read.at(0).at(0).value<PreviewVideo::ColourRecord>();
    QCOMPARE(int(record.colour), 32);
    QCOMPARE(read.at(0).at(1).toBool(), true);
    // False because no write was made while the read was out; readAfterWriteWaitsForIt gets true
    // here.
    QCOMPARE(read.at(0).at(2).toBool(), false);
    QCOMPARE(started.count(), 2); // a run of writes, then the restore
}

void TestLiveColour::readAfterWriteWaitsForIt()
{
    WriterWorld w;
    QSignalSpy read(&w.writer, &LiveColourWriter::valuesRead);
    w.adapter.hold();
    w.writer.read(w.target);
    QVERIFY(w.adapter.waitForCalls(1));
    // A write made while the read is out goes after it; the read's values
    // are then stale for the panel.
    w.writer.write(w.target, values(7));
    // The write is queued behind the held read, not sent beside it.
    QCOMPARE(w.adapter.calls().size(), 1);
    w.adapter.release();
    QVERIFY(w.waitIdle());
    QCOMPARE(w.adapter.calls().size(), 2);
    QVERIFY(!w.adapter.calls().at(0).write);
    QVERIFY(w.adapter.calls().at(1).write);
    QCOMPARE(read.count(), 1);
    QCOMPARE(read.at(0).at(2).toBool(), true);
}

// The first failure does not drop the queued second write: both go out and each gives its own
// toast.
void TestLiveColour::eachFailedWriteToasts()
{
    WriterWorld w;
    w.adapter.setResult = 1;
    w.adapter.hold();
    w.writer.write(w.target, values(1));
    QVERIFY(w.adapter.waitForCalls(1));
    w.writer.write(w.target, values(2));
    w.adapter.release();
    QVERIFY(w.waitIdle());
    QCOMPARE(w.adapter.calls().size(), 2);
    QCOMPARE(w.toasts.texts, (QStringList{LoadStringFromID(424), LoadStringFromID(424)}));

    // A read the device refuses shows zeros.
    w.adapter.queryResult = 1;
    // A value the panel must not get: the zero checked below then shows that the reply was not
    // used.
    w.adapter.reply.colour = 99;
    QSignalSpy read(&w.writer, &LiveColourWriter::valuesRead);
    w.writer.read(w.target);
    QVERIFY(w.waitIdle());
    QCOMPARE(read.count(), 1);
    QCOMPARE(int(read.at(0).at(0).value<PreviewVideo::ColourRecord>().colour), 0);
    // The two failed writes and the refused read.
    QCOMPARE(w.toasts.texts.size(), 3);
}

void TestLiveColour::closedGateDropsWhatWaits()
{
    WriterWorld w;
    w.adapter.hold();
    w.writer.write(w.target, values(1));
    QVERIFY(w.adapter.waitForCalls(1));
    w.writer.write(w.target, values(2));
    // A logout closes the gate: it waits for the write under way.
    std::thread logout([&] { w.gate->closeAndWait(); });
    // The release must come before the join: closeAndWait() waits for the held write, so joining
    // first would never return. The event loop runs again only in waitIdle(), when the gate is
    // already closed.
    w.adapter.release();
    logout.join();
    QVERIFY(w.waitIdle());
    QCOMPARE(w.adapter.calls().size(), 1);
    // The adapter's setResult is still 0, so this one toast is not due to a refused write.
    QCOMPARE(w.toasts.texts, QStringList{LoadStringFromID(424)});
}

void TestLiveColour::controlFramesRunsWithItsTexts()
{
    HoldingAdapter adapter;
    adapter.reply.colour = 5;
    TQSeam<LiveAdapter>::add(&adapter);
    TestDevice dev(nullptr, 1, 1);
    dev.device->callGate()->open(reinterpret_cast<void*>(0x77));
    PreviewVideo tile(nullptr);
    tile.setPreviewChannelForEMap(dev.channel(0));
    {
        // The block ends the control's life before the gate is closed and the adapter is removed.
        PreviewRgbControl control(PreviewRgbControl::WindowTexts);
        QCOMPARE(control.panel()->objectName(), QStringLiteral("rgbPanel"));
        QCOMPARE(control.panel()->size(), QSize(230, 170));
        auto* label = control.panel()->findChild<QLabel*>(QStringLiteral("rgbInfoLabel"));
        QVERIFY(label);
        control.open(&tile, nullptr, QPoint(10, 10));
        QCOMPARE(label->text(), LoadStringFromID(554));
        QTRY_COMPARE(label->text(), LoadStringFromID(555));
        QCOMPARE(control.panel()->sliders().at(0)->value(), 5);

        // Holding starts only now, after the opening read has finished, so the next request held
        // is the write of 6.
        adapter.hold();
        control.panel()->sliders().at(0)->setValue(6);
        QCOMPARE(label->text(), LoadStringFromID(556));
        // The count includes the opening read, so the second call is the write of 6.
        QVERIFY(adapter.waitForCalls(2));
        control.panel()->sliders().at(0)->setValue(7);
        control.panel()->sliders().at(0)->setValue(8);
        adapter.release();
        QTRY_COMPARE(label->text(), LoadStringFromID(557));
        // The read, the write of 6 and the write of 8; the 7 was replaced while it waited.
        QCOMPARE(adapter.calls().size(), 3);
        QCOMPARE(int(adapter.calls().last().record.colour), 8);
        QCOMPARE(adapter.calls().last().record.channelMask, 1u);

        control.doRgbResetDefault();
        QCOMPARE(label->text(), LoadStringFromID(558));
        QTRY_COMPARE(label->text(), LoadStringFromID(559));
        // The slider stood at 8, so 5 shows that the values read back after the restore reached
        // the panel.
        QCOMPARE(control.panel()->sliders().at(0)->value(), 5);
    }
    // Waits for calls under way before the adapter is taken out, so none is still using it.
    dev.device->callGate()->closeAndWait();
    TQSeam<LiveAdapter>::remove(&adapter);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // QSignalSpy keeps signal arguments as QVariants, so the record type is registered before any
    // spy on valuesRead is made.
    qRegisterMetaType<PreviewVideo::ColourRecord>();
    TestLiveColour test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_live_colour.moc"
