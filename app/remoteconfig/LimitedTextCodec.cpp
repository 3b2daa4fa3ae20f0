/*
 * Moves a name between a line edit and a fixed-width text field, with cut() bounding the bytes
 * that store() pads with zeros.
 */
#include "LimitedTextCodec.h"

#include <QLineEdit>

#include <algorithm>

LimitedTextCodec::LimitedTextCodec(QLineEdit* control, int limit) : m_edit(control), m_limit(limit) {}

QWidget* LimitedTextCodec::control() const
{
    return m_edit;
}

QByteArray LimitedTextCodec::cut(const QString& text, int limit)
{
    const QByteArray utf8 = FieldBytes::encoded(text);
    int length = std::clamp<int>(int(utf8.size()), 0, std::max(0, limit));
    // Bytes 10xxxxxx continue a character: "é" is C3 A9, so "aé" at limit 2 would split it and
    // steps back to 1.
    while (length > 0 && length < utf8.size() && (uchar(utf8[length]) & 0xC0) == 0x80)
        --length;
    return utf8.left(length);
}

void LimitedTextCodec::show(const FieldBytes& field)
{
    m_edit->setText(field.text());
}

QVariant LimitedTextCodec::value() const
{
    return m_edit->text();
}

void LimitedTextCodec::store(FieldBytes& field)
{
    const int width = field.field().width;
    QByteArray bytes = cut(m_edit->text(), std::min(m_limit, width));
    // The cut is at most the field's width, so the padding count is not negative.
    bytes.append(QByteArray(width - bytes.size(), '\0'));
    field.setBytes(bytes);
}
