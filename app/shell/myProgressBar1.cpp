#include "myProgressBar1.h"

#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>

#include <QLinearGradient>
#include <QPainter>

myProgressBar1::myProgressBar1(QWidget* parent)
    : QFrame(parent)
{
    setObjectName("myProgressBar1");
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize myProgressBar1::sizeHint() const
{
    // A frame has no size of its own: without one the meter's layout gives
    // the bar none and shows only its caption.
    return QSize(40, 12);
}

void myProgressBar1::setValue(double value)
{
    m_value = value;
    update();
}

void myProgressBar1::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    const bool pelma = Model_ServiceLocator::getSettings()->bool_support_company_PELMA;
    painter.setBrush(pelma ? QColor(255, 153, 0) : QColor(134, 183, 66));
    painter.drawRoundedRect(QRectF(0, 0, w, h), 0, 0);

    QLinearGradient used(0, 0, w, 0);
    for (qreal stop : {0.0, 0.5, 1.0})
        used.setColorAt(stop, QColor(248, 8, 9));
    painter.setBrush(used);
    painter.drawRoundedRect(QRectF(0, 0, w / (m_maximum - m_minimum) * m_value, h), 0, 0);

    // Below 10 pixels there is no room for a grid (and a step of 0 would
    // never reach the end).
    const int step = w / 10;
    if (step <= 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0));
    for (int x = step;; x += step) {
        painter.drawLine(x, 0, x, h);
        if (x >= w)
            break;
    }
}
