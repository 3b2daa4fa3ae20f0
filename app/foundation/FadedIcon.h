// An icon whose disabled state is its own picture faded. The style's own
// disabled picture of a light glyph on the dark panels is hardly darker than
// the enabled one, so a button the user may not press looked like one he may.
#pragma once

#include <QIcon>

QIcon withFadedDisabled(const QIcon& icon);
