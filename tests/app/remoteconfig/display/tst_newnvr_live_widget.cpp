// The preview area of the NVR-class live display page, offscreen with a
// fake preview: the labels' clamping and dragging, and the clock's text per
// date and time format.
#include "FakePreviewAdapter.h"

#include <NewNVRLiveVideoWidget.h>

#include <ChannelPreview.h>
#include <CXmlLanguage.h>

#include <QLabel>
#include <QMouseEvent>
#include <QtTest>

namespace {

// Sends the event straight to the widget and returns once it is handled, so the caller can check
// the result on the next line. The widget need not be shown, and only `buttons` tells a move with
// the button held from one without.
void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Grabs a label at `grab` (label pixels) and moves the pointer by each
// step; the events carry the pointer in the label's pixels as it is then.
void drag(QLabel* label, QPoint grab, const QVector<QPoint>& steps)
{
    mouse(label, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    // Kept in the parent's pixels because the label itself moves between steps. Grabbed at (2, 2)
    // with the label at (0, 0), a step of (10, 0) sends (12, 2); once the label has followed to
    // (10, 0), the same step sends (12, 2) again.
    QPoint pointer = label->pos() + grab; // in the parent's pixels
    for (const QPoint& step : steps) {
        pointer += step;
        mouse(label, QEvent::MouseMove, pointer - label->pos(), Qt::LeftButton);
    }
    mouse(label, QEvent::MouseButtonRelease, pointer - label->pos(), Qt::NoButton);
}

} // namespace

// Qt Test runs each slot once per row of the `_data` slot of the same name. Each run builds its
// own widget, so no place, format or moved flag carries over.
class TestNewNvrLiveWidget : public QObject
{
    Q_OBJECT
private slots:
    void clampToTheArea_data();
    void clampToTheArea();
    void dragsStayInside_data();
    void dragsStayInside();
    void pressWithoutMoveKeepsThePlace();
    void dragRedrawsOnlyAPreview();
    void clockPatterns_data();
    void clockPatterns();
    void clockFollowsThePicture();
    void emptyNameShowsTheCaption();
};

void TestNewNvrLiveWidget::clampToTheArea_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QSize>("label");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("inside") << QPoint(99, 50) << QSize(100, 20) << QPoint(99, 50);
    // In an area of 375 x 300 a label of 100 x 20 can go no further than x = 375 - 100 = 275 and y
    // = 300 - 20 = 280. Each axis is limited on its own.
    QTest::newRow("SetNamePos(-5, 400)") << QPoint(-5, 400) << QSize(100, 20) << QPoint(0, 280);
    QTest::newRow("name label past the bottom right") << QPoint(704, 576) << QSize(100, 20) << QPoint(275, 280);
    QTest::newRow("time label past the bottom right") << QPoint(704, 576) << QSize(120, 20) << QPoint(255, 280);
    QTest::newRow("past the top left") << QPoint(-30, -1) << QSize(120, 20) << QPoint(0, 0);
}

void TestNewNvrLiveWidget::clampToTheArea()
{
    QFETCH(QPoint, to);
    QFETCH(QSize, label);
    QFETCH(QPoint, at);
    QCOMPARE(NewNVRLiveVideoWidget::clamp(to, QSize(375, 300), label), at);
    NewNVRLiveVideoWidget w(nullptr);
    w.setFixedSize(375, 300);
    // The width picks the label: 100 is the name label and 120 the time label, so a row with
    // another width would be tried on the time label.
    QLabel* l = label.width() == 100 ? w.nameLabel() : w.timeLabel();
    if (l == w.nameLabel())
        w.SetNamePos(to);
    else
        w.SetTimePos(to);
    QCOMPARE(l->pos(), at);
    QCOMPARE(l == w.nameLabel() ? w.namePos() : w.timePos(), at);
    // Placing a label from code must not count as a move; only a drag sets these flags.
    QVERIFY(!w.nameMoved() && !w.timeMoved());
}

void TestNewNvrLiveWidget::dragsStayInside_data()
{
    QTest::addColumn<bool>("name");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("name label beyond the bottom right") << true << QPoint(200, 200) << QPoint(500, 500) << QPoint(275, 280);
    QTest::newRow("name label beyond the top left") << true << QPoint(30, 30) << QPoint(-200, -90) << QPoint(0, 0);
    // No edge is reached here, so the label moves by exactly the drag: 100 + 25 = 125 and 100 - 10
    // = 90.
    QTest::newRow("time label by (25, -10)") << false << QPoint(100, 100) << QPoint(25, -10) << QPoint(125, 90);
}

void TestNewNvrLiveWidget::dragsStayInside()
{
    QFETCH(bool, name);
    QFETCH(QPoint, start);
    QFETCH(QPoint, by);
    QFETCH(QPoint, at);
    NewNVRLiveVideoWidget w(nullptr);
    w.setFixedSize(375, 300);
    name ? w.SetNamePos(start) : w.SetTimePos(start);
    QLabel* label = name ? w.nameLabel() : w.timeLabel();
    // The grabbed spot stays under the pointer: one move in label pixels.
    const QPoint grab(5, 5);
    mouse(label, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    // The label is still at `start` when this arrives, so the pointer is off the grabbed spot by
    // exactly `by`. From (200, 200) by (500, 500) that asks for (700, 700), which is held at (275,
    // 280).
    mouse(label, QEvent::MouseMove, grab + by, Qt::LeftButton);
    mouse(label, QEvent::MouseButtonRelease, grab + by, Qt::NoButton);
    QCOMPARE(label->pos(), at);
    QCOMPARE(name ? w.namePos() : w.timePos(), at);
    QVERIFY(name ? w.nameMoved() : w.timeMoved());
    // The flags are separate: dragging one label leaves the other's unset.
    QVERIFY(!(name ? w.timeMoved() : w.nameMoved()));
}

void TestNewNvrLiveWidget::pressWithoutMoveKeepsThePlace()
{
    NewNVRLiveVideoWidget w(nullptr);
    w.setFixedSize(375, 300);
    w.SetNamePos(QPoint(99, 50));
    mouse(w.nameLabel(), QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton);
    mouse(w.nameLabel(), QEvent::MouseButtonRelease, QPoint(3, 3), Qt::NoButton);
    QCOMPARE(w.nameLabel()->pos(), QPoint(99, 50));
    QCOMPARE(w.namePos(), QPoint(99, 50));
    QVERIFY(!w.nameMoved());
    // A move without a press drags nothing.
    mouse(w.nameLabel(), QEvent::MouseMove, QPoint(40, 40), Qt::NoButton);
    QCOMPARE(w.nameLabel()->pos(), QPoint(99, 50));
}

void TestNewNvrLiveWidget::dragRedrawsOnlyAPreview()
{
    // Declared before the preview so that it is destroyed after it.
    FakePreviewAdapter adapter;
    NewNVRLiveVideoWidget w(nullptr);
    w.setFixedSize(375, 300);
    ChannelPreview preview(w.videoArea(), nullptr);
    w.setPreview(&preview);
    // The preview is attached but not started, so the move has no picture to redraw.
    drag(w.timeLabel(), QPoint(2, 2), {QPoint(10, 0)});
    QCOMPARE(adapter.repaints, 0);
    int handle = 0;
    QVERIFY(preview.start(&handle, 0, {1, 8}));
    drag(w.timeLabel(), QPoint(2, 2), {QPoint(10, 0), QPoint(10, 0)});
    // One repaint per move; the press and the release add none.
    QCOMPARE(adapter.repaints, 2);
    preview.stop();
}

void TestNewNvrLiveWidget::clockPatterns_data()
{
    QTest::addColumn<int>("date");
    QTest::addColumn<int>("time");
    QTest::addColumn<QString>("shown"); // at 2026-03-04 15:06:07 UTC
    QTest::newRow("month first, 24-hour") << 0 << 0 << "03-04-2026 15:06:07";
    QTest::newRow("year first, 24-hour") << 1 << 0 << "2026-03-04 15:06:07";
    QTest::newRow("day first, 24-hour") << 2 << 0 << "04-03-2026 15:06:07";
    QTest::newRow("month first, 12-hour") << 0 << 1 << "03-04-2026 03:06:07 PM";
    QTest::newRow("year first, 12-hour") << 1 << 1 << "2026-03-04 03:06:07 PM";
    QTest::newRow("day first, 12-hour") << 2 << 1 << "04-03-2026 03:06:07 PM";
    // An empty `shown` marks a format that has no pattern: the label must keep the text it had.
    QTest::newRow("date format 3 leaves the text") << 3 << 0 << "";
    QTest::newRow("time format 2 leaves the text") << 0 << 2 << "";
}

void TestNewNvrLiveWidget::clockPatterns()
{
    QFETCH(int, date);
    QFETCH(int, time);
    QFETCH(QString, shown);
    FakePreviewAdapter adapter;
    // The fake's position is in microseconds, hence milliseconds times 1000. Building the time in
    // UTC keeps the expected text the same in every time zone.
    adapter.playedUs = quint64(QDateTime(QDate(2026, 3, 4), QTime(15, 6, 7), Qt::UTC).toMSecsSinceEpoch()) * 1000;
    NewNVRLiveVideoWidget w(nullptr);
    ChannelPreview preview(w.videoArea(), nullptr);
    w.setPreview(&preview);
    int handle = 0;
    QVERIFY(preview.start(&handle, 0, {1, 8}));
    // Set after the start, so that text left by earlier steps cannot pass for the result.
    w.timeLabel()->setText("before");
    w.SetTimeFormat(time, date);
    // Needed for the tick below: SetTimeFormat only renders with the date format it is given,
    // while RefreshTime uses the stored one.
    w.SetDateFormat(date);
    QCOMPARE(w.timeLabel()->text(), shown.isEmpty() ? QString("before") : shown);
    // And at every tick.
    w.timeLabel()->setText("before");
    w.RefreshTime();
    QCOMPARE(w.timeLabel()->text(), shown.isEmpty() ? QString("before") : shown);
    preview.stop();
}

void TestNewNvrLiveWidget::clockFollowsThePicture()
{
    FakePreviewAdapter adapter;
    NewNVRLiveVideoWidget w(nullptr);
    // Without a preview: the epoch.
    w.SetTimeFormat(1, 0);
    // Midnight reads as 12 AM on the 12-hour clock, not as 00.
    QCOMPARE(w.timeLabel()->text(), QString("01-01-1970 12:00:00 AM"));
    QCOMPARE(w.timeFormat(), 1);
    QCOMPARE(w.dateFormat(), 0);
    // SetTimeFormat renders with the date format given but keeps its own.
    w.SetTimeFormat(0, 1);
    QCOMPARE(w.timeLabel()->text(), QString("1970-01-01 00:00:00"));
    QCOMPARE(w.dateFormat(), 0);
    ChannelPreview preview(w.videoArea(), nullptr);
    w.setPreview(&preview);
    int handle = 0;
    QVERIFY(preview.start(&handle, 0, {1, 8}));
    // Rounded to the nearest second.
    adapter.playedUs = 61'600'000;
    w.RefreshTime();
    // 61.6 s rounds up to 62 s, so 00:01:02; cutting off the fraction would give 00:01:01. The
    // date is month first again because the tick uses the stored format 0, not the 1 passed above.
    QCOMPARE(w.timeLabel()->text(), QString("01-01-1970 00:01:02"));
    preview.stop();
    w.RefreshTime();
    // A stopped preview gives no time, so the clock returns to the epoch rather than holding the
    // last one.
    QCOMPARE(w.timeLabel()->text(), QString("01-01-1970 00:00:00"));
}

void TestNewNvrLiveWidget::emptyNameShowsTheCaption()
{
    NewNVRLiveVideoWidget w(nullptr);
    w.SetName(QStringLiteral("Gate <b>1</b>"));
    QCOMPARE(w.nameLabel()->text(), QStringLiteral("Gate <b>1</b>"));
    // With QLabel's default automatic format the tags would be rendered as bold text instead of
    // shown as typed.
    QCOMPARE(w.nameLabel()->textFormat(), Qt::PlainText);
    w.SetName(QString());
    QCOMPARE(w.nameLabel()->text(), LoadStringFromID(1489));
}

QTEST_MAIN(TestNewNvrLiveWidget)
#include "tst_newnvr_live_widget.moc"
