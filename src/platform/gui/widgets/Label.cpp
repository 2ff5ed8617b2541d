#include "platform/gui/widgets/Label.h"

#include "platform/core/PlatformErrors.h"
#include "platform/gui/widgets/Contrast.h"
#include "platform/gui/widgets/Window.h"

#include <QLabel>
#include <QPainter>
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
  return Qt::AlignLeft | Qt::AlignVCenter;
}

constexpr double kLeastTextContrast = 4.5; // body text, as the web's accessibility guidelines ask

// A label that keeps its own text colour paints its own ground, so that a desktop's palette cannot
// leave the text on a ground of its own lightness: the window's colour while the text reads on it,
// else black or white, whichever the text stands out from more.
class GroundedLabel final : public QLabel {
public:
  using QLabel::QLabel;
  void setOpaque(bool opaque) {
    m_opaque = opaque;
    update();
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    if (m_opaque) {
      const QColor window = palette().color(QPalette::Window);
      const QColor text = palette().color(QPalette::WindowText);
      QPainter(this).fillRect(rect(), contrastRatio(text, window) >= kLeastTextContrast ? window
                                                                                         : blackOrWhiteAgainst(text));
    }
    QLabel::paintEvent(event);
  }

private:
  bool m_opaque = true;
};

} // namespace

Label::Label(Window& owner) : Control(owner), m_label(new GroundedLabel(owner.contentArea())) {}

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
  shown.setWordWrap(false);
  shown.setTextInteractionFlags(design.selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
  QPalette palette = shown.palette();
  palette.setColor(QPalette::WindowText, QColor(design.textColor.red, design.textColor.green, design.textColor.blue));
  shown.setPalette(palette);
  static_cast<GroundedLabel&>(shown).setOpaque(!design.transparent);
  applyControlDesign(design.control);
}

std::string Label::text() const { return label().text().toStdString(); }

void Label::setText(std::string_view text) {
  label().setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace platform::gui
