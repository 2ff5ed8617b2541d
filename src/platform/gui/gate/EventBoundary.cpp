#include "platform/gui/gate/EventBoundary.h"

#include "platform/core/PlatformErrors.h"
#include "platform/gui/widgets/GuiErrors.h"

namespace platform::gui {

namespace {

// The kind of error that heads its cause; empty where the cause says all by itself.
std::string_view errorKind(const std::exception& error) {
  if (dynamic_cast<const MissingFileException*>(&error))
    return {};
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
  if (const std::string_view kind = errorKind(error); !kind.empty())
    text.append(kind).append(": ");
  text += error.what();
  // The causes come as phrases; in a message every sentence ends.
  if (!text.ends_with('.') && !text.ends_with('!') && !text.ends_with('?'))
    text += '.';
  return text;
}

} // namespace platform::gui
