// A rectangle on the picture's grid as the records keep it (a privacy
// zone, a region of interest): four u32 words, left, top, width and
// height, one after the other.
#pragma once

#include "RecordField.h"

struct GridRectFields
{
    RecordField left, top, width, height;

    // The four words from `at`, within their block.
    static constexpr GridRectFields at(int offset)
    {
        return {RecordField::u32(offset), RecordField::u32(offset + 4), RecordField::u32(offset + 8),
                RecordField::u32(offset + 12)};
    }
};
