#pragma once
// The main window's menu, toolbar and accelerators as tables, and the
// window objects made from them.

#include <windows.h>

#include <span>

struct CMenuItem {
    int command; // 0 for a menu's heading
    const char* text;
};

// The menu bar: each heading followed by its items.
std::span<const CMenuItem> FrameMenu();

struct CToolButton {
    int command;
    int iconId;
    const char* prompt;  // what the command does
    const char* tooltip; // the button's tip
};

// The toolbar's buttons, in order.
std::span<const CToolButton> FrameToolbar();

// The accelerator table: the standard keys of a document window.
std::span<const ACCEL> FrameAccelerators();

HMENU CreateFrameMenu();
HACCEL CreateFrameAccelerators();
// The toolbar as a child of `frame`, with its icons in an image list of
// `iconSize` pixels and the tips of its buttons; nullptr when it cannot be
// made.
HWND CreateFrameToolbar(HWND frame, HINSTANCE instance, int iconSize);
// The tooltip of a toolbar command ("" for none).
const char* ToolbarTip(int command);
