#pragma once
// The icons of the window, drawn here rather than loaded: the program's
// icon (a chip) and the five toolbar buttons.

#include <QIcon>

QIcon ApplicationIcon();
QIcon PackIcon();
QIcon UnpackIcon();
QIcon IniIcon();
QIcon PasswordIcon();
QIcon AboutIcon();
