// Words of a row of cells kept whole in a field of 32-bit words, from word
// `first` of the row on (cell 32i + j in bit j of word i): a row whose
// first word lies in one field and the rest in another (channel rights past
// 32 channels) is bound as two rows over the one row of cells. Showing
// replaces the words the field holds and leaves the row's others; a store
// writes every word the field holds whole, the bits of cells the row does
// not have as 0.
#pragma once

#include "FieldCodec.h"

class RecScheduleBox;

class CellWordsCodec : public FieldCodec
{
public:
    CellWordsCodec(RecScheduleBox* cells, int first) : m_cells(cells), m_first(first) {}

    QWidget* control() const override;
    void bound(const RecordField& field) override { m_count = field.width / 4; }
    void show(const FieldBytes& field) override;
    QVariant value() const override;
    void store(FieldBytes& field) override;

private:
    // Word w of the row, in the field; null past the row's eight words.
    RecordField word(const FieldBytes& field, int w) const;

    RecScheduleBox* m_cells;
    int m_first;
    int m_count = 0;
};
