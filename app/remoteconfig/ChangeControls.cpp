/*
 * Turns operator actions on Qt controls into edit reports. Most constructors connect one Qt signal
 * to a slot of the class, and that slot passes the control to ParamDlg::reportEdit, in some
 * classes only when a flag allows it. DragPushButton has no slot and reports from its press
 * handler instead. LineEdit cuts its text to the byte limit before it reports.
 */
#include "ChangeControls.h"

#include "ParamDlg.h"

#include <CXmlLanguage.h>

#include <QMouseEvent>
#include <QToolTip>

TimeEdit::TimeEdit(QWidget* parent) : QTimeEdit(parent)
{
    connect(this, &QTimeEdit::timeChanged, this, &TimeEdit::doTimeChanged);
}

// Only notes the focus on the way through; the base class still handles the event.
bool TimeEdit::event(QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        m_focused = true;
    else if (event->type() == QEvent::FocusOut)
        m_focused = false;
    return QTimeEdit::event(event);
}

void TimeEdit::doTimeChanged()
{
    // Without focus the change is taken as set from code and stays unreported.
    if (m_focused)
        ParamDlg::reportEdit(this);
}

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent)
{
    connect(this, &QDateEdit::dateChanged, this, &DateEdit::doDateChange);
}

void DateEdit::doDateChange()
{
    ParamDlg::reportEdit(this);
}

ComboBox::ComboBox(QWidget* parent) : TqComboBox(parent)
{
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &ComboBox::doCurrentIndexChanged);
}

void ComboBox::doCurrentIndexChanged(int)
{
    if (m_reports)
        ParamDlg::reportEdit(this);
}

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent)
{
    connect(this, &QCheckBox::clicked, this, &CheckBox::doClicked);
}

bool CheckBox::event(QEvent* event)
{
    if (event->type() == QEvent::Enter)
        m_mouseOver = true;
    else if (event->type() == QEvent::Leave)
        m_mouseOver = false;
    return QCheckBox::event(event);
}

void CheckBox::doClicked()
{
    // Space pressed while the pointer is elsewhere still toggles the box, but reports nothing.
    if (m_mouseOver)
        ParamDlg::reportEdit(this);
}

GroupBox::GroupBox(QWidget* parent) : QGroupBox(parent)
{
    // A group box emits clicked only when it is checkable.
    setCheckable(true);
    connect(this, &QGroupBox::clicked, this, &GroupBox::doGroupClicked);
}

void GroupBox::doGroupClicked()
{
    ParamDlg::reportEdit(this);
}

PushButton::PushButton(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &PushButton::doClickPushButton);
}

void PushButton::doClickPushButton()
{
    ParamDlg::reportEdit(this);
}

LineEdit::LineEdit(QWidget* parent, int max) : QLineEdit(parent), m_max(max)
{
    connect(this, &QLineEdit::textEdited, this, &LineEdit::doTextChanged);
}

void LineEdit::doTextChanged()
{
    QString value = text();
    // The limit counts UTF-8 bytes, not characters: "é" takes two.
    if (value.toUtf8().size() > m_max) {
        QToolTip::showText(mapToGlobal(QPoint(-width(), height())),
                           LoadStringFromID(221) + ' ' + QString::number(m_max) + ' ' + LoadStringFromID(222));
        // Take back what was just entered, from the cursor leftwards, whole
        // characters at a time, until the bytes fit; a cursor at the start
        // trims the end instead.
        int cursor = cursorPosition();
        // With a limit of 5, "abcdef" and the cursor after "c", the "c" goes, leaving "abdef" and
        // the cursor at 2.
        while (value.toUtf8().size() > m_max && !value.isEmpty()) {
            int at = cursor > 0 ? cursor : value.size();
            // A surrogate pair is two QChars but one character; removing half of it would leave
            // invalid text.
            int width = at >= 2 && value.at(at - 1).isLowSurrogate() && value.at(at - 2).isHighSurrogate() ? 2 : 1;
            value.remove(at - width, width);
            if (cursor > 0)
                cursor -= width;
        }
        // setText emits textChanged but not textEdited, so this slot is not entered again. It also
        // moves the cursor to the end, which is why the position is set afterwards.
        setText(value);
        setCursorPosition(cursor);
    }
    ParamDlg::reportEdit(this);
}

DragPushButton::DragPushButton(QWidget* parent) : QPushButton(parent)
{
    setCheckable(true);
    setFixedSize(20, 20);
}

// The base class accepts the press, so ignore() must come after it for the event to travel on to
// the parent.
void DragPushButton::mousePressEvent(QMouseEvent* event)
{
    QPushButton::mousePressEvent(event);
    ParamDlg::reportEdit(this);
    event->ignore();
}

void DragPushButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The row beneath toggled the cell on the press; a click of the button's
    // own on release would toggle it back.
    setDown(false);
    event->ignore();
}

// Passes the move on without reporting; the edit was reported on the press.
void DragPushButton::mouseMoveEvent(QMouseEvent* event)
{
    QPushButton::mouseMoveEvent(event);
    event->ignore();
}
