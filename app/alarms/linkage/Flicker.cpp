/*
 * Draws a transparent button whose text is a running count, then a yellow layer over it whose
 * alpha moves one step up or down per timer tick; a click clears both.
 */
#include "Flicker.h"

#include <QPainter>
#include <QTimer>

Flicker::Flicker(QWidget* parent)
    : QPushButton(parent), m_timer(new QTimer(this))
{
    setStyleSheet(QStringLiteral("QPushButton { background-color: transparent;border: none; }"));
    connect(m_timer, &QTimer::timeout, this, &Flicker::doTimerTimeOut);
    connect(this, &QPushButton::clicked, this, &Flicker::doClicked);
}

void Flicker::add()
{
    ++m_count;
    setText(QString::number(m_count));
}

void Flicker::reset()
{
    if (m_timer->isActive())
        m_timer->stop();
    m_count = 0;
    setText(QString());
    m_level = 0;
    update();
}

void Flicker::doClicked()
{
    reset();
}

void Flicker::doTimerTimeOut()
{
    if (m_rising) {
        // The alpha climbs 0, 20 and so on to 240, then 260 is cut to 255; it falls 235, 215 down
        // to 15, then 0, and turns again.
        m_level += 20;
        if (m_level >= 256) {
            m_level = 255;
            m_rising = false;
        }
    } else if (m_level <= 19) {
        m_level = 0;
        m_rising = true;
    } else {
        m_level -= 20;
    }
    update();
}

void Flicker::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 0, m_level));
    painter.drawRect(0, 0, width(), height());
}
