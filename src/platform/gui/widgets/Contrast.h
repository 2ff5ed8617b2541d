// How far apart two colours stand for the eye: relative luminance and contrast ratio as the web's
// accessibility guidelines define them, so that marks can be chosen to be seen and text to be read.
#pragma once

#include <QColor>

namespace platform::gui {

// From 0 for black to 1 for white, from the colour's linearised sRGB parts.
double relativeLuminance(const QColor& colour);
// From 1 (the same lightness) to 21 (black against white); the order of the two does not matter.
double contrastRatio(const QColor& one, const QColor& other);
// Black or white, whichever stands out more from the colour: against any colour by 4.5:1 or more.
QColor blackOrWhiteAgainst(const QColor& colour);

} // namespace platform::gui
