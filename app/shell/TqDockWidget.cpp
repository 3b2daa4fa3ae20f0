/*
 * Keeps two replaceable widgets in one column and turns mouse crossings into the hide signal,
 * without folding anything itself. Either widget may be null, and the setters work in any order.
 */
#include "TqDockWidget.h"

#include <QEnterEvent>
#include <QVBoxLayout>

TqDockWidget::TqDockWidget(QWidget* parent)
    : QFrame(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void TqDockWidget::setTitleBarWidget(QWidget* widget)
{
    // Only the place in the layout is given up; the old widget remains a child of this frame.
    if (m_titleBar)
        m_layout->removeWidget(m_titleBar);
    m_titleBar = widget;
    // Index 0 puts the title bar on top even when the content was set first.
    if (widget)
        m_layout->insertWidget(0, widget);
}

void TqDockWidget::setWidget(QWidget* widget)
{
    if (m_content)
        m_layout->removeWidget(m_content);
    m_content = widget;
    if (widget)
        m_layout->addWidget(widget);
}

void TqDockWidget::enterEvent(QEnterEvent* event)
{
    QFrame::enterEvent(event);
    emit hide(false);
}

void TqDockWidget::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    emit hide(true);
}

void TqDockWidget::resizeEvent(QResizeEvent* event)
{
    // Appended again in this order, the title bar stays on top.
    for (QWidget* w : {m_titleBar, m_content}) {
        if (w) {
            m_layout->removeWidget(w);
            m_layout->addWidget(w);
        }
    }
    QFrame::resizeEvent(event);
}
