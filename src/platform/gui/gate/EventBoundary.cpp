#include "platform/gui/gate/EventBoundary.h"

#include "platform/core/PlatformErrors.h"
#include "platform/gui/widgets/GuiErrors.h"

namespace platform::gui {

namespace {

std::string_view errorKind(const std::exception& error) {
  if (dynamic_cast<const NilObjectException*>(&error))
    return "Missing object";
  // The two that a listing meets most are told as what they are, not as a failed read.
  if (dynamic_cast<const DamagedFileException*>(&error))
    return "The file is damaged";
  if (dynamic_cast<const ShortenedFileException*>(&error))
    return "The file became shorter while it was read";
  if (dynamic_cast<const IOException*>(&error))
    return "Input/output error";
  if (dynamic_cast<const OutOfBoundsException*>(&error))
    return "Out of bounds";
  if (dynamic_cast<const IllegalCastException*>(&error))
    return "Wrong kind of object";
  return "Error";
}

} // namespace

std::string failureText(std::string_view what, const std::exception& error, const FailureHeadline& headline) {
  std::string text = headline ? headline() : std::string();
  if (text.empty())
    text.append(what).append(" failed.");
  text += "\n\n";
  text += errorKind(error);
  text += ": ";
  text += error.what();
  return text;
}

} // namespace platform::gui
