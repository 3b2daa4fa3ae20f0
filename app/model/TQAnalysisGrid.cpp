#include "TQAnalysisGrid.h"

#include <algorithm>
#include <limits>

namespace AnalysisGrid {

namespace {

int16_t gridClamped(double v)
{
    // A value past 16 bits (a picture far larger than the grid) stays at the
    // edge rather than wrapping to the other side.
    const double t = double(int64_t(v));
    return int16_t(std::clamp<double>(t, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

} // namespace

int16_t toView(int value, int pixels, int space)
{
    if (space <= 0)
        return 0;
    return gridClamped(double(value) * pixels / space);
}

int16_t toGrid(int position, int pixels, int space)
{
    if (pixels <= 0)
        return 0;
    return gridClamped(double(position) * space / pixels);
}

} // namespace AnalysisGrid
