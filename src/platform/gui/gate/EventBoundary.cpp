#include "platform/gui/gate/EventBoundary.h"

#include "platform/core/PlatformErrors.h"
#include "platform/gui/gate/CommandYield.h"
#include "platform/gui/app/Dialogs.h"
#include "platform/gui/app/GuiErrors.h"
#include "platform/gui/app/Runtime.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <string>

namespace platform::gui {

namespace {

std::string_view errorKind(const std::exception& error) {
  if (dynamic_cast<const NilObjectException*>(&error))
    return "Missing object";
  if (dynamic_cast<const IOException*>(&error))
    return "Input/output error";
  if (dynamic_cast<const OutOfBoundsException*>(&error))
    return "Out of bounds";
  if (dynamic_cast<const IllegalCastException*>(&error))
    return "Wrong kind of object";
  return "Error";
}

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

void showMessage(const std::string& text) {
  try {
    messageBox(text);
  } catch (const std::exception&) {
    // Nothing is left to tell the user with; the handler has ended either way.
  }
}

// A message that enters through the gate: it waits while a command runs, and nothing starts while
// it is shown.
void startShowing(const std::string& text) {
  startCommand("Reporting a failure", [text] { showMessage(text); });
}

} // namespace

void reportFailure(std::string_view what, const std::exception& error, const FailureHeadline& headline) {
  const std::string text = failureText(what, error, headline);
  Runtime* runtime = Runtime::currentOrNull();
  if (runtime && runtime->commandYield().yielding())
    startShowing(text);
  else
    showMessage(text);
}

void reportFailureLater(std::string_view what, const std::exception& error) {
  if (!QCoreApplication::instance())
    return;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [text = failureText(what, error, {})] { startShowing(text); }, Qt::QueuedConnection);
}

} // namespace platform::gui
