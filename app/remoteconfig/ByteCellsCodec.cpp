/*
 * Translates between a row's single word of cell bits and a field with one byte per cell. The
 * constructor hands the two static functions to the function codec as its show and store. Both
 * take their loop bound from cellsIn, so they touch the same bytes.
 */
#include "ByteCellsCodec.h"

#include "RecScheduleBox.h"

#include <algorithm>

namespace {

// The cells a field holds, at most the 32 of the row's one word.
int cellsIn(int cells, const FieldBytes& field)
{
    // The smallest limit wins: 16 cells over a 40-byte field give 16, and a negative count gives
    // 0, so no byte is touched.
    return std::min({std::max(cells, 0), field.field().width, 32});
}

RecordField byteOf(const FieldBytes& field, int k)
{
    return RecordField::u8(field.field().offset + k);
}

} // namespace

ByteCellsCodec::ByteCellsCodec(RecScheduleBox* row, int cells)
    : FunctionCodec(
          row, [row, cells](const FieldBytes& field) { show(row, cells, field); },
          [row, cells](FieldBytes& field) { store(row, cells, field); })
{
}

void ByteCellsCodec::show(RecScheduleBox* row, int cells, const FieldBytes& field)
{
    int word = 0;
    // Bytes 1, 0, 7 give word 5 (cells 0 and 2); storing that word writes 1, 0, 1.
    for (int k = 0; k < cellsIn(cells, field); ++k)
        if (field.value(byteOf(field, k)) != 0)
            word |= 1 << k;
    row->setData(word);
}

void ByteCellsCodec::store(const RecScheduleBox* row, int cells, FieldBytes& field)
{
    const int word = const_cast<RecScheduleBox*>(row)->getData()[0];
    for (int k = 0; k < cellsIn(cells, field); ++k)
        field.setValue(byteOf(field, k), quint32(word >> k) & 1u);
}
