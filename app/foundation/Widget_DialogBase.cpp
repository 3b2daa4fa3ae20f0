/*
 * Stores the associated object without owning it and paints through the style, because a custom
 * QWidget subclass otherwise shows no style-sheet background.
 */
#include "Widget_DialogBase.h"

#include <QPainter>
#include <QStyleOption>

Widget_DialogBase::Widget_DialogBase(QWidget* parent)
    : QWidget(parent)
{
}

Widget_DialogBase::Widget_DialogBase(QObject* associated, QWidget* parent)
    : QWidget(parent)
    , m_associated(associated)
{
}

void Widget_DialogBase::paintEvent(QPaintEvent*)
{
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}
