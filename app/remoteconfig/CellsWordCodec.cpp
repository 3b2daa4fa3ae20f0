/*
 * Masks the word with `cells` both ways: with mask 0xF, a field of 0x13 shows cells 0 and 1.
 */
#include "CellsWordCodec.h"

#include "RecScheduleBox.h"

CellsWordCodec::CellsWordCodec(RecScheduleBox* row, quint32 cells)
    : FunctionCodec(
          row, [row, cells](const FieldBytes& field) { row->setData(int(field.value() & cells)); },
          [row, cells](FieldBytes& field) { field.setValue(quint32(row->getData()[0]) & cells); })
{
}
