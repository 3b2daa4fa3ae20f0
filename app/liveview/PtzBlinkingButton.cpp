/*
 * Makes a button's icon blink between two pictures every 300 ms from one click until the next,
 * which stops the timer and shows a third picture.
 */
#include "PtzBlinkingButton.h"

#include <Model_IconProvider.h>

#include <QIcon>
#include <QPushButton>
#include <QTimer>

namespace {

QIcon blinkIcon(const char* name)
{
    return QIcon(Model_IconProvider::GetByName(QString::fromLatin1(name)));
}

} // namespace

PtzBlinkingButton::PtzBlinkingButton(QPushButton* button, Icons icons, QObject* parent)
    : QObject(parent), m_button(button), m_icons(icons), m_timer(new QTimer(this))
{
    m_timer->setInterval(300);
    connect(m_button, &QPushButton::clicked, this, &PtzBlinkingButton::clicked);
    connect(m_timer, &QTimer::timeout, this, &PtzBlinkingButton::blinked);
}

void PtzBlinkingButton::clicked()
{
    if (!m_pending) {
        m_pending = true;
        m_timer->start();
        return;
    }
    m_timer->stop();
    m_button->setIcon(blinkIcon(m_icons.stopped));
    m_pending = false;
}

void PtzBlinkingButton::blinked()
{
    // The phase is not reset when blinking stops, so the next run continues with the picture
    // opposite to the last one blinked.
    m_lit = !m_lit;
    m_button->setIcon(blinkIcon(m_lit ? m_icons.lit : m_icons.unlit));
}
