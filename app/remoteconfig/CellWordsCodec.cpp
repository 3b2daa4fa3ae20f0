/*
 * Moves whole 32-bit words between a row of cells and a field that covers part of the row. Showing
 * and storing both run from m_first up to end(), and word() finds each one's place in the field.
 */
#include "CellWordsCodec.h"

#include "FunctionCodec.h"
#include "RecScheduleBox.h"

#include <algorithm>

QWidget* CellWordsCodec::control() const
{
    return m_cells;
}

RecordField CellWordsCodec::word(const FieldBytes& field, int w) const
{
    // With m_first 1, word 2 of the row lies 4 bytes into the field.
    return RecordField::u32(field.field().offset + 4 * (w - m_first));
}

int CellWordsCodec::end(const FieldBytes& field) const
{
    // A trailing part of a word is left out, and a wide field cannot run past the row's own words.
    return std::min(m_first + field.field().width / 4, int(RecScheduleBox::Words));
}

void CellWordsCodec::show(const FieldBytes& field)
{
    // setData takes all the words at once, so the current ones are copied first to keep those
    // outside this field.
    int words[RecScheduleBox::Words];
    const int* now = m_cells->getData();
    std::copy(now, now + RecScheduleBox::Words, words);
    for (int w = m_first; w < end(field); ++w)
        words[w] = int(field.value(word(field, w)));
    m_cells->setData(words);
}

QVariant CellWordsCodec::value() const
{
    return FunctionCodec::plainValue(m_cells);
}

void CellWordsCodec::store(FieldBytes& field)
{
    const int* words = m_cells->getData();
    for (int w = m_first; w < end(field); ++w)
        field.setValue(word(field, w), quint32(words[w]));
}
