/*
 * Wraps a toolkit label placed in the owning window's content area. applyDesign sets its text,
 * alignment, selectability, text colour and background in one pass, then the design common to all
 * controls. Text passes in and out as UTF-8.
 */
#include "platform/gui/Label.h"

#include "platform/gui/Window.h"

#include <QLabel>
#include <QPalette>

namespace platform::gui {

namespace {

// Center and Right map to their own alignment; Left and any other value fall back to left. Every
// case is centred vertically.
Qt::Alignment toolkitAlignment(TextAlignment alignment) {
  switch (alignment) {
  case TextAlignment::Center:
    return Qt::AlignHCenter | Qt::AlignVCenter;
  case TextAlignment::Right:
    return Qt::AlignRight | Qt::AlignVCenter;
  case TextAlignment::Left:
    break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

Label::Label(Window& owner) : Control(owner), m_label(std::make_unique<QLabel>(owner.contentArea())) {}

Label::~Label() = default;

QWidget* Label::widget() const { return m_label.get(); }

void Label::applyDesign(const LabelDesign& design) {
  m_label->setText(QString::fromUtf8(design.text.data(), static_cast<qsizetype>(design.text.size())));
  m_label->setAlignment(toolkitAlignment(design.alignment));
  m_label->setWordWrap(false);
  m_label->setTextInteractionFlags(design.selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
  // The colour goes through a copy of the label's palette, set back whole, so the other colours
  // stay as they were.
  QPalette palette = m_label->palette();
  palette.setColor(QPalette::WindowText, QColor(design.textColor.red, design.textColor.green, design.textColor.blue));
  m_label->setPalette(palette);
  // An opaque label fills its rectangle with its palette's background; a transparent one lets the
  // content area show through.
  m_label->setAutoFillBackground(!design.transparent);
  applyControlDesign(design.control);
}

// The text comes back as UTF-8; bytes that were not valid UTF-8 on the way in do not come back
// unchanged.
std::string Label::text() const { return m_label->text().toStdString(); }

void Label::setText(std::string_view text) {
  m_label->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace platform::gui
