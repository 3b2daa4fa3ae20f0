// The real client under an X server: the main window shows its menu bar in
// the title bar, a clock that moves, and the folded status dock as a 30-pixel
// band along its bottom edge.
#include "../liveview/LiveInstall.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QtTest>

namespace {

// Colours of the program's style sheet.
const QRgb kMenuBar = qRgb(52, 60, 74);
const QRgb kStatusBar = qRgb(36, 52, 72);

// The longest run of a colour along a row.
int longestRun(const QImage& shot, int y, QRgb colour)
{
    int best = 0;
    int run = 0;
    for (int x = 0; x < qMin(shot.width(), 1024); ++x) {
        run = (shot.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? run + 1 : 0;
        best = qMax(best, run);
    }
    return best;
}

} // namespace

class TestMainWindowGl : public QObject
{
    Q_OBJECT

private slots:
    void menuClockAndBand();
};

void TestMainWindowGl::menuClockAndBand()
{
    LiveInstall install;
    QVERIFY(install.copied());
    // A device nobody answers for: the window's own parts are what counts.
    install.prepare(1, "admin", "none", {});
    install.saveWall(0, {}, {});
    QProcess* client = install.start();
    QVERIFY(client->waitForStarted(10000));
    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);

    // The window at (0, 0), 1024 x 768: the band takes rows 737 to 766.
    auto band = [](const QImage& shot) {
        QList<int> rows;
        for (int y = 700; y < 768; ++y)
            if (longestRun(shot, y, kStatusBar) >= 300)
                rows << y;
        return rows;
    };
    // The menu bar's background among the title bar's grey gradient: a
    // good part of a 5-entry bar (text and gaps apart).
    auto menu = [](const QImage& shot) {
        int pixels = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 1024; ++x)
                pixels += (shot.pixel(x, y) & 0xFFFFFF) == (kMenuBar & 0xFFFFFF);
        return pixels >= 1500;
    };
    QImage shot;
    QDeadlineTimer deadline(45000);
    while (!deadline.hasExpired() && client->state() == QProcess::Running) {
        shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        if (menu(shot) && !band(shot).isEmpty())
            break;
        QTest::qWait(200);
    }
    QCOMPARE(client->state(), QProcess::Running);
    QVERIFY(menu(shot));
    const QList<int> rows = band(shot);
    QVERIFY(!rows.isEmpty());
    QCOMPARE(rows.first(), 737);
    QCOMPARE(rows.last(), 766);
    QCOMPARE(rows.size(), 30);

    // The clock at the right end of the tab row changes (once a second).
    const QRect clock(1024 - 260, 20, 260, 80);
    const QImage before = shot.copy(clock);
    QDeadlineTimer tick(5000);
    bool changed = false;
    while (!tick.hasExpired() && !changed) {
        QTest::qWait(100);
        changed = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32).copy(clock) != before;
    }
    QVERIFY(changed);
    install.stop();
}

QTEST_MAIN(TestMainWindowGl)
#include "tst_main_window_gl.moc"
