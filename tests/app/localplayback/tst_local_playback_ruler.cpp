// The local playback ruler and its record-time bars: positions and times on
// the scale (before the begin time too), the marks, the automatic scale from
// the files found, zoom, steps and drags about midnight, files that cross
// midnight or last less than a pixel, and seeking from a bar.
#include "LocalPlaybackFixture.h"

#include <LocalRecTimeLabel.h>
#include <LocalTimeRuler_label.h>
#include <LocalTimeScale.h>
#include <widget_Localplayback_AllBars.h>
#include <widget_Localplayback_timectrl.h>

#include <QMouseEvent>
#include <QSignalSpy>

using namespace treefix;

namespace {

void mouse(QWidget* w, QEvent::Type type, int x, Qt::MouseButtons buttons = Qt::LeftButton)
{
    const QPointF at(x, 10);
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

LocalTimeScale scaleOf(const QTime& begin, int step, int pixels, int left)
{
    LocalTimeScale s;
    s.begin = begin;
    s.step = step;
    s.pixelsPerDivision = pixels;
    s.leftOffset = left;
    return s;
}

} // namespace

class TstLocalPlaybackRuler : public QObject, public LocalPlaybackFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        storageTestHome();
        QVERIFY(loadEnglishTexts());
    }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void positionsAndTimes_data();
    void positionsAndTimes();
    void marks_data();
    void marks();
    void automaticScale_data();
    void automaticScale();
    void zoomKeepsTheCentre();
    void dragStopsAtMidnight();
    void searchFitsTheRuler();
    void filesOnABar();
    void touchingFilesPaintAsOneSpan();
    void seekingFromABar();
    void pointersInStep();
};

void TstLocalPlaybackRuler::positionsAndTimes_data()
{
    QTest::addColumn<QTime>("begin");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("x");
    QTest::addColumn<QTime>("back"); // the time at x
    // Left offset 18, as the ruler has it.
    QTest::newRow("2 h: one division") << QTime(0, 0) << 7200 << 50 << QTime(2, 0) << 68 << QTime(2, 0);
    QTest::newRow("2 h: half a division") << QTime(0, 0) << 7200 << 50 << QTime(1, 0) << 43 << QTime(1, 0);
    QTest::newRow("1 h: before the begin") << QTime(12, 0) << 3600 << 40 << QTime(11, 30) << -2 << QTime(11, 30);
    QTest::newRow("1 h: whole divisions before") << QTime(12, 0) << 3600 << 40 << QTime(10, 0) << -62
                                                 << QTime(10, 0);
    QTest::newRow("10 min: a minute in 7-pixel divisions")
        << QTime(10, 0) << 600 << 7 << QTime(10, 1) << 19 << QTime(10, 1, 26);
    QTest::newRow("5 min: six divisions") << QTime(23, 0) << 300 << 30 << QTime(23, 30) << 198 << QTime(23, 30);
    QTest::newRow("5 min: the time past midnight wraps")
        << QTime(23, 55) << 300 << 30 << QTime(23, 59, 59) << 18 + 30 * 0 + 30 << QTime(0, 0);
}

void TstLocalPlaybackRuler::positionsAndTimes()
{
    QFETCH(QTime, begin);
    QFETCH(int, step);
    QFETCH(int, pixels);
    QFETCH(QTime, time);
    QFETCH(int, x);
    QFETCH(QTime, back);
    const LocalTimeScale s = scaleOf(begin, step, pixels, 18);
    QCOMPARE(s.posOf(time), x);
    QCOMPARE(s.timeAt(x), back);
}

void TstLocalPlaybackRuler::marks_data()
{
    QTest::addColumn<QTime>("begin");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("firstX");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("begin on a mark: 14") << QTime(0, 0) << 7200 << 14 << 18 << "00:00" << "02:00";
    QTest::newRow("begin between marks: 13") << QTime(1, 0) << 7200 << 13 << 43 << "02:00" << "02:00";
    QTest::newRow("5 min from 23:58") << QTime(23, 58) << 300 << 13 << 18 + 20 << "00:00" << "01:00";
}

void TstLocalPlaybackRuler::marks()
{
    QFETCH(QTime, begin);
    QFETCH(int, step);
    QFETCH(int, count);
    QFETCH(int, firstX);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const QVector<LocalTimeScale::Mark> marks = scaleOf(begin, step, 50, 18).marks();
    QCOMPARE(marks.size(), count);
    QCOMPARE(marks.first().x, firstX);
    QCOMPARE(marks.first().text, first);
    QCOMPARE(marks.last().text, last);
    QCOMPARE(marks.at(1).x - marks.at(0).x, 50);
    // Without room for a scale there is nothing to mark or to find.
    LocalTimeScale narrow = scaleOf(begin, step, LocalTimeScale::divisionWidthFor(47, 18), 18);
    QCOMPARE(narrow.pixelsPerDivision, 0);
    QVERIFY(narrow.marks().isEmpty());
    QVERIFY(!narrow.timeAt(30).isValid());
}

void TstLocalPlaybackRuler::automaticScale_data()
{
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QTime>("end");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("level");
    QTest::newRow("no files") << QTime(23, 59, 59) << QTime(0, 0) << 300 << 5;
    QTest::newRow("09:59 to 10:01 is one hour") << QTime(9, 59) << QTime(10, 1) << 300 << 5;
    QTest::newRow("two hours") << QTime(8, 0) << QTime(10, 59) << 600 << 4;
    QTest::newRow("four hours") << QTime(8, 0) << QTime(12, 0) << 900 << 3;
    QTest::newRow("six hours") << QTime(8, 0) << QTime(14, 0) << 1800 << 2;
    QTest::newRow("eight hours") << QTime(8, 0) << QTime(16, 0) << 3600 << 1;
    QTest::newRow("the whole day") << QTime(0, 0) << QTime(23, 59) << 7200 << 0;
}

void TstLocalPlaybackRuler::automaticScale()
{
    QFETCH(QTime, start);
    QFETCH(QTime, end);
    QFETCH(int, step);
    QFETCH(int, level);
    LocalTimeRuler_label ruler;
    QSignalSpy zoom(&ruler, &LocalTimeRuler_label::ZoomChangeSignal);
    ruler.caulateTimeScale(start, end);
    QCOMPARE(ruler.scale().step, step);
    QCOMPARE(ruler.scale().begin, start);
    QCOMPARE(ruler.zoomLevel(), level);
    QCOMPARE(zoom.size(), 1);
    QCOMPARE(zoom.first().at(0).toInt(), step);
    QCOMPARE(zoom.first().at(1).value<QTime>(), start);
}

void TstLocalPlaybackRuler::zoomKeepsTheCentre()
{
    LocalTimeRuler_label ruler;
    ruler.caulateTimeScale(QTime(0, 0), QTime(23, 0)); // 2 h, centre 12:00
    QSignalSpy zoom(&ruler, &LocalTimeRuler_label::ZoomChangeSignal);
    ruler.zoomin(); // the coarsest already
    QCOMPARE(zoom.size(), 0);
    ruler.zoomout();
    QCOMPARE(ruler.scale().step, 3600);
    QCOMPARE(ruler.scale().begin, QTime(6, 0));
    QCOMPARE(ruler.centreTime(), QTime(12, 0));
    for (int i = 0; i < 6; ++i)
        ruler.zoomout();
    QCOMPARE(ruler.zoomLevel(), 5);
    QCOMPARE(ruler.centreTime(), QTime(12, 0));
    QCOMPARE(zoom.size(), 5); // the last two presses at the finest change nothing
    // A step wraps round midnight.
    ruler.caulateTimeScale(QTime(0, 2), QTime(0, 30));
    ruler.forward();
    QCOMPARE(ruler.scale().begin, QTime(23, 57));
    ruler.back();
    QCOMPARE(ruler.scale().begin, QTime(0, 2));
}

void TstLocalPlaybackRuler::dragStopsAtMidnight()
{
    LocalTimeRuler_label ruler;
    ruler.resize(2 * 18 + 12 * 50, 30); // 50 pixels a division
    ruler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ruler));
    QCOMPARE(ruler.scale().pixelsPerDivision, 50);
    ruler.caulateTimeScale(QTime(0, 10), QTime(11, 0)); // 2 h a division
    // Right by 10 pixels is 24 minutes earlier: the ruler stops at 00:00.
    mouse(&ruler, QEvent::MouseButtonPress, 100);
    mouse(&ruler, QEvent::MouseMove, 110);
    QCOMPARE(ruler.scale().begin, QTime(0, 0));
    mouse(&ruler, QEvent::MouseButtonRelease, 110);
    // Left past midnight shows the early hours again.
    ruler.caulateTimeScale(QTime(23, 59, 30), QTime(23, 59, 50)); // 5 min a division
    mouse(&ruler, QEvent::MouseButtonPress, 200);
    mouse(&ruler, QEvent::MouseMove, 190);
    QCOMPARE(ruler.scale().begin, QTime(0, 0, 30));
    mouse(&ruler, QEvent::MouseButtonRelease, 190);
    // A move without the button only shows the time under the pointer.
    mouse(&ruler, QEvent::MouseMove, 68, Qt::NoButton);
    QCOMPARE(ruler.scale().begin, QTime(0, 0, 30));
    QCOMPARE(ruler.mouseTime(), QTime(0, 5, 30));
}

void TstLocalPlaybackRuler::searchFitsTheRuler()
{
    tick(m_door);
    tick(m_cam1);
    m_page->searchRecFilesByDay();
    // Cam 1 from 08:00, the door to 11:10: three whole hours.
    const LocalTimeRuler_label* ruler = m_page->ruler()->ruler();
    QCOMPARE(ruler->scale().begin, QTime(8, 0));
    QCOMPARE(ruler->scale().step, 600);
    // The bars follow the ruler's scale.
    const LocalRecTimeLabel* bar = m_page->ruler()->bars()->bar(0)->label();
    QCOMPARE(bar->scale().begin, QTime(8, 0));
    QCOMPARE(bar->scale().step, 600);
    // A day without files: the empty range.
    m_page->calendar()->setSelectDate(QDate(2024, 5, 7));
    tick(m_door);
    m_page->searchRecFilesByDay();
    QCOMPARE(ruler->scale().begin, QTime(23, 59, 59));
    QCOMPARE(ruler->scale().step, 300);
}

void TstLocalPlaybackRuler::filesOnABar()
{
    // Cam 2: a file crossing midnight by 40 s, one by 90 s, and a file of a
    // second.
    addFile("late.rf", m_nvr, m_cam2, "20240505 23:10:00", 50 * 60 + 40);
    addFile("later.rf", m_gate, m_door, "20240505 23:00:00", 3600 + 90);
    addFile("blink.rf", m_nvr, m_cam2, "20240505 06:00:00", 1);
    tick(m_cam2);
    tick(m_door);
    m_page->searchRecFilesByDay();
    LocalRecTimeLabel* bar = m_page->ruler()->bars()->bar(0)->label();
    QCOMPARE(bar->GetWndRecFileNum(), 3);
    bar->resize(3 + 12 * 50 + 10, 25);
    m_page->ruler()->bars()->zoomChangeRes(7200, QTime(0, 0));
    m_page->ruler()->bars()->rulerWidthChange(50);
    QVector<QRect> spans = bar->spans();
    std::sort(spans.begin(), spans.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    QCOMPARE(spans.size(), 3);
    // A second still shows as a 2-pixel mark.
    QCOMPARE(spans.at(0).left(), bar->scale().posOf(QTime(6, 0)));
    QCOMPARE(spans.at(0).width(), 2);
    // Cam 2's own file of 10:00.
    QCOMPARE(spans.at(1).left(), bar->scale().posOf(QTime(10, 0)));
    // 23:10 to 00:00:40 is drawn to the end of the day; the door's 23:00
    // to 00:01:30 ends before it starts and draws nothing.
    QCOMPARE(spans.at(2).left(), bar->scale().posOf(QTime(23, 10)));
    QCOMPARE(spans.at(2).right(), bar->scale().posOf(QTime(23, 59, 59)) - 1);
    LocalRecTimeLabel* door = m_page->ruler()->bars()->bar(1)->label();
    door->resize(bar->size());
    QCOMPARE(door->GetWndRecFileNum(), 2);
    QCOMPARE(door->spans().size(), 1);
    // Painting the bar with and without a scale does not fail.
    QVERIFY(!bar->grab().isNull());
    m_page->ruler()->bars()->rulerWidthChange(0);
    QVERIFY(bar->spans().isEmpty());
    QVERIFY(!bar->grab().isNull());
}

// Ten one-minute files back to back, a gap, and one more: the bar is green
// over exactly the files' pixels, with the same shade in every column, the
// joins between files included.
void TstLocalPlaybackRuler::touchingFilesPaintAsOneSpan()
{
    QList<_Local_recfile_info_t> files;
    const QDateTime day(QDate(2024, 5, 5), QTime(8, 0), Qt::UTC);
    for (int m : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 30})
        files.append({file(QStringLiteral("m%1.rf").arg(m)), day.addSecs(m * 60), day.addSecs(m * 60 + 60)});
    LocalRecTimeLabel bar(nullptr);
    bar.resize(3 + 12 * 50 + 10, 25);
    bar.setFiles(files);
    // Five minutes a division of 50 pixels: a minute is 10 pixels.
    bar.SetZoomChange(300, QTime(8, 0));
    bar.SetRulerWidth(50);
    const QVector<QRect> spans = bar.spans();
    QCOMPARE(spans.size(), 11);
    const QImage shot = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int top = spans.first().top();
    const int bottom = spans.first().bottom();
    const auto column = [&](int x) {
        QList<QRgb> c;
        for (int y = top; y <= bottom; ++y)
            c << shot.pixel(x, y);
        return c;
    };
    const auto green = [](QRgb c) { return qGreen(c) > 150 && qRed(c) < 80 && qBlue(c) < 80; };
    const QList<QRgb> shade = column(spans.first().left());
    QVERIFY(green(shade.first()));
    for (int x = 0; x < shot.width(); ++x) {
        const bool inSpan =
            std::any_of(spans.begin(), spans.end(), [x](const QRect& r) { return r.left() <= x && x <= r.right(); });
        if (inSpan)
            QVERIFY2(column(x) == shade, qPrintable(QStringLiteral("column %1").arg(x)));
        else
            QVERIFY2(!green(shot.pixel(x, top)), qPrintable(QStringLiteral("column %1").arg(x)));
    }
}

void TstLocalPlaybackRuler::seekingFromABar()
{
    tick(m_door);
    tick(m_cam1);
    m_page->searchRecFilesByDay();
    widget_Localplayback_timectrl* ctrl = m_page->ruler();
    LocalRecTimeLabel* bar = ctrl->bars()->bar(1)->label();
    QSignalSpy seeks(ctrl, &widget_Localplayback_timectrl::SendChangePos);
    QSignalSpy presses(ctrl, &widget_Localplayback_timectrl::sendProgressbarPress);
    // Before the ruler's first size the bar has no area to hit.
    mouse(bar, QEvent::MouseButtonDblClick, 40);
    QCOMPARE(seeks.size(), 0);
    ctrl->bars()->zoomChangeRes(7200, QTime(0, 0));
    ctrl->bars()->rulerWidthChange(50);
    // A click selects the bar's window and seeks nothing.
    mouse(bar, QEvent::MouseButtonPress, 253);
    mouse(bar, QEvent::MouseButtonRelease, 253);
    QCOMPARE(presses.size(), 1);
    QCOMPARE(presses.first().at(0).toInt(), 1);
    QCOMPARE(m_page->selectedWindow(), 1);
    QCOMPARE(seeks.size(), 0);
    // A double click seeks at once; letting go elsewhere seeks again there.
    mouse(bar, QEvent::MouseButtonDblClick, 238);
    QCOMPARE(seeks.size(), 1);
    QCOMPARE(seeks.at(0).at(0).value<QTime>(), QTime(9, 24));
    QCOMPARE(seeks.at(0).at(1).toInt(), 1);
    mouse(bar, QEvent::MouseMove, 278);
    mouse(bar, QEvent::MouseButtonRelease, 278);
    QCOMPARE(seeks.size(), 2);
    QCOMPARE(seeks.at(1).at(0).value<QTime>(), QTime(11, 0));
    // The page moves that window's play.
    m_page->play();
    mouse(bar, QEvent::MouseButtonDblClick, 253);
    mouse(bar, QEvent::MouseButtonRelease, 253);
    QCOMPARE(m_play.plays.at(1)->seeks.size(), 2);
    QVERIFY(m_play.plays.at(0)->seeks.isEmpty());
}

void TstLocalPlaybackRuler::pointersInStep()
{
    widget_Localplayback_AllBars* bars = m_page->ruler()->bars();
    bars->zoomChangeRes(7200, QTime(0, 0));
    bars->rulerWidthChange(50);
    // Alone, one window's pointer moves.
    bars->ShowPointer(3, true, false);
    bars->SetPointerPos(3, QTime(4, 0));
    QCOMPARE(bars->bar(3)->label()->pointerX(), 3 + 100);
    QVERIFY(!bars->bar(4)->label()->pointerShown());
    // In step, any row moves every pointer.
    bars->ShowPointer(0, true, true);
    bars->SetPointerPos(7, QTime(6, 0));
    for (int row : {0, 7, 31}) {
        QVERIFY(bars->bar(row)->label()->pointerShown());
        QCOMPARE(bars->bar(row)->label()->pointerX(), 3 + 150);
    }
    // Rows outside the 32 are nothing.
    bars->SetPointerPos(32, QTime(1, 0));
    QCOMPARE(bars->GetWndRecFileNum(-1), 0);
    QCOMPARE(bars->GetWndRecFileNum(32), 0);
    QCOMPARE(bars->bar(0)->barTitle(), LoadStringFromID(1143) + QStringLiteral("01"));
    QCOMPARE(bars->bar(31)->barTitle(), LoadStringFromID(1143) + QStringLiteral("32"));
}

QTEST_MAIN(TstLocalPlaybackRuler)
#include "tst_local_playback_ruler.moc"
