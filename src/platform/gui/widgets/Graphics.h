// The drawing surface of one list cell: origin at the cell's top-left corner, as large as the cell.
#pragma once

#include "platform/gui/widgets/Color.h"

#include <string>
#include <utility>

class QPainter;

namespace platform::gui {

class Graphics {
public:
  // The painter must outlive the surface; it is already translated and clipped to the cell.
  Graphics(QPainter& painter, double width, double height, Color drawColor);
  // A surface that draws nothing: the list asks a handler through it what a cell's look means.
  Graphics(double width, double height, Color drawColor);

  double width() const { return m_width; }
  double height() const { return m_height; }
  Color drawColor() const { return m_drawColor; }
  void setDrawColor(Color color) { m_drawColor = color; }
  // Fills the rectangle in the drawing colour.
  void fillRect(double x, double y, double width, double height);

  // What the cell's look says beyond its text, in words, for those who do not see it: a handler
  // that flags a cell by its colour says here what the colour means. Empty: nothing beyond the text.
  const std::string& note() const { return m_note; }
  void setNote(std::string note) { m_note = std::move(note); }

private:
  QPainter* m_painter; // nullptr: the surface draws nothing
  double m_width;
  double m_height;
  Color m_drawColor;
  std::string m_note;
};

} // namespace platform::gui
