#pragma once
// Where a dialog goes on the screen and how far a tall one scrolls, apart
// from any window: a dialog keeps inside the work area of its monitor, and
// one taller than that area gets its height, a vertical scroll bar and the
// rest of its form within reach of it.

#include <windows.h>

// The window rectangle moved (and, when taller than the work area, cut to
// its height) so that it lies inside the work area; a window wider than
// the area keeps its left edge at the area's.
RECT FitIntoWorkArea(const RECT& window, const RECT& workArea);

// The vertical scroll bar of a dialog runs from 0 to 100; position p shows
// the form from p hundredths of its hidden part (the form's height less
// the client area's) down.
constexpr int kScrollRange = 100;
int ScrollOffset(int position, int hiddenPixels);

// The scroll bar's next position after a scroll request (SB_...): one step
// up or down for the line and page codes, the thumb's position for the
// thumb codes, unchanged for anything else; always within 0 to 100.
int NextScrollPosition(int position, int code, int thumbPosition);
