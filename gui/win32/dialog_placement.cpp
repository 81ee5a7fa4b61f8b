/*
 * Works out in plain integer arithmetic where a dialog's rectangle goes and how far its form is
 * scrolled.
 */
#include "gui/win32/dialog_placement.h"

#include <algorithm>

RECT FitIntoWorkArea(const RECT& window, const RECT& workArea)
{
    const LONG width = window.right - window.left;
    const LONG height = std::min(window.bottom - window.top, workArea.bottom - workArea.top);
    LONG left = std::min(window.left, workArea.right - width);
    // The left edge is applied last, so it wins when the window is wider than the area.
    left = std::max(left, workArea.left);
    LONG top = std::min(window.top, workArea.bottom - height);
    top = std::max(top, workArea.top);
    return RECT{left, top, left + width, top + height};
}

int ScrollOffset(int position, int hiddenPixels)
{
    if (hiddenPixels <= 0)
        return 0;
    // Adding half the range rounds to the nearest pixel: position 33 of 50 hidden pixels gives
    // (1650 + 50) / 100 = 17.
    return (std::clamp(position, 0, kScrollRange) * hiddenPixels + kScrollRange / 2) / kScrollRange;
}

int NextScrollPosition(int position, int code, int thumbPosition)
{
    int next = position;
    switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP:
        next = position - 1;
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        next = position + 1;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        next = thumbPosition;
        break;
    default:
        break;
    }
    return std::clamp(next, 0, kScrollRange);
}
