/*
 * Moves a row's cell bits between the row and scattered words of the record. The constructor gives
 * FunctionCodec two lambdas around the static show and store, which both limit each word with
 * bound; they keep the row's pointer, so the row must outlive their use.
 */
#include "ScatteredCellsCodec.h"

#include "RecScheduleBox.h"

#include <algorithm>

ScatteredCellsCodec::ScatteredCellsCodec(RecScheduleBox* row, QVector<RecordField> words)
    : FunctionCodec(
          row, [row, words](const FieldBytes& field) { show(row, words, field); },
          [row, words](FieldBytes& field) { store(row, words, field); })
{
}

quint32 ScatteredCellsCodec::bound(int cells, int word)
{
    const int inWord = cells - 32 * word;
    if (inWord <= 0)
        return 0;
    // With 36 cells word 0 gives all 32 bits and word 1 gives 0xF; a full word is apart because
    // shifting 32 bits by 32 is undefined.
    return inWord >= 32 ? 0xFFFFFFFFu : (1u << inWord) - 1;
}

void ScatteredCellsCodec::show(RecScheduleBox* row, const QVector<RecordField>& words, const FieldBytes& field)
{
    int data[RecScheduleBox::Words] = {};
    const int used = std::min(int(words.size()), int(RecScheduleBox::Words));
    for (int w = 0; w < used; ++w)
        data[w] = int(field.value(words[w]) & bound(row->count(), w));
    row->setData(data);
}

void ScatteredCellsCodec::store(const RecScheduleBox* row, const QVector<RecordField>& words, FieldBytes& field)
{
    const int* data = const_cast<RecScheduleBox*>(row)->getData();
    const int used = std::min(int(words.size()), int(RecScheduleBox::Words));
    for (int w = 0; w < used; ++w) {
        const quint32 held = bound(row->count(), w);
        if (held != 0)
            field.setValue(words[w], (field.value(words[w]) & ~held) | (quint32(data[w]) & held));
    }
}
