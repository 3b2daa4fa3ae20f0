// The date-time field and its calendar-and-time pop-up.
#include "TqCalendar.h"
#include "TqCalendarButton.h"
#include "TqDateTimeEdit.h"
#include "TqDateTimeEditPopup.h"
#include "TQClock.h"
#include "TQSeam.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QtTest>

namespace {

// A clock the test moves by hand.
struct HandClock : TQClock
{
    QDateTime now() const override { return time; }
    QDateTime time;
};

} // namespace

class TestDateTimeEdit : public QObject
{
    Q_OBJECT

private slots:
    void halfHourStepKeepsSeconds();
    void openShowsTheFieldsValue();
    void confirmWritesBack();
    void pressZones_data();
    void pressZones();
    void noReopenRightAfterHiding();
    void clampedValueIsAnnounced();

private:
    // Presses at x, halfway down the field, without a release: the press alone decides whether the
    // pop-up opens.
    static void press(TqDateTimeEdit& edit, int x)
    {
        QTest::mousePress(&edit, Qt::LeftButton, {}, QPoint(x, edit.height() / 2));
    }
};

void TestDateTimeEdit::halfHourStepKeepsSeconds()
{
    TqDateTimeEditPopup popup;
    // One row for each half hour of the day, so row n stands for n * 30 minutes and row 47 for
    // 23:30.
    QCOMPARE(popup.timeList()->count(), 48);
    QCOMPARE(popup.timeList()->item(0)->text(), QString("00:00"));
    QCOMPARE(popup.timeList()->item(47)->text(), QString("23:30"));
    popup.timeEdit()->setTime(QTime(10, 15, 42));
    // Row 17 is 510 minutes, 08:30. Hour and minute are replaced, while the 42 seconds, which the
    // list can't express, stay.
    popup.timeList()->setCurrentRow(17);
    QCOMPARE(popup.timeEdit()->time(), QTime(8, 30, 42));
}

void TestDateTimeEdit::openShowsTheFieldsValue()
{
    TqDateTimeEdit edit;
    edit.resize(180, 25);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setDateTime(QDateTime(QDate(2014, 5, 6), QTime(12, 0, 7)));
    // Five pixels from the right edge lies inside the zone that opens the pop-up; see
    // pressZones().
    press(edit, edit.width() - 5);
    TqDateTimeEditPopup* popup = edit.popup();
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(popup->calendar()->GetCurrentDate(), QDate(2014, 5, 1));
    QCOMPARE(popup->calendar()->getSelectDate(), QDate(2014, 5, 6));
    // Counts over the whole grid, so a day left selected from before the field's value was loaded
    // would show up as a second one.
    int selected = 0;
    for (const TqCalendarButton* b : popup->calendar()->dayButtons())
        selected += b->status() == StatusSelected;
    QCOMPARE(selected, 1);
    QCOMPARE(popup->timeEdit()->time(), QTime(12, 0, 7));
    // The pop-up hangs from the field's left edge and overlaps its lowest pixel row, hence height
    // - 1.
    QCOMPARE(popup->geometry(), QRect(edit.mapToGlobal(QPoint(0, edit.height() - 1)), QSize(323, 238)));

    // Hidden by a click elsewhere: the field stays as it was.
    QSignalSpy changes(&edit, &TqDateTimeEdit::dateChangeEvent);
    popup->hide();
    QCOMPARE(changes.count(), 0);
    QCOMPARE(edit.dateTime(), QDateTime(QDate(2014, 5, 6), QTime(12, 0, 7)));
}

void TestDateTimeEdit::confirmWritesBack()
{
    TqDateTimeEdit edit;
    const QDateTime start(QDate(2014, 5, 6), QTime(12, 0, 7));
    edit.setDateTime(start);
    QSignalSpy changes(&edit, &TqDateTimeEdit::dateChangeEvent);
    TqDateTimeEditPopup* popup = edit.popup();

    // The pop-up is not opened here, so the value that opening would load is set by hand.
    popup->setCurrentDateTime(edit.dateTime());
    popup->confirmButton()->click();
    // Confirming announces the value even if it is unchanged. takeFirst() below also empties the
    // spy, so later counts start from zero.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.takeFirst().at(0).toDateTime(), start);

    // Picking a day changes nothing until the button is pressed.
    popup->setCurrentDateTime(edit.dateTime());
    // 1 May 2014 is a Thursday and falls in cell 4, so the 31st is cell 4 + 30 = 34.
    popup->calendar()->dayButtons()[34]->click(); // 31 May 2014
    popup->timeList()->setCurrentRow(3);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(edit.dateTime(), start);
    popup->confirmButton()->click();
    QCOMPARE(changes.count(), 1);
    // Row 3 gives 01:30, and the 7 seconds of the original value survive the change of day and
    // time.
    const QDateTime chosen(QDate(2014, 5, 31), QTime(1, 30, 7));
    QCOMPARE(changes.takeFirst().at(0).toDateTime(), chosen);
    QCOMPARE(edit.dateTime(), chosen);
}

void TestDateTimeEdit::pressZones_data()
{
    // Distance from the field's width, not from its last pixel. At a width of 180, 17 means x =
    // 163 and 1 means x = 179, the last pixel; 18 means x = 162, which still belongs to the text.
    QTest::addColumn<int>("fromRight");
    QTest::addColumn<bool>("opens");
    QTest::newRow("width - 18 edits") << 18 << false;
    QTest::newRow("middle edits") << 90 << false;
    QTest::newRow("width - 17 opens") << 17 << true;
    QTest::newRow("last pixel opens") << 1 << true;
}

void TestDateTimeEdit::pressZones()
{
    QFETCH(int, fromRight);
    QFETCH(bool, opens);
    TqDateTimeEdit edit;
    edit.resize(180, 25);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    press(edit, edit.width() - fromRight);
    QCOMPARE(edit.popup()->isVisible(), opens);
    edit.popup()->hide();
}

void TestDateTimeEdit::noReopenRightAfterHiding()
{
    HandClock clock;
    // A reference, so each assignment to now moves the clock itself.
    QDateTime& now = clock.time;
    now = QDateTime(QDate(2020, 1, 1), QTime(10, 0, 0));
    // Created before the field and destroyed after it, so the field meets the hand-moved clock
    // during its whole life.
    const TQSeamPart<TQClock> part(&clock);
    TqDateTimeEdit edit;
    edit.resize(180, 25);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    TqDateTimeEditPopup* popup = edit.popup();

    press(edit, edit.width() - 5);
    QVERIFY(popup->isVisible());
    popup->hide();
    // Exactly 300 ms after hiding still counts as too soon; 301 ms is enough. The refused press
    // does not start the wait again, or the third press would fail too.
    now = now.addMSecs(300);
    press(edit, edit.width() - 5);
    QVERIFY(!popup->isVisible());
    now = now.addMSecs(1);
    press(edit, edit.width() - 5);
    QVERIFY(popup->isVisible());
    popup->hide();
}

void TestDateTimeEdit::clampedValueIsAnnounced()
{
    TqDateTimeEdit edit;
    // The click below picks 31 December 1999 at 08:00, which lies under this minimum. The field
    // moves it up to 1 January 2000, 00:00, so the time of day changes as well as the date.
    edit.setMinimumDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    edit.setDateTime(QDateTime(QDate(2000, 1, 5), QTime(8, 0, 0)));
    QSignalSpy changes(&edit, &TqDateTimeEdit::dateChangeEvent);
    TqDateTimeEditPopup* popup = edit.popup();
    popup->setCurrentDateTime(edit.dateTime());
    // January 2000 starts on a Saturday: cells 0 to 5 are December 1999.
    TqCalendarButton* december = popup->calendar()->dayButtons()[5];
    QCOMPARE(december->getDate(), QDate(1999, 12, 31));
    december->click();
    popup->confirmButton()->click();
    QCOMPARE(changes.count(), 1);
    // The signal must carry the value the field ended up with and not the one picked, or listeners
    // and field would disagree.
    QCOMPARE(changes.takeFirst().at(0).toDateTime(), edit.dateTime());
    QCOMPARE(edit.dateTime(), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
}

QTEST_MAIN(TestDateTimeEdit)
#include "tst_datetimeedit.moc"
