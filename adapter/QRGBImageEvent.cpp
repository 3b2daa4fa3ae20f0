/*
 * Carries a picture in an event, in an image of its own or over a caller's buffer.
 */
#include "QRGBImageEvent.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcAdapter, "tq.adapter", QtWarningMsg)
}

QRGBImageEvent::QRGBImageEvent(int type, int width, int height, void* target)
    : QEvent(QEvent::Type(type)), m_target(target), m_image(width, height, QImage::Format_RGB32)
{
}

// The buffer must outlive the image that wraps it, and its rows must be exactly width * 3 bytes
// apart.
QRGBImageEvent::QRGBImageEvent(int type, int width, int height, void* user, unsigned char* buffer)
    : QEvent(QEvent::Type(type)),
      m_user(user),
      m_image(buffer, width, height, qsizetype(width) * 3, QImage::Format_RGB888)
{
}

void QRGBImageEvent::StrechImage()
{
    const int width = m_image.width();
    if (width <= 700 || m_image.height() >= 300)
        return;
    // scaled() returns a new image, so a wrapped buffer is left untouched: 704 x 288 becomes 704 x
    // 576.
    m_image = m_image.scaled(width, 576, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    qCDebug(lcAdapter, "picture stretched: w=%u h=%u", unsigned(width), 576u);
}
