/*
 * Moves bits between a field and its controls, where bit k sits in byte k / 8, lowest bit first.
 * Either the schedule row or the list of boxes is in use, and a set m_cells decides which. value()
 * packs the controls into bytes of that same layout, and store() merges these into the field's own
 * bytes.
 */
#include "MaskCodec.h"

#include "RecScheduleBox.h"

#include <QAbstractButton>

namespace {

bool bitOf(const QByteArray& bytes, int k)
{
    // Bit 10 is bit 2 of byte 1; a bit past the end of the bytes reads as off.
    return k / 8 < bytes.size() && (quint8(bytes[k / 8]) >> (k % 8)) & 1u;
}

} // namespace

MaskCodec::MaskCodec(const QVector<QAbstractButton*>& bits) : m_bits(bits) {}

MaskCodec::MaskCodec(RecScheduleBox* cells) : m_cells(cells) {}

QWidget* MaskCodec::control() const
{
    if (m_cells)
        return m_cells;
    for (QAbstractButton* b : m_bits)
        if (b)
            return b;
    return nullptr;
}

QVector<QWidget*> MaskCodec::controls() const
{
    if (m_cells)
        return {m_cells};
    QVector<QWidget*> all;
    for (QAbstractButton* b : m_bits)
        if (b)
            all.append(b);
    return all;
}

int MaskCodec::count() const
{
    // 256 cells fill the eight 32-bit words show() hands to the row, so the cap keeps its word
    // index in range.
    return std::min(m_cells ? m_cells->count() : int(m_bits.size()), 256);
}

bool MaskCodec::holds(int k) const
{
    // The range test comes first because it guards the index into m_bits.
    return k >= 0 && k < count() && (m_cells || m_bits[k]);
}

quint32 MaskCodec::heldBits() const
{
    quint32 bits = 0;
    for (int k = 0; k < 32; ++k)
        if (holds(k))
            bits |= 1u << k;
    return bits;
}

void MaskCodec::show(const FieldBytes& field)
{
    const QByteArray bytes = field.bytes();
    if (m_cells) {
        // Cell 37 is bit 5 of word 1.
        int words[8] = {};
        for (int k = 0; k < count(); ++k)
            if (bitOf(bytes, k))
                words[k / 32] |= int(1u << (k % 32));
        m_cells->setData(words);
        return;
    }
    for (int k = 0; k < count(); ++k)
        if (m_bits[k])
            m_bits[k]->setChecked(bitOf(bytes, k));
}

QVariant MaskCodec::value() const
{
    QByteArray bits((count() + 7) / 8, '\0');
    const int* data = m_cells ? m_cells->getData() : nullptr;
    for (int k = 0; k < count(); ++k) {
        // A null box reads as off here; store() skips it through holds(), so that 0 does not reach
        // the field.
        const bool on = m_cells ? (quint32(data[k / 32]) >> (k % 32)) & 1u : m_bits[k] && m_bits[k]->isChecked();
        if (on)
            bits[k / 8] = char(quint8(bits[k / 8]) | (1u << (k % 8)));
    }
    return bits;
}

void MaskCodec::store(FieldBytes& field)
{
    QByteArray bytes = field.bytes();
    const QByteArray now = value().toByteArray();
    // Stopping at the field's last byte keeps its length when there are more controls than bits.
    for (int k = 0; k < count() && k / 8 < bytes.size(); ++k) {
        if (!holds(k))
            continue;
        const quint8 bit = quint8(1u << (k % 8));
        const bool on = bitOf(now, k);
        bytes[k / 8] = char(on ? quint8(bytes[k / 8]) | bit : quint8(bytes[k / 8]) & ~bit);
    }
    field.setBytes(bytes);
}
