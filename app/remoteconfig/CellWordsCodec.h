// Words of a row of cells kept whole in a field of 32-bit words, from word
// `first` of the row on (cell 32i + j in bit j of word i): a row whose
// first word lies in one field and the rest in another (channel rights past
// 32 channels) is bound as two rows over the one row of cells, and a row of
// at most 32 cells (the hours of a day) is word 0 over a one-word field.
// Showing replaces the words the field holds and leaves the row's others;
// the bits of cells the row does not have are not shown. A store writes
// every word the field holds whole, the bits of cells the row does not have
// as 0, as the device expects its hour masks. The words are those of the
// field the codec is handed, so that inside a ChosenPartCodec a part that
// did not come (or none chosen) shows as empty cells.
#pragma once

#include "FieldCodec.h"

class RecScheduleBox;

class CellWordsCodec : public FieldCodec
{
public:
    CellWordsCodec(RecScheduleBox* cells, int first) : m_cells(cells), m_first(first) {}

    QWidget* control() const override;
    void show(const FieldBytes& field) override;
    QVariant value() const override;
    void store(FieldBytes& field) override;

private:
    // Word w of the row, in the field.
    RecordField word(const FieldBytes& field, int w) const;
    // The row's words the field holds: from m_first up to this one.
    int end(const FieldBytes& field) const;

    RecScheduleBox* m_cells;
    int m_first;
};
