/*
 * Keeps any text unseen and announces itself before the base class handles the entry.
 */
#include "ToolButton.h"

ToolButton::ToolButton(QWidget* parent)
    : QToolButton(parent)
{
    setObjectName("tqtoolbutton");
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void ToolButton::enterEvent(QEnterEvent* event)
{
    emit mouseEnter(this);
    QToolButton::enterEvent(event);
}
