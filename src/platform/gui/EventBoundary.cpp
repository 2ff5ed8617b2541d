/*
 * Turns an exception caught where the toolkit calls in into text for the user, and shows it in a
 * modal box. failureText builds the text right away from the exception. showFailure shows it, or
 * hands it to the command yield while a yield runs. reportFailureLater leaves the showing to a
 * queued call on the application object.
 */
#include "platform/gui/EventBoundary.h"

#include "platform/core/PlatformErrors.h"
#include "platform/gui/CommandYield.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/GuiErrors.h"
#include "platform/gui/PartWayFailure.h"
#include "platform/gui/Runtime.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <string>

namespace platform::gui {

namespace {

std::string_view errorKind(const std::exception& error) {
  // The casts are tried in this order and the first match names the kind; any other exception is
  // just "Error".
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

std::string failureText(std::string_view what, const std::exception& error) {
  std::string text;
  // Example: what "Saving" with an IOException whose what() is "disk full" gives "Saving
  // failed.\n\nInput/output error: disk full".
  if (const auto* partWay = dynamic_cast<const PartWayIOException*>(&error))
    text = partWay->headline();
  else
    text.append(what).append(" failed.");
  text += "\n\n";
  text += errorKind(error);
  text += ": ";
  text += error.what();
  return text;
}

// A message box handles input; one raised while a command yields waits for the command's end.
void showFailure(const std::string& text) {
  Runtime* runtime = Runtime::currentOrNull();
  if (runtime && runtime->commandYield().yielding()) {
    // The lambda holds its own copy of the text; when held-back work runs, showFailure checks the
    // yield again before showing anything.
    runtime->commandYield().holdBack([text] { showFailure(text); });
    return;
  }
  try {
    messageBox(text);
  } catch (const std::exception&) {
    // Nothing is left to tell the user with; the handler has ended either way.
  }
}

} // namespace

void reportFailure(std::string_view what, const std::exception& error) { showFailure(failureText(what, error)); }

void reportFailureLater(std::string_view what, const std::exception& error) {
  // Without an application object there is no event loop to queue on, so the failure goes unshown.
  if (!QCoreApplication::instance())
    return;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [text = failureText(what, error)] { showFailure(text); }, Qt::QueuedConnection);
}

} // namespace platform::gui
