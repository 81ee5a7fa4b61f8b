#pragma once
// The dialogs are laid out in dialog units, as their templates give them:
// one horizontal unit is a quarter of the dialog font's average character
// width, one vertical unit an eighth of its character height.

#include <QFont>
#include <QRect>

// The font a template names, at its size in points: the family where it is
// installed; Courier New, which Linux seldom has, as Liberation Mono (the
// same metrics); else the system's fixed-pitch font.
QFont DialogFont(const char* family, int points);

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
