// The colour panel against a simulated camera whose colour writes are
// answered 200 ms late: a drag from 0 to 255 sends a handful of writes, the
// last with 255, while the GUI thread keeps its pace; the default button
// after a drag goes out last and shows the factory values again; a logout
// while a write is out waits for it and nothing queued follows.
#include "LiveBoxes.h"
#include "LiveTestSupport.h"

#include <DevSim.h>
#include <SimulatorDevice.h>
#include <LiveColourWriter.h>
#include <PreviewRgbControl.h>
#include <PreviewRgbPanel.h>
#include <PreviewVideo.h>
#include <PreviewVideoFrame.h>

#include <ByteOrder.h>
#include <CXmlLanguage.h>
#include <QTQAdapter.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include <algorithm>

namespace {

constexpr int Channels = 2;
constexpr int ReplyDelayMs = 200;
// The factory values of every channel: colour, brightness, contrast,
// saturation, sharpness.
const uint8_t Factory[5] = {32, 40, 48, 56, 64};

bool isColourWrite(const Json::Value& e)
{
    return e["type"].asInt() == 216 && e["subtype"].asInt() == 508;
}

} // namespace

class TestLiveColourDevsim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void dragSendsFewWritesWithoutStallingTheGui();
    void defaultAfterDragComesLast();
    void logoutDuringWrite();

private:
    // Moves the colour slider from 0 to 255, one step per event-loop turn
    // every 2 ms, and measures how late a 10 ms timer fires meanwhile.
    QList<qint64> drag();
    QList<Json::Value> colourWrites(size_t from);

    devsim::DevSim m_sim;
    FakeLiveRights m_rights;
    std::unique_ptr<TQGroup> m_group;
    std::unique_ptr<TestDevice> m_dev;
    std::unique_ptr<PreviewVideoFrame> m_cell;
    std::unique_ptr<PreviewRgbControl> m_control;
    qint64 m_dragMs = 0;
};

void TestLiveColourDevsim::initTestCase()
{
    liveTestHome();
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
    devsim::DeviceConfig config = boxDevice("admin", "sim-pass", Channels);
    config.profile.deviceClass = 3; // a camera: values from 0 to 255
    devsim::ParamSeed colour;
    colour.paramType = PreviewVideo::LiveColorParam;
    for (int k = 0; k < Channels; ++k) {
        devsim::Bytes item(16, 0);
        devsim::PutU32(item.data(), 16);
        devsim::PutU32(item.data() + 4, 1u << k);
        std::copy(Factory, Factory + 4, item.begin() + 8);
        item[13] = Factory[4];
        item[14] = 1;
        colour.items.push_back(item);
    }
    config.params.push_back(colour);
    m_sim.addDevice(config);
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    m_sim.device(0).faults().setReplyDelay(216, ReplyDelayMs);
    TQSeam<LiveRights>::add(&m_rights);
}

void TestLiveColourDevsim::cleanupTestCase()
{
    TQSeam<LiveRights>::remove(&m_rights);
    releaseLiveSdk();
}

void TestLiveColourDevsim::init()
{
    m_group = std::make_unique<TQGroup>(QStringLiteral("g"), 0, nullptr);
    m_dev = std::make_unique<TestDevice>(m_group.get(), 1, Channels, TQDevice::DEV_OFFLINE);
    TQDevice* d = m_dev->device;
    storeSimulatorDevice(*d, m_sim.device(0).port(), Channels);
    // Bound while the channel counts as closed and offline: the cell does
    // not start a stream, which the colour settings do not need.
    m_cell = std::make_unique<PreviewVideoFrame>();
    m_cell->setChannel(m_dev->channel(0));
    d->login();
    QTRY_COMPARE_WITH_TIMEOUT(int(d->devStatus()), int(TQDevice::DEV_ONLINE), 15000);
    QCOMPARE(d->devKind(), 3);

    m_control = std::make_unique<PreviewRgbControl>(PreviewRgbControl::WallTexts);
    m_control->open(m_cell->tile(), m_cell.get(), QPoint(0, 0));
    QTRY_VERIFY_WITH_TIMEOUT(LiveColourWriter::forTile(m_cell->tile())->idle(), 10000);
    QCOMPARE(m_control->panel()->sliders().at(0)->maximum(), 255);
    QCOMPARE(m_control->panel()->sliders().at(4)->value(), int(Factory[4]));
}

void TestLiveColourDevsim::cleanup()
{
    m_control.reset();
    m_cell.reset();
    if (m_dev)
        m_dev->device->logout(false);
    m_dev.reset();
    m_group.reset();
    // Every channel back to the factory values for the next case.
    const devsim::ParamSeed current = m_sim.device(0).params().current(PreviewVideo::LiveColorParam);
    devsim::ParamSeed reset = current;
    for (devsim::Bytes& item : reset.items) {
        std::copy(Factory, Factory + 4, item.begin() + 8);
        item[13] = Factory[4];
    }
    m_sim.device(0).params().set(reset);
}

QList<qint64> TestLiveColourDevsim::drag()
{
    QSlider* slider = m_control->panel()->sliders().at(0);
    slider->setValue(0);
    QList<qint64> lateness;
    QElapsedTimer clock;
    qint64 last = -1;
    QTimer ping;
    ping.setTimerType(Qt::PreciseTimer);
    ping.setInterval(10);
    connect(&ping, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (last >= 0)
            lateness.append(now - last - 10);
        last = now;
    });
    QTimer step;
    step.setTimerType(Qt::PreciseTimer);
    step.setInterval(2);
    connect(&step, &QTimer::timeout, [&] {
        if (slider->value() < 255)
            slider->setValue(slider->value() + 1);
    });
    clock.start();
    ping.start();
    step.start();
    [&] { QTRY_COMPARE_WITH_TIMEOUT(slider->value(), 255, 30000); }();
    step.stop();
    ping.stop();
    m_dragMs = clock.elapsed();
    return lateness;
}

QList<Json::Value> TestLiveColourDevsim::colourWrites(size_t from)
{
    QList<Json::Value> out;
    for (const Json::Value& e : m_sim.device(0).log().find(isColourWrite, from))
        out.append(e);
    return out;
}

void TestLiveColourDevsim::dragSendsFewWritesWithoutStallingTheGui()
{
    const size_t from = m_sim.device(0).log().size();
    QList<qint64> lateness = drag();
    LiveColourWriter* writer = LiveColourWriter::forTile(m_cell->tile());
    QTRY_VERIFY_WITH_TIMEOUT(writer->idle(), 20000);

    const QList<Json::Value> writes = colourWrites(from);
    // One write per answer at most, however many steps the drag made.
    QVERIFY(!writes.isEmpty());
    QVERIFY2(writes.size() <= m_dragMs / ReplyDelayMs + 2 && writes.size() < 64,
             qPrintable(QStringLiteral("%1 writes in %2 ms").arg(writes.size()).arg(m_dragMs)));
    QCOMPARE(writes.last()["fields"]["colour"].asInt(), 255);
    QCOMPARE(writes.last()["fields"]["channelWord"].asUInt(), 1u);
    // One write out at a time: each after the previous one's answer.
    for (int i = 1; i < writes.size(); ++i)
        QVERIFY(writes[i]["t"].asInt64() - writes[i - 1]["t"].asInt64() >= ReplyDelayMs - 20);
    const devsim::Bytes stored = m_sim.device(0).params().current(PreviewVideo::LiveColorParam).items.at(0);
    QCOMPARE(int(stored[8]), 255);
    QCOMPARE(int(stored[14]), 1); // the device's range code stays
    auto* label = m_control->panel()->findChild<QLabel*>(QStringLiteral("rgbInfoLabel"));
    QCOMPARE(label->text(), LoadStringFromID(755));

    // The GUI thread's pace during the drag: a 10 ms ping is late by a few
    // milliseconds; a write that blocked would make nearly every ping late
    // by the device's 200 ms. The bound is twice the 50 ms the GUI must
    // keep, so that a machine loaded by a parallel build does not fail it.
    QVERIFY(lateness.size() >= 10);
    std::sort(lateness.begin(), lateness.end());
    const qint64 p95 = lateness.at(int(lateness.size() * 95 / 100));
    qInfo("%d writes in a drag of %lld ms; the ping's p95 lateness %lld ms", int(writes.size()), m_dragMs, p95);
    QVERIFY2(p95 < 100, qPrintable(QStringLiteral("p95 %1 ms").arg(p95)));
}

void TestLiveColourDevsim::defaultAfterDragComesLast()
{
    const size_t from = m_sim.device(0).log().size();
    drag();
    m_control->doRgbResetDefault();
    LiveColourWriter* writer = LiveColourWriter::forTile(m_cell->tile());
    QTRY_VERIFY_WITH_TIMEOUT(writer->idle(), 20000);

    const QList<Json::Value> writes = colourWrites(from);
    QVERIFY(writes.size() >= 2);
    QCOMPARE(writes.last()["fields"]["restore"].asInt(), 1);
    QCOMPARE(writes.last()["fields"]["sharpness"].asInt(), 120);
    for (int i = 0; i + 1 < writes.size(); ++i)
        QCOMPARE(writes[i]["fields"]["restore"].asInt(), 0);
    uchar v[5];
    m_control->panel()->getRgbValue(v[0], v[1], v[2], v[3], v[4]);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(int(v[i]), int(Factory[i]));
    auto* label = m_control->panel()->findChild<QLabel*>(QStringLiteral("rgbInfoLabel"));
    QCOMPARE(label->text(), LoadStringFromID(757));
}

void TestLiveColourDevsim::logoutDuringWrite()
{
    const size_t from = m_sim.device(0).log().size();
    QSlider* slider = m_control->panel()->sliders().at(0);
    slider->setValue(100);
    // The write is out (its answer comes 200 ms later); the next values wait.
    QVERIFY(QTest::qWaitFor([&] { return m_sim.device(0).log().count(isColourWrite, from) > 0; }, 10000));
    slider->setValue(101);
    slider->setValue(102);
    LiveColourWriter* writer = LiveColourWriter::forTile(m_cell->tile());
    QVERIFY(!writer->idle());
    m_dev->device->logout(false);
    QCOMPARE(int(m_dev->device->devStatus()), int(TQDevice::DEV_OFFLINE));
    QTRY_VERIFY_WITH_TIMEOUT(writer->idle(), 10000);
    QCOMPARE(colourWrites(from).size(), 1);
    QCOMPARE(colourWrites(from).first()["fields"]["colour"].asInt(), 100);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestLiveColourDevsim test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_live_colour_devsim.moc"
