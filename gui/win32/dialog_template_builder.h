#pragma once
// The dialogs' templates in memory, as the dialog manager takes them
// (DLGTEMPLATE and one DLGITEMTEMPLATE per control, DS_SETFONT), built from
// the shared table (app/dialog_templates.h) when a dialog opens: the sizes
// are the table's dialog units, the font its name and size.

#include "app/dialog_templates.h"

#include <windows.h>

#include <vector>

// The window class (as the predefined atom) and the style of a control.
struct CControlClass {
    WORD atom;
    DWORD style;
};
CControlClass ControlClass(const ControlTemplate& control);

DWORD DialogStyle(const DialogTemplate& dialog);

// The template; an icon control shows the icon resource `iconId`. The
// words are aligned as the dialog manager needs them (the vector's storage
// is aligned for DWORDs).
std::vector<DWORD> BuildDialogTemplate(const DialogTemplate& dialog, WORD iconId);
