#include "gui/win32/dialog_placement.h"

#include <algorithm>

RECT FitIntoWorkArea(const RECT& window, const RECT& workArea)
{
    const LONG width = std::min(window.right - window.left, workArea.right - workArea.left);
    const LONG height = std::min(window.bottom - window.top, workArea.bottom - workArea.top);
    LONG left = std::min(window.left, workArea.right - width);
    left = std::max(left, workArea.left);
    LONG top = std::min(window.top, workArea.bottom - height);
    top = std::max(top, workArea.top);
    return RECT{left, top, left + width, top + height};
}

CScrollBars NeededScrollBars(SIZE form, SIZE room, int barWidth, int barHeight)
{
    // Twice round settles it: a bar that the other one made needed.
    CScrollBars bars;
    for (int round = 0; round < 2; ++round) {
        bars.bVertical = form.cy > room.cy - (bars.bHorizontal ? barHeight : 0);
        bars.bHorizontal = form.cx > room.cx - (bars.bVertical ? barWidth : 0);
    }
    return bars;
}

RECT FitDialogIntoWorkArea(const RECT& window, const RECT& workArea, int barWidth, int barHeight)
{
    // The whole window against the area: its frame takes the same room
    // from the form in both.
    const SIZE size{window.right - window.left, window.bottom - window.top};
    const SIZE area{workArea.right - workArea.left, workArea.bottom - workArea.top};
    const CScrollBars bars = NeededScrollBars(size, area, barWidth, barHeight);
    RECT wanted = window;
    if (bars.bVertical)
        wanted.right += barWidth;
    if (bars.bHorizontal)
        wanted.bottom += barHeight;
    return FitIntoWorkArea(wanted, workArea);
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
