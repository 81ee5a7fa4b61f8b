#pragma once
// The dialogs are laid out in dialog units, as their templates give them:
// one horizontal unit is a quarter of the dialog font's average character
// width, one vertical unit an eighth of its character height.

#include <QFont>
#include <QRect>

// The dialog font: Courier New 8 where installed, else Liberation Mono
// (metric-compatible), else the system's fixed-pitch font at 8 points.
QFont DialogFont();

class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& font);
    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const;
    int BaseWidth() const { return m_nBaseWidth; }
    int BaseHeight() const { return m_nBaseHeight; }

private:
    int m_nBaseWidth;  // average character width in pixels
    int m_nBaseHeight; // character height in pixels
};
