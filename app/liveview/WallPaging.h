// Paging of the video wall, as pure arithmetic over cell numbers. A page is
// the run of n consecutive cells that fills the shown layout; paging never
// goes past the page of the last occupied cell (0 when none is occupied), so
// an empty wall has one page.
#pragma once

namespace WallPaging {

// Page start after "next page": one page on, back to 0 past the last
// occupied cell.
int next(int start, int n, int lastOccupied);
// Page start after "previous page": one page back, to the last page before
// the first.
int previous(int start, int n, int lastOccupied);
// The start of the page that holds cell.
int pageOf(int cell, int n);
// A start past the last occupied cell moves to that cell's page.
int bounded(int start, int n, int lastOccupied);
// The page numbers shown, counted from 1.
int currentPage(int start, int n);
int lastPage(int n, int lastOccupied);

} // namespace WallPaging
