/*
 * Turns a test's call into the events and signals that a user's action brings. Clicks on buttons
 * and group boxes and slider moves run between an enter and a leave event, the week board gets
 * hand-built mouse events at cell centres, and typing and the numbered row go through QTest. The
 * helpers that set a value directly also emit the signal that Qt keeps for the user's own action.
 */
#include "OperatorHands.h"

#include <ChangeControls.h>
#include <CopyWidget.h>
#include <PageCopy.h>
#include <RecScheduleBox.h>
#include <ScheduleBoard.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

namespace pagetest {

namespace {

// The pointer moves over the widget and leaves it again after the action.
template <class Action>
void overIt(QWidget* widget, Action action)
{
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(widget, &enter);
    action();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

void boardMouse(QWidget* w, QEvent::Type type, QPoint at)
{
    // A release no longer counts the left button as held, and a move names no button of its own
    // but keeps it held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

QPoint cellMiddle(const ScheduleBoard* b, int day, int half)
{
    // Cells 10 wide and 8 high put day 2, half 3 at (35, 20).
    return QPoint(int((half + 0.5f) * b->cellWidth()), int((day + 0.5f) * b->rowHeight()));
}

} // namespace

void choose(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a user's pick.
    emit box->activated(index);
}

void chooseNext(QComboBox* box)
{
    // The list needs an entry, as its count is the divisor.
    choose(box, (box->currentIndex() + 1) % box->count());
}

void click(QAbstractButton* button)
{
    overIt(button, [button] { button->click(); });
}

void click(QGroupBox* box)
{
    overIt(box, [box] {
        box->setChecked(!box->isChecked());
        emit box->clicked(box->isChecked());
    });
}

void type(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

void slide(QAbstractSlider* slider, int value)
{
    overIt(slider, [slider, value] { slider->setValue(value); });
}

void pressCell(RecScheduleBox* row, int cell)
{
    row->window()->show();
    // On a timeout this returns from pressCell() alone, and the calling test goes on.
    QVERIFY(QTest::qWaitForWindowExposed(row->window()));
    QTest::mouseClick(row->cell(cell), Qt::LeftButton);
}

void dragCells(ScheduleBoard* board, int day0, int half0, int day1, int half1)
{
    const QPoint from = cellMiddle(board, day0, half0), to = cellMiddle(board, day1, half1);
    boardMouse(board, QEvent::MouseButtonPress, from);
    if (from != to)
        boardMouse(board, QEvent::MouseMove, to);
    boardMouse(board, QEvent::MouseButtonRelease, to);
}

bool copyTo(QAbstractButton* copyButton, PageCopy& dialog, const QVector<int>& channels)
{
    copyButton->click();
    CopyWidget* copy = dialog.widget();
    if (!copy)
        return false;
    for (int n : channels)
        copy->channelBoxes[n]->setChecked(true);
    copy->okButton->click();
    return true;
}

} // namespace pagetest
