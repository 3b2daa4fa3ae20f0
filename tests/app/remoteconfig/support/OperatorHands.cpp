#include "OperatorHands.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLineEdit>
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

} // namespace

void choose(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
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

} // namespace pagetest
