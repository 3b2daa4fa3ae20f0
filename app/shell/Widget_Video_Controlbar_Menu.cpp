/*
 * Shows a replaceable set of buttons in a pop-up sized to fit them: setBtns stores the lists and
 * Init refills the row. The mouse leaving it is passed on to the window above the bar as a leave
 * event.
 */
#include "Widget_Video_Controlbar_Menu.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Starts from 10 pixels and adds 4 for each button: three of 30 give 10 + 3 * 34 = 112.
int rowWidth(const QList<QToolButton*>& buttons)
{
    int width = 10;
    for (const QToolButton* b : buttons)
        width += b->width() + 4;
    return width;
}

void empty(QHBoxLayout* row)
{
    while (QLayoutItem* item = row->takeAt(0))
        delete item;
}

} // namespace

Widget_Video_Controlbar_Menu::Widget_Video_Controlbar_Menu(QWidget* parent, const QList<QToolButton*>& first,
                                                           const QList<QToolButton*>& second)
    : QFrame(parent)
    , m_first(first)
    , m_second(second)
    , m_row1(new QHBoxLayout)
    , m_row2(new QHBoxLayout)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QHBoxLayout* row : {m_row1, m_row2}) {
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        column->addLayout(row);
    }
    setWindowFlags(Qt::Popup);
    Init();
}

void Widget_Video_Controlbar_Menu::setBtns(const QList<QToolButton*>& first, const QList<QToolButton*>& second)
{
    m_first = first;
    m_second = second;
    Init();
}

void Widget_Video_Controlbar_Menu::Init()
{
    // Buttons taken out here are not deleted and stay children of the pop-up until someone moves
    // them.
    empty(m_row1);
    empty(m_row2);
    for (QToolButton* b : m_first + m_second) {
        // Adding a button makes the pop-up its parent. The bar takes it back at its next resize.
        m_row1->addWidget(b);
        b->show();
    }
    setFixedHeight(m_first.isEmpty() && m_second.isEmpty() ? 0 : 30);
    setFixedWidth(qMax(rowWidth(m_first), rowWidth(m_second)));
}

void Widget_Video_Controlbar_Menu::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    // The bar's parent is the video window: it hides its bar when the mouse
    // leaves, and the mouse leaving this pop-up has left it too.
    QWidget* bar = parentWidget();
    if (QWidget* window = bar ? bar->parentWidget() : nullptr) {
        // sendEvent delivers at once and takes no ownership, so the event can live on the stack.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(window, &leave);
    }
}
