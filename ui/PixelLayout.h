#pragma once
#include <QLabel>
#include <QString>
#include <QWidget>

// The windows place their controls in pixels, measured for the small default
// font: the controls and texts fit only in that font.
namespace vr {

// Gives a window that font; its controls take it from the window.
void UsePixelLayoutFont(QWidget& window);

// A label with its top-left corner at (x, y), as large as its text.
QLabel* Label(QWidget* parent, const QString& text, int x, int y);

}  // namespace vr
