// A row of cells over one word (the hours of a day): cell k is bit k of the
// word. Bits outside `cells` are not shown, and a store writes the word
// whole with them clear, as the device expects its hour masks.
#pragma once

#include "FunctionCodec.h"

class RecScheduleBox;

class CellsWordCodec : public FunctionCodec
{
public:
    CellsWordCodec(RecScheduleBox* row, quint32 cells);
};
