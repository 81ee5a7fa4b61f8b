#pragma once
// How a window keeps inside the screen's available area, apart from any
// widget: a dialog takes as much of its form as fits and scrolls in each
// direction in which it does not; a window goes as near its wanted place as
// it can while inside the area.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// Room for the frame that the window system puts round a window before it
// is known: a title bar and thin borders.
constexpr QMargins kFrameAllowance(8, 32, 8, 8);

// How a dialog's form fits into the room on a screen: the size the dialog
// takes, and the scroll bars it shows.
struct CDialogFit {
    QSize size;
    bool bVerticalBar = false;
    bool bHorizontalBar = false;

    bool operator==(const CDialogFit&) const = default;
};

// The whole form when it fits into `available`; else as much of it as
// fits, with a scroll bar beside it (vertical, scrollBars.width() wide) or
// below it (horizontal, scrollBars.height() high) for each direction in
// which the form does not.
CDialogFit FitDialog(QSize form, QSize available, QSize scrollBars);

// The top-left corner of a window frame of `frame` size, as near `wanted`
// as it goes inside `area`. A frame larger than the area starts at the
// area's top or left edge, so that its title bar and menu stay in reach.
QPoint PositionInside(QPoint wanted, QSize frame, const QRect& area);

// The window (its inside, without the frame of `margins` round it) as near
// `wanted` as it goes with its frame inside `area`.
QRect PlaceInside(const QRect& wanted, const QMargins& margins, const QRect& area);
