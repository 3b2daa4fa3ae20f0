// BT.601 video range in floating point: the oracle for pictures converted by
// the SDK and drawn by its views.
#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace bt601 {

inline QColor rgb(int y, int u, int v)
{
    const double c = 1.164383 * (y - 16);
    auto clip = [](double x) { return int(std::lround(std::min(255.0, std::max(0.0, x)))); };
    return QColor(clip(c + 1.596027 * (v - 128)), clip(c - 0.391762 * (u - 128) - 0.812968 * (v - 128)),
                  clip(c + 2.017232 * (u - 128)));
}

inline bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace bt601
