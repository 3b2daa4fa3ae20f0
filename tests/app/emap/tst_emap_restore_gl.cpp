// The real client under an X server: started in an installation whose
// database holds a map and whose "statusConfig.ini" says the e-map page
// showed it, it logs in by itself, opens the e-map page and shows that map
// again. The map is one colour no other part of the window has, so the
// screen shows whether it is there.
#include "LiveInstall.h"

#include <TQEmap.h>
#include <TQEmapTable.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QtTest>

#include <cstdlib>

namespace {

const QColor kMap(250, 110, 20);

int pixelsOf(const QImage& screen, QColor colour)
{
    int n = 0;
    for (int y = 0; y < screen.height(); y += 2) {
        const QRgb* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); x += 2) {
            const QColor c(line[x]);
            if (std::abs(c.red() - colour.red()) <= 8 && std::abs(c.green() - colour.green()) <= 8
                && std::abs(c.blue() - colour.blue()) <= 8)
                ++n;
        }
    }
    return n;
}

} // namespace

class TestEmapRestoreGl : public QObject
{
    Q_OBJECT

private slots:
    void shownMapComesBackAtTheNextStart();
};

void TestEmapRestoreGl::shownMapComesBackAtTheNextStart()
{
    QVERIFY(QFile::exists(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/TQCMS")));
    LiveInstall install;
    QVERIFY(install.copied());
    // No simulator: the device stays offline, which the e-map page does not
    // need.
    install.prepare(1, QStringLiteral("admin"), QStringLiteral("none"), {1});

    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(kMap);
    const QString path = install.app(QStringLiteral("site.png"));
    QVERIFY(picture.save(path, "PNG"));
    qint64 mapId = 0;
    {
        TQDataBase db;
        db.ResetPath(TQDataBase::databasePath());
        TQEmap map(QStringLiteral("site"), path);
        map.ZoomRate = 1.0;
        map.Width = 210;
        map.Height = 180;
        QVERIFY(TQEmapTable().addEmap(&map));
        mapId = qint64(map.ID);
        db.ResetPath(install.app(QStringLiteral("elsewhere.db")));
    }

    // The window as the program leaves it: the control panel and the e-map
    // page, current, showing the map.
    ViewStatus panel;
    panel.viewType = 0;
    ViewStatus emap;
    emap.viewType = 8;
    emap.order = 1;
    emap.isCurView = true;
    emap.Emap_status = {EmapViewStatus{int(mapId)}};
    WindowStatus window;
    window.windowGeometry = QRect(0, 0, 1024, 768);
    window.isMainWindow = true;
    window.maxTabIndex = 1;
    window.view_status = {panel, emap};
    QList<WindowStatus> windows{window};
    Widget_Status().saveWidgetsStatus(windows);

    QProcess* client = install.start();
    QVERIFY(client->waitForStarted(10000));
    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    // The canvas beside the tree takes most of a 1024 x 768 window; the map
    // list's thumbnail of the map alone shows about 10000 of these pixels
    // (counted on every other pixel of every other line).
    const int enough = 20000;
    int found = 0;
    QDeadlineTimer deadline(45000);
    while (!deadline.hasExpired() && client->state() == QProcess::Running) {
        found = pixelsOf(screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32), kMap);
        if (found >= enough)
            break;
        QTest::qWait(200);
    }
    QCOMPARE(client->state(), QProcess::Running);
    QVERIFY2(found >= enough, qPrintable(QStringLiteral("%1 map pixels").arg(found)));
    install.stop();
}

QTEST_MAIN(TestEmapRestoreGl)
#include "tst_emap_restore_gl.moc"
