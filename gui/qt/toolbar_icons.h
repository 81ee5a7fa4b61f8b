#pragma once
// The icons of the window, painted from the drawings that both windows
// share (gui/icons/icon_drawings.h): the program's icon (a chip) and the
// five toolbar buttons.

#include <QIcon>

QIcon ApplicationIcon();
QIcon PackIcon();
QIcon UnpackIcon();
QIcon IniIcon();
QIcon PasswordIcon();
QIcon AboutIcon();
