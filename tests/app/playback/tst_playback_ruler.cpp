// The time ruler drawn offscreen: its scale at each zoom level, positions and
// times, the bars of overlapping recordings, the pointers and the clicks that
// ask to continue playback elsewhere.
#include "PlaybackFixtures.h"

#include <RecordSearchEvents.h>
#include <Widget_Playback_TimeCtrl.h>

#include <QDevDataEvent.h>

#include <QtTest>

using namespace playbacktest;

namespace
{
// 880 pixels wide: twelve divisions of 60 pixels from x = 80, so at level 0
// one pixel is two minutes and 10:00 lies at x = 380.
constexpr int kWidth = 880;

struct Ruler {
    Widget_Playback_TimeCtrl w{nullptr, 4};
    explicit Ruler(int rows = 4, int width = kWidth)
    {
        w.setSearchChlNum(rows);
        w.resize(width, rows == 4 ? 130 : 55);
        w.show();
    }
    QImage image() { return w.grab().toImage(); }
    static int rowY(int row) { return 30 + 25 * row + 4; } // near the bar's top
    void click(int x, int pressRow, int releaseRow = -1)
    {
        QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(x, 30 + 25 * pressRow + 12));
        QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(x, 30 + 25 * (releaseRow < 0 ? pressRow : releaseRow) + 12));
    }
};

bool near(QRgb pixel, QRgb want)
{
    return qAbs(qRed(pixel) - qRed(want)) < 40 && qAbs(qGreen(pixel) - qGreen(want)) < 40
           && qAbs(qBlue(pixel) - qBlue(want)) < 40;
}
} // namespace

class tst_playback_ruler : public QObject
{
    Q_OBJECT
private slots:
    void ticks_data();
    void ticks();
    void positionsAndTimes();
    void overlappingBars();
    void lowerPriorityStartsAtTheEdge();
    void repeatedHourOfAClockChange();
    void pointers();
    void clicks_data();
    void clicks();
    void narrowRulerPlacesNothing();
    void rowsByLayout();
    void searchAnswers();
};

void tst_playback_ruler::ticks_data()
{
    // Steps from level 0 ("out" = btnZoomOut, "in" = btnZoomIn, "forward"
    // and "next" the arrows, "xN" repeats), then the labels of the ticks.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("level 0: the whole day") << "" << "00:00" << "00:00";
    QTest::newRow("level 0: arrows change nothing") << "forward next next" << "00:00" << "00:00";
    QTest::newRow("level 1 from 00:00") << "out" << "00:00" << "12:00";
    QTest::newRow("level 1, one step on") << "out forward" << "01:00" << "13:00";
    QTest::newRow("level 1 stops at the end of the day") << "out forward x20" << "12:00" << "00:00";
    QTest::newRow("level 1 stops at the start") << "out next" << "00:00" << "12:00";
    QTest::newRow("level 5") << "out x5" << "00:00" << "01:00";
    QTest::newRow("level 3 at 20:30") << "out x3 forward x82" << "20:30" << "23:30";
    QTest::newRow("in from 3 to 2 at 20:30 pins to 24:00") << "out x3 forward x82 in" << "18:00" << "00:00";
    QTest::newRow("out from 3 to 4 at 20:30 keeps it") << "out x3 forward x82 out" << "20:30" << "22:30";
    QTest::newRow("in from 1 at 13:00 rounds to the hour") << "out forward x13 in" << "00:00" << "00:00";
}

void tst_playback_ruler::ticks()
{
    QFETCH(QString, steps);
    QFETCH(QString, first);
    QFETCH(QString, last);
    Ruler r;
    QString previous;
    for (const QString& s : steps.split(' ', Qt::SkipEmptyParts)) {
        int times = 1;
        QString step = s;
        if (s.startsWith('x')) {
            times = s.mid(1).toInt() - 1;
            step = previous;
        }
        for (int i = 0; i < times; ++i) {
            if (step == "out")
                r.w.btnZoomOut();
            else if (step == "in")
                r.w.btnZoomIn();
            else if (step == "forward")
                r.w.btnForward();
            else
                r.w.btnNext();
        }
        previous = step;
    }
    const QStringList labels = r.w.tickLabels();
    QCOMPARE(labels.size(), 13);
    QCOMPARE(labels.first(), first);
    QCOMPARE(labels.last(), last);
}

void tst_playback_ruler::positionsAndTimes()
{
    RulerScale scale;
    scale.divisionWidth = 60;
    QCOMPARE(scale.xOf(10 * 3600), 380);
    QCOMPARE(scale.xOf(10 * 3600 + 30 * 60), 395);
    int s = -1;
    QVERIFY(scale.secondsAt(395, &s));
    QCOMPARE(s, 10 * 3600 + 30 * 60);
    QVERIFY(!scale.secondsAt(79, &s));
    QVERIFY(!scale.secondsAt(80 + 720, &s));
    // Every pixel of the scale at every level maps to a time that maps back.
    for (int level = 0; level <= 5; ++level) {
        scale.minutesPerDivision = RulerScale::minutesPerDivisionOf(level);
        scale.start = QTime(level == 0 ? 0 : 9, level >= 3 ? 15 : 0);
        for (int x = scale.scaleLeft(); x <= scale.scaleRight(); ++x) {
            QVERIFY(scale.secondsAt(x, &s));
            QCOMPARE(scale.xOf(s), x);
        }
    }
    // Narrower than 172 pixels there is no scale.
    QCOMPARE(RulerScale::divisionWidthFor(172), 1);
    QCOMPARE(RulerScale::divisionWidthFor(171), 0);
}

void tst_playback_ruler::overlappingBars()
{
    Ruler r;
    // Row 0: 10:00-11:00 red, then 10:30-12:00 blue of the same priority:
    // the blue bar begins where the red one ended.
    r.w.AddWndRecTime(0, rec("10:00:00-11:00:00", 1, 0, 0xffff0000));
    r.w.AddWndRecTime(0, rec("10:30:00-12:00:00", 1, 0, 0xff0000ff));
    // Row 1: 10:00-12:00 red, then 10:30-11:00 blue, which ends before the
    // latest end and is not drawn.
    r.w.AddWndRecTime(1, rec("10:00:00-12:00:00", 1, 0, 0xffff0000));
    r.w.AddWndRecTime(1, rec("10:30:00-11:00:00", 1, 0, 0xff0000ff));
    const QImage img = r.image();
    const int y0 = Ruler::rowY(0), y1 = Ruler::rowY(1);
    QVERIFY(near(img.pixel(382, y0), 0xff0000));
    QVERIFY(near(img.pixel(405, y0), 0xff0000)); // 10:50, not painted over
    QVERIFY(near(img.pixel(420, y0), 0x0000ff)); // 11:20
    QVERIFY(near(img.pixel(438, y0), 0x0000ff));
    QVERIFY(near(img.pixel(445, y0), 0x1f1d1e)); // after 12:00: the rows colour
    QVERIFY(near(img.pixel(378, y0), 0x1f1d1e));
    QVERIFY(near(img.pixel(400, y1), 0xff0000));
    QVERIFY(near(img.pixel(430, y1), 0xff0000));
}

void tst_playback_ruler::lowerPriorityStartsAtTheEdge()
{
    Ruler r;
    // An alarm recording of 30 s has no width of its own at two minutes a
    // pixel and is drawn one pixel wide at 10:00; the plain recording that
    // follows at once must not paint over it.
    r.w.AddWndRecTime(0, rec("10:00:00-10:00:30", 2, 0, 0xffff0000));
    r.w.AddWndRecTime(0, rec("10:00:30-10:30:00", 1, 0, 0xff0000ff));
    // The same pair with the plain recording first: the alarm wins its pixel.
    r.w.AddWndRecTime(1, rec("10:00:00-10:00:30", 1, 0, 0xff0000ff));
    r.w.AddWndRecTime(1, rec("10:00:30-10:30:00", 2, 0, 0xffff0000));
    const QImage img = r.image();
    QVERIFY(near(img.pixel(380, Ruler::rowY(0)), 0xff0000));
    QVERIFY(near(img.pixel(385, Ruler::rowY(0)), 0x0000ff));
    QVERIFY(near(img.pixel(380, Ruler::rowY(1)), 0xff0000));
}

// The clock is set back at 03:00 to 02:00: the device marks readings of
// the hour it runs twice with the pass. A recording of the second pass
// starts after one that ended late in the first pass, though its clock
// reading is earlier, and it is drawn where it plays.
void tst_playback_ruler::repeatedHourOfAClockChange()
{
    Ruler r;
    auto marked = [](const QString& span, int startPass, int endPass, uint32_t colour) {
        _recfile_info_t info = rec(span, 1, 0, colour);
        info.record.start.reserved = uint8_t(startPass);
        info.record.end.reserved = uint8_t(endPass);
        return info;
    };
    // Row 0: 01:00-02:50 (first pass) red, 02:10-02:40 (second pass) blue.
    r.w.AddWndRecTime(0, marked("01:00:00-02:50:00", 0, 1, 0xffff0000));
    r.w.AddWndRecTime(0, marked("02:10:00-02:40:00", 2, 2, 0xff0000ff));
    // Row 1: a first-pass recording after one that ended in the first pass
    // at a later reading is still not drawn.
    r.w.AddWndRecTime(1, marked("01:00:00-02:50:00", 0, 1, 0xffff0000));
    r.w.AddWndRecTime(1, marked("02:10:00-02:40:00", 1, 1, 0xff0000ff));
    // Row 2: from the second pass on past the change.
    r.w.AddWndRecTime(2, marked("01:00:00-02:50:00", 0, 1, 0xffff0000));
    r.w.AddWndRecTime(2, marked("02:10:00-04:00:00", 2, 0, 0xff0000ff));
    const QImage img = r.image();
    // At level 0 one pixel is two minutes from x = 80.
    auto x = [](int h, int m) { return 80 + (h * 60 + m) / 2; };
    QVERIFY(near(img.pixel(x(1, 30), Ruler::rowY(0)), 0xff0000));
    QVERIFY(near(img.pixel(x(2, 20), Ruler::rowY(0)), 0x0000ff));
    QVERIFY(near(img.pixel(x(2, 20), Ruler::rowY(1)), 0xff0000));
    QVERIFY(near(img.pixel(x(2, 20), Ruler::rowY(2)), 0x0000ff));
    QVERIFY(near(img.pixel(x(3, 30), Ruler::rowY(2)), 0x0000ff));
}

void tst_playback_ruler::pointers()
{
    Ruler r;
    const int mid = 30 + 12; // the middle of row 0
    auto white = [&](int x, int y) { return near(r.image().pixel(x, y), 0xffffff); };
    r.w.ShowPointer(0, true, false);
    r.w.SetPointerPos(0, 10, 0, 0, false);
    QVERIFY(white(380, mid));
    r.w.SetPointerPos(0, 11, 0, 0, false);
    QVERIFY(!white(380, mid));
    QVERIFY(white(410, mid));
    r.w.ShowPointer(0, false, false);
    QVERIFY(!white(410, mid));
    // Out of range windows are ignored, not a crash.
    r.w.SetPointerPos(4, 1, 0, 0, false);
    r.w.SetPointerPos(-1, 1, 0, 0, true);
    r.w.ShowPointer(9, true, false);
    // The group pointer runs through every row.
    r.w.ShowPointer(0, true, true);
    r.w.SetPointerPos(0, 12, 0, 0, true);
    QVERIFY(white(440, mid));
    QVERIFY(white(440, 30 + 25 * 3 + 12));
    // A pointer time outside the view (level 1 shows 00:00-12:00) draws none.
    r.w.btnZoomOut();
    r.w.SetPointerPos(0, 13, 0, 0, true);
    const QImage img = r.image();
    for (int x = 81; x < 800; ++x)
        QVERIFY2(!near(img.pixel(x, 30 + 25 * 3 + 12), 0xffffff), qPrintable(QString::number(x)));
}

void tst_playback_ruler::clicks_data()
{
    QTest::addColumn<int>("rows");     // 4 or one row
    QTest::addColumn<int>("selected"); // the page's selected window
    QTest::addColumn<bool>("group");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("pressRow");
    QTest::addColumn<int>("releaseRow");
    QTest::addColumn<int>("window"); // -2: nothing emitted
    QTest::addColumn<QString>("time");
    // Windows 0 and 2 hold 10:00-11:00; window 1 holds 10:00-12:00.
    QTest::newRow("one row: the selected window") << 1 << 1 << false << 425 << 0 << 0 << 1 << "11:30:00";
    QTest::newRow("one row, none selected") << 1 << -1 << false << 395 << 0 << 0 << -2 << "";
    QTest::newRow("four rows: the row clicked") << 4 << 0 << false << 395 << 2 << 2 << 2 << "10:30:00";
    QTest::newRow("released in another row") << 4 << 0 << false << 395 << 0 << 1 << -2 << "";
    QTest::newRow("after the last end") << 4 << 0 << false << 425 << 0 << 0 << -2 << "";
    QTest::newRow("a window without recordings") << 4 << 0 << false << 395 << 3 << 3 << -2 << "";
    QTest::newRow("group: any row") << 4 << 0 << true << 425 << 3 << 3 << -1 << "11:30:00";
    QTest::newRow("group: after every end") << 4 << 0 << true << 441 << 0 << 0 << -2 << "";
    QTest::newRow("left of the scale") << 4 << 0 << false << 60 << 0 << 0 << -2 << "";
}

void tst_playback_ruler::clicks()
{
    QFETCH(int, rows);
    QFETCH(int, selected);
    QFETCH(bool, group);
    QFETCH(int, x);
    QFETCH(int, pressRow);
    QFETCH(int, releaseRow);
    QFETCH(int, window);
    QFETCH(QString, time);
    Ruler r(rows);
    r.w.AddWndRecTime(0, rec("10:00:00-11:00:00"));
    r.w.AddWndRecTime(1, rec("10:00:00-12:00:00"));
    r.w.AddWndRecTime(2, rec("10:00:00-11:00:00"));
    r.w.setCurSelWnd(selected);
    if (group)
        r.w.ShowPointer(0, true, true);
    QSignalSpy spy(&r.w, &Widget_Playback_TimeCtrl::SendChangePos);
    r.click(x, pressRow, releaseRow);
    if (window == -2) {
        QCOMPARE(spy.count(), 0);
        return;
    }
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].toTime(), QTime::fromString(time, "hh:mm:ss"));
    QCOMPARE(spy[0][1].toInt(), window);
}

void tst_playback_ruler::narrowRulerPlacesNothing()
{
    Ruler r(4, 171);
    r.w.AddWndRecTime(0, rec("00:00:00-23:00:00", 1, 0, 0xffff0000));
    r.w.ShowPointer(0, true, false);
    r.w.SetPointerPos(0, 0, 0, 0, false);
    const QImage img = r.image();
    for (int x = 81; x < 170; ++x)
        QVERIFY(near(img.pixel(x, Ruler::rowY(0)), 0x1f1d1e));
    QSignalSpy spy(&r.w, &Widget_Playback_TimeCtrl::SendChangePos);
    r.click(100, 0);
    QCOMPARE(spy.count(), 0);
    r.w.btnZoomOut();
    r.w.btnForward();
    QCOMPARE(r.w.tickLabels().first(), QString("00:00"));
}

void tst_playback_ruler::rowsByLayout()
{
    Widget_Playback_TimeCtrl w(nullptr, 16);
    for (int n : {1, 9, 16}) {
        w.setSearchChlNum(n);
        QCOMPARE(w.height(), 55);
    }
    w.setSearchChlNum(4);
    QCOMPARE(w.height(), 130);
    // Indexes outside the windows are refused, not followed.
    QVERIFY(!w.getAllRecFiles(16));
    QVERIFY(!w.getAllRecFiles(-1));
    QCOMPARE(w.GetWndRecFileNum(16), 0);
    w.AddWndRecTime(16, rec("10:00:00-11:00:00"));
    w.ClearWndRecFile(-1);
    QVERIFY(w.getAllRecFiles(15));
}

void tst_playback_ruler::searchAnswers()
{
    Widget_Playback_TimeCtrl ruler(nullptr, 4);
    QList<QDate> marked;
    RecordSearchEvents events(&ruler, [&](const QDate& d) { marked << d; });
    const RecordDetailRsp item = playbacktest::item(at("10:00:00"), at("11:00:00"), 2, 5000);
    auto detail = [&](uint32_t length) {
        QDevDataEvent e(1003, &item, length, &events);
        QVERIFY(events.handle(&e));
    };
    auto outline = [&](std::initializer_list<uint8_t> bytes) {
        const QByteArray b(reinterpret_cast<const char*>(std::data(bytes)), int(bytes.size()));
        QDevDataEvent e(1004, b.constData(), uint32_t(b.size()), &events);
        QVERIFY(events.handle(&e));
    };
    // Outside a search nothing counts.
    detail(sizeof item);
    outline({12, 0, 0, 0, 0xEA, 0x07, 3, 4});
    QCOMPARE(ruler.GetWndRecFileNum(0), 0);
    QVERIFY(marked.isEmpty());
    // A day search for window 2: the item lands in row 2 with its colour.
    events.begin(2);
    detail(sizeof item);
    detail(20); // short: dropped
    events.end();
    QCOMPARE(ruler.GetWndRecFileNum(2), 1);
    QCOMPARE(ruler.getAllRecFiles(2)->first().colour, 0xffff0000u);
    QCOMPARE(ruler.getAllRecFiles(2)->first().record.length, 5000u);
    // A target the ruler has no row for takes nothing.
    events.begin(4);
    detail(sizeof item);
    events.begin(-1);
    detail(sizeof item);
    // A month search marks valid days only.
    outline({12, 0, 0, 0, 0xEA, 0x07, 3, 4});
    outline({12, 0, 0, 0, 0xEA, 0x07, 2, 30});
    outline({12, 0, 0, 0, 0xEA, 0x07});
    events.end();
    QCOMPARE(ruler.GetWndRecFileNum(2), 1);
    QCOMPARE(marked, QList<QDate>{QDate(2026, 3, 4)});
    // Other events are not search answers.
    QEvent other(QEvent::User);
    QVERIFY(!events.handle(&other));
}

QTEST_MAIN(tst_playback_ruler)
#include "tst_playback_ruler.moc"
