// The real client under an X server against the device simulator: started
// in an installation whose database, settings and "statusConfig.ini" hold a
// live view of two channels, it logs in by itself, rebuilds the live view
// and plays both channels in their saved cells. Each simulated channel
// streams the test pattern with a box of its own colour, so the screen shows
// which channel plays where.
#include "LiveBoxes.h"
#include "LiveInstall.h"

#include <DevSim.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QtTest>

namespace {

constexpr int Channels = BoxChannels;
// The boxes of the two channels on the wall: orange (channel 15) and purple
// (channel 12); neither is a colour of the test pattern's bars.
const QColor kLeftBox = kBoxes[15];
const QColor kRightBox = kBoxes[12];

struct Found
{
    int pixels = 0;
    double x = 0; // centre of the pixels found
};

Found find(const QImage& screen, QColor colour)
{
    Found f;
    double sum = 0;
    for (int y = 0; y < screen.height(); y += 2) {
        const QRgb* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); x += 2) {
            if (nearColour(QColor(line[x]), colour)) {
                ++f.pixels;
                sum += x;
            }
        }
    }
    if (f.pixels)
        f.x = sum / f.pixels;
    return f;
}

} // namespace

class TestLiveRestoreGl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void savedWallPlaysAtTheNextStart();

private:
    devsim::DevSim m_sim;
};

void TestLiveRestoreGl::initTestCase()
{
    QVERIFY(QFile::exists(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/TQCMS")));
    const devsim::DeviceConfig config = boxDevice("admin", "sim-pass", Channels);
    m_sim.addDevice(config);
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
}

void TestLiveRestoreGl::savedWallPlaysAtTheNextStart()
{
    LiveInstall install;
    QVERIFY(install.copied());
    QList<int> streams;
    for (int k = 0; k < Channels; ++k)
        streams << 1;
    const QList<qint64> ids = install.prepare(m_sim.device(0).port(), "admin", "sim-pass", streams);
    QCOMPARE(ids.size(), Channels);
    // Four cells; channel 15 in cell 0, channel 12 in cell 1.
    install.saveWall(1, {ids.at(15), ids.at(12)}, {0, 1});
    QProcess* client = install.start();
    QVERIFY(client->waitForStarted(10000));

    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    Found left;
    Found right;
    // A box is about 100 x 100 pixels on a 1024 x 768 window's four-cell
    // wall; counted on every other pixel of every other line.
    const int enough = 1000;
    QDeadlineTimer deadline(45000);
    while (!deadline.hasExpired() && client->state() == QProcess::Running) {
        const QImage shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        left = find(shot, kLeftBox);
        right = find(shot, kRightBox);
        if (left.pixels >= enough && right.pixels >= enough)
            break;
        QTest::qWait(200);
    }
    QCOMPARE(client->state(), QProcess::Running);
    QVERIFY2(left.pixels >= enough && right.pixels >= enough,
             qPrintable(QStringLiteral("orange %1, purple %2 pixels").arg(left.pixels).arg(right.pixels)));
    // Each channel plays in the cell it was saved in.
    QVERIFY2(left.x < right.x, qPrintable(QStringLiteral("orange at %1, purple at %2").arg(left.x).arg(right.x)));
    install.stop();
}

QTEST_MAIN(TestLiveRestoreGl)
#include "tst_live_restore_gl.moc"
