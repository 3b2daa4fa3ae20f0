// The cells of a row whose bits lie in words at several places of the
// record (the first 32 channels in one word, the others in a run of words
// further on): cell k is bit k % 32 of word k / 32. Bits of cells the row
// does not have keep their value.
#pragma once

#include "FunctionCodec.h"

class RecScheduleBox;

class ScatteredCellsCodec : public FunctionCodec
{
public:
    // words: the u32 fields, in the order of the cells they hold (at most 8).
    ScatteredCellsCodec(RecScheduleBox* row, QVector<RecordField> words);

    static void show(RecScheduleBox* row, const QVector<RecordField>& words, const FieldBytes& field);
    static void store(const RecScheduleBox* row, const QVector<RecordField>& words, FieldBytes& field);
    // The bits of word `word` that cells of a row of `cells` stand for.
    static quint32 bound(int cells, int word);
};
