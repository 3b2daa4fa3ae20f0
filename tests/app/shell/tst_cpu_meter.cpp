// The clock and CPU meter: the load from two readings of the counters, the
// meter over /proc/stat-like files of the test's own, the load bar's
// pixels, the clock text and the user tool tip.
#include <AppStartup.h>
#include <CXmlLanguage.h>
#include <CpuLoad.h>
#include <GlobalArg.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TqCpuToolTip.h>
#include <Widget_Cpu.h>
#include <Widget_TabBar.h>
#include <Widget_TabWidget.h>
#include <Window_Base.h>
#include <myProgressBar1.h>

#include <QEnterEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

CpuTicks ticks(uint32_t user, uint32_t nice, uint32_t system, uint32_t idle)
{
    CpuTicks t;
    t.user = user;
    t.nice = nice;
    t.system = system;
    t.idle = idle;
    return t;
}

// A /proc/stat text whose first cpu line holds these counters (irq, softirq
// and iowait zero unless given).
QByteArray statText(quint64 user, quint64 nice, quint64 system, quint64 idle, quint64 iowait = 0, quint64 irq = 0,
                    quint64 softirq = 0)
{
    // The cpu0 entry has other counters, so a parser that took it for the total would be noticed.
    return QStringLiteral("cpu  %1 %2 %3 %4 %5 %6 %7 0 0 0\ncpu0 1 1 1 1 0 0 0 0 0 0\nintr 5\n")
        .arg(user).arg(nice).arg(system).arg(idle).arg(iowait).arg(irq).arg(softirq).toLatin1();
}

// Renders the bar without showing it. The image starts out white, so a black pixel can only come
// from the bar's own painting.
QImage paintBar(int width, double value)
{
    myProgressBar1 bar;
    bar.resize(width, 12);
    bar.setValue(value);
    QImage image(bar.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    bar.render(&image);
    return image;
}

} // namespace

// The arithmetic and the parser are tested as tables; the widget tests then feed the meter through
// a stat file in m_dir, writing one reading before the meter is made and another before
// cpuUpDate().
class TestCpuMeter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void loadBetweenReadings_data();
    void loadBetweenReadings();
    void statLines_data();
    void statLines();
    void meterFollowsTheCounters();
    void meterDrawsTheLoad_data();
    void meterDrawsTheLoad();
    void gridLines_data();
    void gridLines();
    void colours_data();
    void colours();
    void clockAndToolTip();
    void secondaryWindowsHideTheMeter();

private:
    void writeStat(const QByteArray& text);

    QTemporaryDir m_dir;
};

void TestCpuMeter::initTestCase()
{
    qputenv("HOME", m_dir.path().toUtf8());
    *GlobalArg::settingConfigPath() = m_dir.filePath("tqcms.ini");
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/Language/ENU.xml");
    // Set before any meter exists, because a meter takes its first reading when it is constructed.
    CpuLoad::setStatFile(m_dir.filePath("stat"));
}

void TestCpuMeter::cleanup()
{
    // The settings are shared by the whole process, so the edition chosen by colours() is undone
    // even when that test fails.
    Model_ServiceLocator::getSettings()->bool_support_company_PELMA = false;
}

void TestCpuMeter::writeStat(const QByteArray& text)
{
    QFile file(m_dir.filePath("stat"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is closed on return, so the next reading finds the text complete.
    file.write(text);
}

void TestCpuMeter::loadBetweenReadings_data()
{
    QTest::addColumn<CpuTicks>("previous");
    QTest::addColumn<CpuTicks>("present");
    QTest::addColumn<int>("load");

    // 25 + 5 + 10 + 60 = 100 ticks passed, 40 of them not idle.
    QTest::newRow("25 user 5 nice 10 system 60 idle") << ticks(1000, 200, 300, 5000) << ticks(1025, 205, 310, 5060) << 40;
    QTest::newRow("all idle") << ticks(10, 10, 10, 10) << ticks(10, 10, 10, 110) << 0;
    QTest::newRow("all busy") << ticks(10, 10, 10, 10) << ticks(60, 10, 60, 10) << 100;
    // Shares truncated to two decimals, then rounded: 1/3 + 1/3 = 66.66.
    QTest::newRow("thirds") << ticks(0, 0, 0, 0) << ticks(1, 0, 1, 1) << 67;
    // With no tick passed there is no total to divide by; -1 reports that there is no load to
    // show.
    QTest::newRow("no tick passed") << ticks(7, 7, 7, 7) << ticks(7, 7, 7, 7) << -1;
    // Counters kept in 32 bits: the ticks that passed across the wrap count.
    QTest::newRow("user wraps") << ticks(0xFFFFFFF0u, 0, 0, 100) << ticks(0x00000010u, 0, 0, 196) << 25;
    // Neither counter wraps by itself, but their sum goes from 0xFFFFFFF0 to 0x20, a step of 48;
    // idle also advances by 48.
    QTest::newRow("user plus nice wraps") << ticks(0xFFFFFF00u, 0xF0, 0, 0) << ticks(0xFFFFFF00u, 0x120, 0, 0x30)
                                          << 50;
    // From 0xFFFFFFFF to 9 is 10 ticks, the same as user's 10.
    QTest::newRow("idle wraps") << ticks(0, 0, 0, 0xFFFFFFFFu) << ticks(10, 0, 0, 9) << 50;
}

void TestCpuMeter::loadBetweenReadings()
{
    QFETCH(CpuTicks, previous);
    QFETCH(CpuTicks, present);
    QFETCH(int, load);
    QCOMPARE(CpuLoad::between(previous, present), load);
}

void TestCpuMeter::statLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<CpuTicks>("expected");

    // System becomes 30 + 6 + 7 = 43 and idle 400 + 5 = 405.
    QTest::newRow("irq and softirq are system, iowait is idle")
        << statText(100, 20, 30, 400, 5, 6, 7) << true << ticks(100, 20, 43, 405);
    QTest::newRow("counters beyond 32 bits are truncated")
        << statText(0x100000005ull, 1, 2, 3) << true << ticks(5, 1, 2, 3);
    QTest::newRow("only per-processor lines") << QByteArray("cpu0 1 2 3 4\n") << false << CpuTicks();
    QTest::newRow("garbage") << QByteArray("cpu  a b c d\n") << false << CpuTicks();
    QTest::newRow("empty") << QByteArray() << false << CpuTicks();
}

void TestCpuMeter::statLines()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(CpuTicks, expected);
    CpuTicks read;
    QCOMPARE(CpuLoad::parseProcStat(text, read), ok);
    // After a failed parse the contents of read are not looked at.
    if (!ok)
        return;
    QCOMPARE(read.user, expected.user);
    QCOMPARE(read.nice, expected.nice);
    QCOMPARE(read.system, expected.system);
    QCOMPARE(read.idle, expected.idle);
}

void TestCpuMeter::meterFollowsTheCounters()
{
    // The baseline, which the meter reads in its constructor; it has to be on disk before the
    // meter is made.
    writeStat(statText(1000, 200, 300, 5000));
    Widget_Cpu meter;
    writeStat(statText(1025, 205, 310, 5060));
    // Called directly, so the test does not wait for the meter's own timing.
    meter.cpuUpDate();
    QCOMPARE(meter.loadBar()->value(), 40.0);
    QCOMPARE(meter.lastLoad(), 40);

    // A second in which no tick passed changes nothing.
    meter.cpuUpDate();
    QCOMPARE(meter.loadBar()->value(), 40.0);

    // A file that cannot be read changes nothing, and the next good reading
    // is compared with the last good one.
    QFile::remove(m_dir.filePath("stat"));
    meter.cpuUpDate();
    QCOMPARE(meter.loadBar()->value(), 40.0);
    // Against the last good reading only system has moved, from 310 to 410: 100 busy ticks and no
    // idle one.
    writeStat(statText(1025, 205, 410, 5060));
    meter.cpuUpDate();
    QCOMPARE(meter.loadBar()->value(), 100.0);
}

void TestCpuMeter::meterDrawsTheLoad_data()
{
    QTest::addColumn<quint64>("busy");
    QTest::addColumn<int>("load");
    QTest::newRow("idle: 0 %") << quint64(0) << 0;
    QTest::newRow("half: 50 %") << quint64(50) << 50;
    QTest::newRow("full: 100 %") << quint64(100) << 100;
}

// The meter as the tab row shows it, with the program's style sheet: the bar
// lies inside the meter beside its caption, and its red part is the load's
// share of its width.
void TestCpuMeter::meterDrawsTheLoad()
{
    QFETCH(quint64, busy);
    QFETCH(int, load);
    qApp->setStyleSheet(AppStartup::styleSheet());
    writeStat(statText(1000, 0, 0, 1000));
    Widget_Cpu meter;
    // 100 ticks pass in every row. For busy = 50 both user and idle go from 1000 to 1050, which is
    // 50 %.
    writeStat(statText(1000 + busy, 0, 0, 1000 + 100 - busy));
    meter.cpuUpDate();
    QCOMPARE(meter.lastLoad(), load);
    meter.show();
    // Geometry is final only once the window is shown, so the bar is measured after this.
    QVERIFY(QTest::qWaitForWindowExposed(&meter));

    const QImage shot = meter.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect bar = meter.loadBar()->geometry();
    // On a smaller bar the tolerance below would be too coarse to tell the loads apart.
    QVERIFY2(bar.width() >= 20 && bar.height() >= 6, qPrintable(QString("bar %1 x %2").arg(bar.width()).arg(bar.height())));
    QVERIFY(meter.rect().contains(bar));
    auto* caption = meter.findChild<QLabel*>("Cpu_label");
    QVERIFY(caption && !caption->geometry().intersects(bar));
    QVERIFY(!meter.timeLabel()->geometry().intersects(bar));

    const int y = bar.center().y();
    int red = 0;
    int green = 0;
    for (int x = bar.left(); x <= bar.right(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        red += c == QColor(248, 8, 9);
        green += c == QColor(134, 183, 66);
    }
    // Grid lines take a column of either part here and there.
    const int lines = bar.width() / qMax(1, bar.width() / 10);
    QVERIFY2(qAbs(red - bar.width() * load / 100) <= lines, qPrintable(QString("red %1 of %2").arg(red).arg(bar.width())));
    QVERIFY2(qAbs(green - bar.width() * (100 - load) / 100) <= lines,
             qPrintable(QString("green %1 of %2").arg(green).arg(bar.width())));
    qApp->setStyleSheet(QString());
}

void TestCpuMeter::gridLines_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("blackColumns");

    // 55 / 10 gives 5. Column 0 has no line, and 55 would lie outside the columns 0 to 54.
    QTest::newRow("55 wide: every 5") << 55 << QList<int>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50};
    QTest::newRow("100 wide: every 10") << 100 << QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90};
    // 9 / 10 gives 0, a spacing that cannot be drawn.
    QTest::newRow("9 wide: no room for a grid") << 9 << QList<int>{};
}

void TestCpuMeter::gridLines()
{
    QFETCH(int, width);
    QFETCH(QList<int>, blackColumns);
    // At value 0 the bar has no red part, so black is compared against one plain colour.
    const QImage image = paintBar(width, 0);
    const int y = image.height() / 2;
    for (int x = 0; x < width; ++x) {
        const bool black = image.pixelColor(x, y) == QColor(Qt::black);
        // Fails for a missing line as well as for one too many.
        QVERIFY2(black == blackColumns.contains(x), qPrintable(QString("column %1").arg(x)));
    }
}

void TestCpuMeter::colours_data()
{
    QTest::addColumn<bool>("pelma");
    QTest::addColumn<QColor>("free");
    QTest::newRow("PELMA") << true << QColor(255, 153, 0);
    QTest::newRow("other editions") << false << QColor(134, 183, 66);
}

void TestCpuMeter::colours()
{
    QFETCH(bool, pelma);
    QFETCH(QColor, free);
    Model_ServiceLocator::getSettings()->bool_support_company_PELMA = pelma;
    const QImage image = paintBar(100, 50);
    // At 50 the colours meet in the middle, so columns 25 and 75 lie well inside either part, and
    // neither is a multiple of 10, where a grid line would be.
    QCOMPARE(image.pixelColor(25, 6), QColor(248, 8, 9));
    QCOMPARE(image.pixelColor(75, 6), free);
}

void TestCpuMeter::clockAndToolTip()
{
    Widget_Cpu meter;
    // The texts are there right after construction, before any update; the time ends in a blank.
    QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d $").match(meter.timeLabel()->text()).hasMatch());
    QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d$").match(meter.dateLabel()->text()).hasMatch());
    QCOMPARE(meter.size(), QSize(180, 38));

    meter.move(300, 200);
    meter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&meter));
    // Sent by hand, so the test does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(305, 205));
    QCoreApplication::sendEvent(&meter, &enter);
    TqCpuToolTip* tip = meter.toolTip();
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->width(), 220);
    // Asked of the meter instead of taken from move(), since a window manager may place the window
    // elsewhere.
    const QPoint topLeft = meter.mapToGlobal(QPoint(0, 0));
    // Five pixels to the left and directly below: a meter at 300, 200 with a height of 38 puts the
    // tip at 295, 238.
    QCOMPARE(tip->pos(), QPoint(topLeft.x() - 5, topLeft.y() + meter.height()));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&meter, &leave);
    QVERIFY(!tip->isVisible());
}

void TestCpuMeter::secondaryWindowsHideTheMeter()
{
    Window_Base main;
    auto* meter = qobject_cast<Widget_Cpu*>(main.tabWidget()->tabRow()->cornerWidget());
    QVERIFY(meter);
    Window_Base secondary;
    secondary.setSubWindowFlag();
    // Neither window is shown, so isVisible() would be false for both meters; isHidden() tells the
    // one that was hidden itself from the one merely waiting for its window.
    QVERIFY(secondary.tabWidget()->tabRow()->cornerWidget()->isHidden());
    QVERIFY(!meter->isHidden());
}

QTEST_MAIN(TestCpuMeter)
#include "tst_cpu_meter.moc"
