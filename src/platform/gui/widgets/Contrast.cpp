#include "platform/gui/widgets/Contrast.h"

#include <algorithm>
#include <cmath>

namespace platform::gui {

namespace {

// The sRGB transfer curve undone: a part's share of light.
double linear(double part) {
  return part <= 0.04045 ? part / 12.92 : std::pow((part + 0.055) / 1.055, 2.4);
}

constexpr double kFlare = 0.05; // the light that a screen gives off even where it shows black

} // namespace

double relativeLuminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& one, const QColor& other) {
  const double a = relativeLuminance(one);
  const double b = relativeLuminance(other);
  return (std::max(a, b) + kFlare) / (std::min(a, b) + kFlare);
}

QColor blackOrWhiteAgainst(const QColor& colour) {
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  return contrastRatio(black, colour) >= contrastRatio(white, colour) ? black : white;
}

} // namespace platform::gui
