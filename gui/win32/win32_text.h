#pragma once
// Texts between the core (8-bit strings, as the files hold them) and the
// window: the window uses the 8-bit ("A") calls throughout, in the code
// page of the system, as file names are; only dialog templates hold
// UTF-16, converted here.

#include <windows.h>

#include <string>

// The text in UTF-16 from the system code page.
std::wstring WideFromSystem(const std::string& text);
// The text of a window or control.
std::string WindowText(HWND window);
// The text of one entry of a list box ("" for no such entry).
std::string ListEntryText(HWND list, int index);
