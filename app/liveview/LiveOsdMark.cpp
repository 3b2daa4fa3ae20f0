/*
 * Lays out seven one-letter marks around the middle of a cell. item() takes its font size and slot
 * width from fontSize() and spacing(), then picks letter, place and colour by type. H sits on the
 * centre, I, M and R go outwards to its left, P, A and O to its right. Nothing is stored between
 * calls.
 */
#include "LiveOsdMark.h"

namespace LiveOsdMark {

namespace {

constexpr int NarrowWidth = 210;
const QColor Red(255, 0, 0);
const QColor Green(0, 255, 0);
const QColor Yellow(255, 255, 0);
const QColor Blue(0, 0, 255);

} // namespace

int fontSize(int width)
{
    return width <= NarrowWidth ? 14 : 22;
}

int spacing(int width)
{
    // Seven slots of 30 just fit the first wide cell: at width 211 R starts at 105 - 15 - 90 = 0
    // and O ends at 210. At 210 the spacing is 210 / 7 - 2 = 28.
    return width <= NarrowWidth ? width / 7 - 2 : 30;
}

Item item(int type, int flag, int width)
{
    Item it;
    it.fontSize = fontSize(width);
    const int s = spacing(width);
    const int mid = width / 2 - s / 2;
    switch (type) {
    // H and R ignore flag and keep the red that Item starts with.
    case H:
        it.letter = QStringLiteral("H");
        it.left = mid;
        break;
    case R:
        it.letter = QStringLiteral("R");
        it.left = mid - 3 * s;
        break;
    case I:
        it.letter = QStringLiteral("I");
        it.left = mid - s;
        it.colour = flag == 1 ? Red : Green;
        break;
    case M:
        it.letter = QStringLiteral("M");
        it.left = mid - 2 * s;
        it.colour = flag != 0 ? Red : Green;
        break;
    case P:
        it.letter = QStringLiteral("P");
        it.left = width / 2 + s / 2;
        it.colour = flag != 0 ? Red : Yellow;
        break;
    case A:
        it.letter = QStringLiteral("A");
        it.left = width / 2 + s / 2 + s;
        it.colour = flag != 0 ? Red : Blue;
        break;
    case O:
        it.letter = QStringLiteral("O");
        it.left = width / 2 + s / 2 + 2 * s;
        it.colour = flag != 0 ? Red : Green;
        break;
    default:
        return it; // no letter, left 0, right -1
    }
    it.known = true;
    it.right = type == R ? 2 * it.left + s - 1 : it.left + s;
    return it;
}

} // namespace LiveOsdMark
