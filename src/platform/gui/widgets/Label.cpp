/*
 * Gives a Label control its toolkit label, made as a Qt child of the window's content area so that
 * the window owns it and may destroy it first. Every access goes through label(), which raises
 * NilObjectException once that widget has gone. applyDesign sets the text, alignment, colour,
 * selectability and background fill, then passes the shared part of the design to the control
 * base.
 */
#include "platform/gui/widgets/Label.h"

#include "platform/core/PlatformErrors.h"
#include "platform/gui/widgets/Window.h"

#include <QLabel>
#include <QPalette>

namespace platform::gui {

namespace {

Qt::Alignment toolkitAlignment(TextAlignment alignment) {
  switch (alignment) {
  case TextAlignment::Center:
    return Qt::AlignHCenter | Qt::AlignVCenter;
  case TextAlignment::Right:
    return Qt::AlignRight | Qt::AlignVCenter;
  case TextAlignment::Left:
    break;
  }
  // Left alignment and any value the switch does not name end up here; every alignment centres the
  // text vertically.
  return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

Label::Label(Window& owner) : Control(owner), m_label(new QLabel(owner.contentArea())) {}

Label::~Label() = default;

QWidget* Label::widget() const { return m_label.data(); }

QLabel& Label::label() const {
  if (!m_label)
    throw NilObjectException("The label's window has gone");
  return *m_label;
}

void Label::applyDesign(const LabelDesign& design) {
  QLabel& shown = label();
  shown.setText(QString::fromUtf8(design.text.data(), static_cast<qsizetype>(design.text.size())));
  shown.setAlignment(toolkitAlignment(design.alignment));
  // Wrapping stays off whatever the design says, so the label shows a single line.
  shown.setWordWrap(false);
  shown.setTextInteractionFlags(design.selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
  QPalette palette = shown.palette();
  palette.setColor(QPalette::WindowText, QColor(design.textColor.red, design.textColor.green, design.textColor.blue));
  shown.setPalette(palette);
  // A transparent label paints no background of its own.
  shown.setAutoFillBackground(!design.transparent);
  applyControlDesign(design.control);
}

std::string Label::text() const { return label().text().toStdString(); }

void Label::setText(std::string_view text) {
  label().setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace platform::gui
