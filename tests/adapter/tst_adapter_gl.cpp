// A live preview from the simulator drawn into a widget under a real X
// server: the test pattern's fixed colour bars show where they belong. A
// remote playback into a widget asks the device for more each time it has
// played its store down, and stops at once.
#include "DevSimFixture.h"

#include <QTQAdapter.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <QtTest>

namespace {

// Bars of the CIF clip that stay put in every frame, in picture pixels
// (352 x 288), with their colour.
struct Probe {
    QPoint at;
    QColor colour;
};
const Probe kProbes[] = {
    {{150, 20}, QColor(253, 253, 0)}, // yellow
    {{190, 30}, QColor(0, 0, 254)},   // blue
    {{344, 60}, QColor(0, 255, 255)}, // cyan
    {{250, 75}, QColor(254, 0, 253)}, // magenta
};

bool Near(QColor a, QColor b)
{
    const int tolerance = 40; // limited-range YUV, 4:2:0 chroma, texture filtering
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QString Describe(const QImage& img)
{
    QStringList out;
    for (const Probe& p : kProbes)
        out << QString("(%1,%2)=%3").arg(p.at.x()).arg(p.at.y()).arg(img.pixelColor(p.at).name());
    return out.join(' ');
}

bool ShowsThePattern(QWidget& widget, QString* seen)
{
    const QImage img = widget.grab().toImage().scaled(352, 288);
    *seen = Describe(img);
    for (const Probe& p : kProbes)
        if (!Near(img.pixelColor(p.at), p.colour))
            return false;
    return true;
}

} // namespace

class TestAdapterGl : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { QTQAdapterRelease(); }
    void preview_drawsTheClipIntoTheWidget();
    void playback_roundsOfDataAndAQuickStop();
};

void TestAdapterGl::preview_drawsTheClipIntoTheWidget()
{
    AdapterConnection c;
    EventLog log;
    std::string error;
    QVERIFY2(c.startLoggedIn(log, &error), error.c_str());

    QWidget widget;
    widget.resize(352, 288);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTQNetPreviewParam preview{};
    preview.type = 1; // the CIF clip
    preview.autoreconnect = 1;
    preview.user = &widget;
    preview.receiver = &log;
    preview.previewMode = 3;
    PlayPreviewParam play{&widget, nullptr, 0};
    _TQ_PREVIEW_* record = QTQAdapterStartPreview(c.handle, &preview, &play);
    QVERIFY(record);

    QString seen;
    QTRY_VERIFY2_WITH_TIMEOUT(ShowsThePattern(widget, &seen), qPrintable(seen), 15000);
    QTQAdapterStopPreview(c.handle, record);
}

namespace {

devsim::RequestLog::Predicate OnPlayback(int type, int subtype)
{
    return [=](const Json::Value& e) {
        return e["conn"].asString() == "playback" && e.isMember("type") && e["type"].asInt() == type
               && e["subtype"].asInt() == subtype;
    };
}

} // namespace

void TestAdapterGl::playback_roundsOfDataAndAQuickStop()
{
    // An hour of the CIF clip, sent as fast as the player takes it: the
    // player fills, the session tells the device to pause (122/122), and
    // when the instance has played its store down it asks for more
    // (message 1), which the adapter passes on as "go on" (122/121).
    devsim::DeviceConfig config = devsim::MakeTestDevice();
    config.streams[0].clip = "h264_cif.264";
    config.streams[0].audio = "sine_alaw.raw";
    config.recordings = {{0, "2024-06-03 08:00:00", "2024-06-03 09:00:00", 1, 0}};
    AdapterConnection c(config);
    EventLog log;
    std::string error;
    QVERIFY2(c.startLoggedIn(log, &error), error.c_str());

    QWidget widget;
    widget.resize(352, 288);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    int user;
    QTQNetRecordPlayParam p{};
    p.channel = 0;
    p.recordType = 0xFFFFFFFFu;
    p.start = TQNetRecordTime{2024, 6, 3, 8, 0, 0, 0};
    p.end = TQNetRecordTime{2024, 6, 3, 9, 0, 0, 0};
    p.user = &user;
    p.receiver = &log;
    const PlayPreviewParam play{&widget, nullptr, QTQPlayStartAtOnce};
    _TQ_PREVIEW_* record = QTQAdapterStartNetRecordPlay(c.handle, &p, &play);
    QVERIFY(record);

    // The opening request counts as the first "go on". A round lasts as long
    // as the pictures queued take to show; the watchdog only catches a
    // playback that stalls.
    const devsim::RequestLog& requests = c.sim.log();
    for (size_t round = 1; round <= 5; ++round) {
        QVERIFY2(requests.waitForCount(OnPlayback(122, 122), round, 60000),
                 qPrintable(QString("no pause in round %1").arg(round)));
        QVERIFY2(requests.waitForCount(OnPlayback(122, 121), round + 1, 60000),
                 qPrintable(QString("no request for more in round %1").arg(round)));
    }
    QString seen;
    QVERIFY2(ShowsThePattern(widget, &seen), qPrintable(seen));

    // Stopped while the device sends again: the stop does not wait for the
    // round to end.
    QElapsedTimer stopping;
    stopping.start();
    QTQAdapterStopNetRecordPlay(c.handle, record, 0);
    QVERIFY2(stopping.elapsed() < 2000, qPrintable(QString::number(stopping.elapsed())));
}

int main(int argc, char** argv)
{
    QTQAdapterPrepareApplication();
    QApplication app(argc, argv);
    TestAdapterGl test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_adapter_gl.moc"
