/*
 * Pages are named by the number of their first cell, counted from 0, and integer division turns
 * any cell number into such a start.
 */
#include "WallPaging.h"

namespace WallPaging {

int pageOf(int cell, int n)
{
    // The division drops the remainder: with n = 4, cell 10 gives 10 / 4 * 4 = 8. Without a
    // positive n the start is 0.
    return n > 0 && cell > 0 ? cell / n * n : 0;
}

int next(int start, int n, int lastOccupied)
{
    const int s = start + n;
    return s > lastOccupied ? 0 : s;
}

int previous(int start, int n, int lastOccupied)
{
    const int s = start - n;
    // From start 0 with n = 4 and last occupied cell 10, the step gives -4 and wraps to 8.
    return s < 0 ? pageOf(lastOccupied, n) : s;
}

int bounded(int start, int n, int lastOccupied)
{
    return start > lastOccupied ? pageOf(lastOccupied, n) : start;
}

int currentPage(int start, int n)
{
    return n > 0 ? start / n + 1 : 1;
}

int lastPage(int n, int lastOccupied)
{
    return pageOf(lastOccupied, n) / (n > 0 ? n : 1) + 1;
}

} // namespace WallPaging
