/*
 * A drawing surface with a size and a draw colour. Made with a painter, fillRect paints with it;
 * made without one, it keeps only its size and colour, and fillRect draws nothing.
 */
#include "platform/gui/widgets/Graphics.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace platform::gui {

Graphics::Graphics(QPainter& painter, double width, double height, Color drawColor)
    : m_painter(&painter), m_width(width), m_height(height), m_drawColor(drawColor) {}

Graphics::Graphics(double width, double height, Color drawColor)
    : m_painter(nullptr), m_width(width), m_height(height), m_drawColor(drawColor) {}

void Graphics::fillRect(double x, double y, double width, double height) {
  if (!m_painter)
    return;
  // The QColor is built from the three parts alone, so the fill is opaque.
  m_painter->fillRect(QRectF(x, y, width, height), QColor(m_drawColor.red, m_drawColor.green, m_drawColor.blue));
}

} // namespace platform::gui
