// A picture of a play instance (event 1009). Made either as a new 32-bit RGB
// image that the producer fills (with a target, no user), or wrapping the
// caller's 24-bit RGB buffer without copying (with a user, no target); the
// producer sets user and value before posting.
#pragma once

#include <QEvent>
#include <QImage>

#include <cstdint>

class QRGBImageEvent : public QEvent {
public:
    QRGBImageEvent(int type, int width, int height, void* target);
    QRGBImageEvent(int type, int width, int height, void* user, unsigned char* buffer);

    void* target() const { return m_target; }
    void* user() const { return m_user; }
    void setUser(void* user) { m_user = user; }
    uint32_t value() const { return m_value; }
    void setValue(uint32_t value) { m_value = value; }
    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }

    // Pictures of the half-height recording formats (wider than 700 and
    // lower than 300 pixels) come out squashed; this stretches them to 576
    // rows, the height their width was made for.
    void StrechImage();

private:
    void* m_target = nullptr;
    void* m_user = nullptr;
    QImage m_image;
    uint32_t m_value = 0;
};
