// The device's intelligent-analysis grid: rules and reported geometry are
// 704 x 576 units over the picture whatever its resolution. The live tile's
// overlay and the configuration pages both convert through here, so a rule
// drawn on a page lands where the tile shows it.
#pragma once

#include <cstdint>

namespace AnalysisGrid {

constexpr int Width = 704;
constexpr int Height = 576;

// A grid value to a picture of `pixels` along that axis: value * pixels /
// space in double precision, truncated toward zero, kept within 16 bits.
int16_t toView(int value, int pixels, int space);
// A picture position back to the grid: position * space / pixels, truncated.
int16_t toGrid(int position, int pixels, int space);

} // namespace AnalysisGrid
