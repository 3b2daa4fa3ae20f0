// The change-signalling controls of the configuration pages: each reports an
// operator's edit to its page (ParamDlg::reportEdit), which counts it only
// while the page's dialog listens to edits (DialogEdits). Controls that watch
// a user-only signal (activated, clicked, textEdited) stay silent when a page
// sets them from code; the time and date edits watch their changed signals,
// which setters emit too, and rely on the dialog's listening (and, for the
// time edit, on keyboard focus) instead.
#pragma once

#include <TqComboBox.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

class TimeEdit : public QTimeEdit
{
    Q_OBJECT
public:
    explicit TimeEdit(QWidget* parent = nullptr);
    bool event(QEvent* event) override;
private slots:
    void doTimeChanged();
private:
    bool m_focused = false;
};

class DateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
private slots:
    void doDateChange();
};

// A list whose choice is an edit. One that only picks what the page shows
// (a channel, a weekday, a rule's number) is no edit: the page's channel
// choice turns reporting off (setReportsEdits(false)).
class ComboBox : public TqComboBox
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);
    void setReportsEdits(bool on) { m_reports = on; }
    bool reportsEdits() const { return m_reports; }
private slots:
    void doCurrentIndexChanged(int index);
private:
    bool m_reports = true;
};

// Space toggles the box as well as a click; only a change made with the mouse
// over the box counts, so that keyboard focus wandering through a page does
// not mark it edited.
class CheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);
    bool event(QEvent* event) override;
private slots:
    void doClicked();
private:
    bool m_mouseOver = false;
};

class GroupBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit GroupBox(QWidget* parent = nullptr);
private slots:
    void doGroupClicked();
};

class PushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButton(QWidget* parent = nullptr);
private slots:
    void doClickPushButton();
};

// A text field of at most max bytes of UTF-8, the form the device stores. An
// entry beyond it (typed or pasted) is cut back to the limit at the cursor,
// with a tooltip saying the limit.
class LineEdit : public QLineEdit
{
    Q_OBJECT
public:
    LineEdit(QWidget* parent, int max);
    void setMax(int max) { m_max = max; }
    int max() const { return m_max; }
private slots:
    void doTextChanged();
private:
    int m_max;
};

// A cell button of the schedule row: a press is an edit, and the mouse events
// go on to the row below it so that dragging paints across cells.
class DragPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit DragPushButton(QWidget* parent = nullptr);
protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
