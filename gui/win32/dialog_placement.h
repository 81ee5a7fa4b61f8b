#pragma once
// Where a dialog goes on the screen and how far it scrolls, apart from any
// window: a dialog keeps inside the work area of its monitor; one larger
// than that area is cut to it, with a scroll bar for each direction in
// which its form does not fit and the rest of the form within reach of it.

#include <windows.h>

// The window rectangle moved (and, when larger than the work area, cut to
// its width or height) so that it lies inside the work area.
RECT FitIntoWorkArea(const RECT& window, const RECT& workArea);

// The scroll bars a form needs in a room: a vertical one where the form is
// higher than the room, a horizontal one where it is wider. A bar takes
// room from the other direction (a vertical bar `barWidth` pixels of the
// width, a horizontal one `barHeight` of the height), so one bar can make
// the other needed.
struct CScrollBars {
    bool bVertical = false;
    bool bHorizontal = false;
};
CScrollBars NeededScrollBars(SIZE form, SIZE room, int barWidth, int barHeight);

// The window rectangle of a dialog whose client area holds exactly its
// form, kept inside the work area: where the form does not fit, the window
// is cut to the area with room for the scroll bars it then needs.
RECT FitDialogIntoWorkArea(const RECT& window, const RECT& workArea, int barWidth, int barHeight);

// A scroll bar of a dialog runs from 0 to 100; position p shows the form
// from p hundredths of its hidden part (the form's height, or width, less
// the client area's) on.
constexpr int kScrollRange = 100;
int ScrollOffset(int position, int hiddenPixels);

// The scroll bar's next position after a scroll request (SB_...): one step
// back or on for the line and page codes, the thumb's position for the
// thumb codes, unchanged for anything else; always within 0 to 100. The
// codes of the horizontal bar are those of the vertical one.
int NextScrollPosition(int position, int code, int thumbPosition);
