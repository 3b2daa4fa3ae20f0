// Live previews through the adapter from the device simulator, headless: each
// decodes into its widget (pictures counted by the play SDK's renderer), two
// previews of one channel share one device stream. Headless with an X server
// at hand, as on a developer's desktop: the offscreen platform then makes
// OpenGL contexts, yet no OpenGL widget, and the adapter must still leave the
// views alone.
#include "TQPlay.h"

#include "CountingRender.h"
#include "DevSimFixture.h"
#include "EventLog.h"

#include <OwnDisplay.h>

#include <QApplication>
#include <QWidget>
#include <QtTest>

namespace {

const int kPictureMs = 15000;

QTQNetPreviewParam SubStream(QObject* receiver, void* user, uint32_t channel = 0)
{
    QTQNetPreviewParam p{};
    p.channel = channel;
    p.type = 1; // sub stream: the CIF clip
    p.autoreconnect = 1;
    p.user = user;
    p.receiver = receiver;
    p.previewMode = 3;
    return p;
}

} // namespace

class TestAdapterPreview : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void preview_decodesIntoTheWidget();
    void preview_twoOfOneChannelShareOneStream();
    void preview_withoutWidget_streamRunsUndrawn();
    void preview_reportsOpeningAndRefusal_data();
    void preview_reportsOpeningAndRefusal();
};

void TestAdapterPreview::initTestCase()
{
    // No OpenGL here: the adapter leaves the play SDK's views alone and
    // pictures reach this counting renderer.
    CountingRender::Install();
}

void TestAdapterPreview::cleanupTestCase()
{
    QTQAdapterRelease();
    CountingRender::Uninstall();
}

void TestAdapterPreview::preview_decodesIntoTheWidget()
{
    AdapterConnection c;
    EventLog log;
    std::string error;
    QVERIFY2(c.startLoggedIn(log, &error), error.c_str());

    QWidget widget;
    int tile = 0;
    QTQNetPreviewParam preview = SubStream(&log, &tile);
    PlayPreviewParam play{&widget, nullptr, 0};
    _TQ_PREVIEW_* record = QTQAdapterStartPreview(c.handle, &preview, &play);
    QVERIFY(record);
    QCOMPARE(CountingRender::made(&widget), 1);
    QTRY_VERIFY_WITH_TIMEOUT(CountingRender::pictures(&widget) >= 25, kPictureMs);
    int w = 0, h = 0;
    QCOMPARE(TQPlayGetPlayPicSize(record->play, &w, &h), 0);
    QCOMPARE(QSize(w, h), QSize(352, 288));
    QVERIFY(TQPlayGetCurPlayedTime(record->play) > 0);

    const int alive = CountingRender::alive();
    QTQAdapterStopPreview(c.handle, record);
    QCOMPARE(CountingRender::alive(), alive - 1);
    QTRY_COMPARE_WITH_TIMEOUT(c.sim.device(0).streamCount(), size_t(0), 5000);
}

void TestAdapterPreview::preview_twoOfOneChannelShareOneStream()
{
    AdapterConnection c;
    EventLog log;
    std::string error;
    QVERIFY2(c.startLoggedIn(log, &error), error.c_str());

    QWidget first, second;
    int tile1 = 1, tile2 = 2;
    QTQNetPreviewParam p1 = SubStream(&log, &tile1, 2);
    QTQNetPreviewParam p2 = SubStream(&log, &tile2, 2);
    PlayPreviewParam play1{&first, nullptr, 0}, play2{&second, nullptr, 0};
    _TQ_PREVIEW_* r1 = QTQAdapterStartPreview(c.handle, &p1, &play1);
    _TQ_PREVIEW_* r2 = QTQAdapterStartPreview(c.handle, &p2, &play2);
    QVERIFY(r1 && r2);
    QVERIFY(r1->play != r2->play);
    QTRY_VERIFY_WITH_TIMEOUT(CountingRender::pictures(&first) >= 10 &&
                                 CountingRender::pictures(&second) >= 10,
                             kPictureMs);
    QCOMPARE(c.sim.device(0).streamCount(), size_t(1));

    QTQAdapterStopPreview(c.handle, r1);
    const int stopped = CountingRender::pictures(&first);
    const int going = CountingRender::pictures(&second);
    QTRY_VERIFY_WITH_TIMEOUT(CountingRender::pictures(&second) >= going + 15, kPictureMs);
    QCOMPARE(CountingRender::pictures(&first), stopped);
    QCOMPARE(c.sim.device(0).streamCount(), size_t(1));

    QTQAdapterStopPreview(c.handle, r2);
    QTRY_COMPARE_WITH_TIMEOUT(c.sim.device(0).streamCount(), size_t(0), 5000);
}

void TestAdapterPreview::preview_withoutWidget_streamRunsUndrawn()
{
    AdapterConnection c;
    EventLog log;
    std::string error;
    QVERIFY2(c.startLoggedIn(log, &error), error.c_str());

    int tile = 0;
    QTQNetPreviewParam preview = SubStream(&log, &tile, 1);
    PlayPreviewParam play{nullptr, nullptr, 0};
    const int alive = CountingRender::alive();
    _TQ_PREVIEW_* record = QTQAdapterStartPreview(c.handle, &preview, &play);
    QVERIFY(record);
    QTRY_VERIFY_WITH_TIMEOUT(c.sim.device(0).framesSent(1, 1) >= 25, kPictureMs);
    QCOMPARE(CountingRender::alive(), alive); // no view, nothing drawn
    QTQAdapterStopPreview(c.handle, record);
}

// Event 1002 to the preview's receiver, carrying its record: the stream
// opened, or the device refused it (with its reason, or without one, which
// the network library tries again).
void TestAdapterPreview::preview_reportsOpeningAndRefusal_data()
{
    QTest::addColumn<int>("refusal"); // AckFlag of the device's answer to the opening, 0 none
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("times");
    QTest::newRow("opened") << 0 << 202 << 1;
    QTest::newRow("too many streams") << 65 << 208 << 1;
    QTest::newRow("no bandwidth") << 68 << 308 << 1;
    QTest::newRow("no right to watch") << 408 << 309 << 1;
    QTest::newRow("refused without a reason, asked again") << 1 << 203 << 2;
}

void TestAdapterPreview::preview_reportsOpeningAndRefusal()
{
    QFETCH(int, refusal);
    QFETCH(int, code);
    QFETCH(int, times);
    AdapterConnection c;
    EventLog log;
    std::string error;
    QVERIFY2(c.startLoggedIn(log, &error), error.c_str());
    // The device's answer to the live stream's opening (message 71).
    if (refusal)
        c.sim.device(0).faults().setRefusal(71, uint16_t(refusal));

    QWidget widget;
    int tile = 0;
    QTQNetPreviewParam preview = SubStream(&log, &tile);
    PlayPreviewParam play{&widget, nullptr, 0};
    _TQ_PREVIEW_* record = QTQAdapterStartPreview(c.handle, &preview, &play);
    QVERIFY(record);
    auto reports = [&](int wanted) {
        int n = 0;
        for (const SeenEvent& e : log.ofType(1002))
            n += e.code == wanted && e.user == record;
        return n;
    };
    QTRY_VERIFY_WITH_TIMEOUT(reports(code) >= times, 15000);
    if (refusal)
        QCOMPARE(reports(202), 0);
    QTQAdapterStopPreview(c.handle, record);
}

int main(int argc, char** argv)
{
    tqtest::OwnDisplay display(false);
    if (!display.ready()) {
        fprintf(stderr, "no X server\n");
        return 1;
    }
    QApplication app(argc, argv);
    TestAdapterPreview test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_adapter_preview.moc"
