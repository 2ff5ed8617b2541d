// The drawing surface of one list cell: origin at the cell's top-left corner, as large as the cell.
#pragma once

#include "platform/gui/app/Color.h"

class QPainter;

namespace platform::gui {

class Graphics {
public:
  // The painter must outlive the surface; it is already translated and clipped to the cell.
  Graphics(QPainter& painter, double width, double height, Color drawColor);

  double width() const { return m_width; }
  double height() const { return m_height; }
  Color drawColor() const { return m_drawColor; }
  void setDrawColor(Color color) { m_drawColor = color; }
  // Fills the rectangle in the drawing colour.
  void fillRect(double x, double y, double width, double height);

private:
  QPainter& m_painter;
  double m_width;
  double m_height;
  Color m_drawColor;
};

} // namespace platform::gui
