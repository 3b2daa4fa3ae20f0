/*
 * Reads and writes one field inside a record it points to but does not own, bounded by the field
 * and by the bytes that came. Numbers need every byte of their part, while byte runs work with as
 * much as arrived. Text is built on the byte runs, but storing it needs the whole field.
 */
#include "FieldBytes.h"

#include <algorithm>
#include <cstring>

// Clamped so that the later checks need only m_came: 20 bytes claimed for a 16-byte record count
// as 16. The record must not shrink while this object is in use.
FieldBytes::FieldBytes(QByteArray* record, RecordField field, int came)
    : m_record(record), m_field(field), m_came(record ? std::clamp(came, 0, int(record->size())) : 0)
{
}

bool FieldBytes::whole() const
{
    return reaches(m_field);
}

bool FieldBytes::reaches(const RecordField& part) const
{
    return m_record && part.offset >= 0 && part.width >= 1 && part.end() <= m_came;
}

quint32 FieldBytes::value(const RecordField& part) const
{
    if (!m_field.contains(part) || !reaches(part) || part.width > 4)
        return 0;
    quint32 v = 0;
    // The lowest byte comes first in the record, so the loop starts at the last: bytes 34 12 (hex)
    // give 0x1234.
    for (int i = part.width - 1; i >= 0; --i)
        v = (v << 8) | quint8((*m_record)[part.offset + i]);
    return (v & part.mask()) >> part.shift;
}

void FieldBytes::setValue(const RecordField& part, quint32 value)
{
    if (!m_field.contains(part) || !reaches(part) || part.width > 4)
        return;
    quint32 old = 0;
    for (int i = part.width - 1; i >= 0; --i)
        old = (old << 8) | quint8((*m_record)[part.offset + i]);
    const quint32 mask = part.mask();
    // Bits outside the mask keep their old value: old 0x12A4, mask 0x00F0, shift 4 and value 3
    // give 0x1204 | 0x0030 = 0x1234.
    const quint32 v = (old & ~mask) | ((value << part.shift) & mask);
    for (int i = 0; i < part.width; ++i)
        (*m_record)[part.offset + i] = char((v >> (8 * i)) & 0xFF);
}

QByteArray FieldBytes::bytes(const RecordField& part) const
{
    if (!m_record || !m_field.contains(part) || part.offset < 0 || part.offset >= m_came)
        return {};
    // A part cut short gives what there is: offset 10, width 8 and 14 bytes come give 4 bytes.
    return m_record->mid(part.offset, std::min(part.width, m_came - part.offset));
}

void FieldBytes::setBytes(const RecordField& part, const QByteArray& bytes)
{
    if (!m_record || !m_field.contains(part) || part.offset < 0 || part.offset >= m_came)
        return;
    const int n = std::min({int(bytes.size()), part.width, m_came - part.offset});
    if (n > 0)
        std::memcpy(m_record->data() + part.offset, bytes.constData(), size_t(n));
}

QString FieldBytes::text() const
{
    const QByteArray b = bytes();
    const int nul = b.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? b : b.left(nul));
}

bool FieldBytes::setText(const QString& text)
{
    const QByteArray utf8 = encoded(text);
    // One byte is kept for the NUL, so a field of 8 takes at most 7 bytes of UTF-8, which may be
    // fewer characters.
    if (!whole() || utf8.size() > m_field.width - 1)
        return false;
    QByteArray field(m_field.width, '\0');
    std::memcpy(field.data(), utf8.constData(), size_t(utf8.size()));
    setBytes(field);
    return true;
}
