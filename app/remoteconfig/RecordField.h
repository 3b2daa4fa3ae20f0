// One field of a parameter record, as the record's layout header declares
// it: where it starts, how many bytes it takes and, for a bit field, which
// bits of its little-endian value are its own. Every record of a parameter
// type is declared once, in a layout header next to its pages:
//
//   namespace ExampleRecord {
//   constexpr int Size = 80;
//   constexpr RecordField Port = RecordField::u32(4);
//   constexpr RecordField Authentication = RecordField::u32(8);
//   constexpr RecordField User = RecordField::bytes(16, 32);   // text with its NUL
//   constexpr RecordField Audio = RecordField::bit(20, 1, 2);   // bit 2 of byte 20
//   constexpr RecordField Order = RecordField::bitRange(21, 1, 4, 4); // the high nibble
//   constexpr RecordArray Zones{RecordField::bytes(40, 16), 16, 4}; // zone k at 40 + 16k
//   }
//
// Bindings and rules name these fields, never numbers: the field table is
// the record's documentation, read the way a packet dissector reads a byte
// format.
#pragma once

#include <QtGlobal>

struct RecordField
{
    int offset = 0;
    int width = 1; // bytes
    int shift = 0; // a bit field's lowest bit within the little-endian value
    int bits = 0;  // a bit field's bits; 0: the field is its bytes whole

    static constexpr RecordField u8(int at) { return {at, 1, 0, 0}; }
    static constexpr RecordField u16(int at) { return {at, 2, 0, 0}; }
    static constexpr RecordField u32(int at) { return {at, 4, 0, 0}; }
    // A run of bytes: a text with its NUL, a block of cells, a sub-record.
    static constexpr RecordField bytes(int at, int width) { return {at, width, 0, 0}; }
    // count bits from bit `shift` of the width-byte value at `at`.
    static constexpr RecordField bitRange(int at, int width, int shift, int count) { return {at, width, shift, count}; }
    // Bit n of the width-byte value at `at`.
    static constexpr RecordField bit(int at, int width, int n) { return {at, width, n, 1}; }

    constexpr int end() const { return offset + width; }
    constexpr bool isBits() const { return bits > 0; }
    // The value's bits the field holds, in place.
    constexpr quint32 mask() const
    {
        const quint32 all = width >= 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1u;
        if (bits <= 0)
            return all;
        const quint32 low = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
        return (low << shift) & all;
    }
    // The largest value the field holds.
    constexpr quint32 top() const { return bits > 0 ? mask() >> shift : mask(); }
    // The same field `bytes` further on (the next element of an array).
    constexpr RecordField movedBy(int bytes) const { return {offset + bytes, width, shift, bits}; }
    // A field inside this one, given by its place within it.
    constexpr RecordField part(RecordField inner) const { return inner.movedBy(offset); }
    constexpr bool contains(const RecordField& f) const { return f.offset >= offset && f.end() <= end(); }
    constexpr bool operator==(const RecordField& o) const
    {
        return offset == o.offset && width == o.width && shift == o.shift && bits == o.bits;
    }
};

// count elements of one field, `stride` bytes apart: element k is the
// first moved by k strides.
struct RecordArray
{
    RecordField first;
    int stride = 0;
    int count = 0;

    constexpr RecordField operator[](int k) const { return first.movedBy(k * stride); }
    // The bytes of every element, as one field.
    constexpr RecordField span() const
    {
        return RecordField::bytes(first.offset, count > 0 ? (count - 1) * stride + first.width : 0);
    }
};

// What every parameter record (and every request block) starts with: its
// own size in bytes.
namespace EveryRecord {
constexpr RecordField SizeWord = RecordField::u32(0);
} // namespace EveryRecord
