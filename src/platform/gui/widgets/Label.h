// A static text label: one line of text whose text can be set at run time.
#pragma once

#include "platform/gui/widgets/Color.h"
#include "platform/gui/widgets/Control.h"

#include <string>
#include <string_view>

#include <QPointer>

class QLabel;

namespace platform::gui {

enum class TextAlignment { Left, Center, Right };

struct LabelDesign {
  ControlDesign control;
  std::string_view text;
  TextAlignment alignment = TextAlignment::Left;
  Color textColor;
  bool transparent = false;
  bool selectable = false;
};

class Label final : public Control {
public:
  explicit Label(Window& owner);
  ~Label() override;

  QWidget* widget() const override;
  void applyDesign(const LabelDesign& design);

  std::string text() const;
  void setText(std::string_view text);

private:
  // Raises NilObjectException once the toolkit label has gone with its window.
  QLabel& label() const;

  QPointer<QLabel> m_label; // owned by the window's content area, its Qt parent
};

} // namespace platform::gui
