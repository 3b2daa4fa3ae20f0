// Bytes the page edits through a working copy of its own (a week of cells
// a board edits in place): showing the record copies the field's bytes into
// the page's buffer, zero past what the device sent, and every store writes
// the buffer back over the bytes that came. A row without a control.
#pragma once

#include "FieldCodec.h"

#include <algorithm>
#include <cstring>

class HeldBytesCodec : public FieldCodec
{
public:
    // held: the page's buffer of `size` bytes; it outlives the binding table.
    HeldBytesCodec(unsigned char* held, int size) : m_held(held), m_size(size) {}

    QWidget* control() const override { return nullptr; }
    void show(const FieldBytes& field) override
    {
        const QByteArray came = field.bytes();
        const int n = std::min(m_size, int(came.size()));
        std::memcpy(m_held, came.constData(), size_t(n));
        std::fill(m_held + n, m_held + m_size, 0);
    }
    QVariant value() const override { return {}; }
    void store(FieldBytes& field) override
    {
        field.setBytes(QByteArray(reinterpret_cast<const char*>(m_held), m_size));
    }

private:
    unsigned char* m_held;
    int m_size;
};
