// How far apart two colours stand for the eye: relative luminance and contrast ratio as the web's
// accessibility guidelines define them, so that the marks the list adds to a cell can be chosen to
// be seen and to leave the text readable.
#pragma once

#include <QColor>

namespace platform::gui {

// From 0 for black to 1 for white, from the colour's linearised sRGB parts.
double relativeLuminance(const QColor& colour);
// From 1 (the same lightness) to 21 (black against white); the order of the two does not matter.
double contrastRatio(const QColor& one, const QColor& other);

} // namespace platform::gui
