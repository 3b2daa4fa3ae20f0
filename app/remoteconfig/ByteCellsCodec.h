// A row of cells over a byte per cell (the alarm outputs an event sets off):
// cell k shows checked while byte k is not 0; a store writes 1 or 0 into
// the byte of each of the first `cells` cells (a field may hold more bytes
// than the row has cells: those stay). Each byte is a field of its own, so
// the row is a function codec over all of them: the toolkit's one for
// every page with such a row.
#pragma once

#include "FunctionCodec.h"

class RecScheduleBox;

class ByteCellsCodec : public FunctionCodec
{
public:
    // cells: how many of the field's bytes the row shows, from its start.
    ByteCellsCodec(RecScheduleBox* row, int cells);

    static void show(RecScheduleBox* row, int cells, const FieldBytes& field);
    static void store(const RecScheduleBox* row, int cells, FieldBytes& field);
};
