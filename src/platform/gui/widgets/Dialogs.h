// The platform's modal dialogs, and the seam through which tests answer them without a user.
#pragma once

#include "platform/core/FileReference.h"

#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace platform::gui {

class FileTypeRegistry;

// While installed, dialogs are answered by it instead of being shown.
class DialogResponder {
public:
  virtual ~DialogResponder() = default;
  virtual void messageBox(const std::string& text) = 0;
  // The file chosen, or nothing for cancel; the filter names registered file types.
  virtual std::optional<platform::FileReference> openFile(const std::string& filter) = 0;
  virtual std::optional<platform::FileReference> saveFile(const std::string& filter, const std::string& defaultName) = 0;
};

// Not owned; nullptr brings back the real dialogs.
void setDialogResponder(DialogResponder* responder);

// What every modal dialog calls before it blocks any window (the command gate passes the input that
// waits).
class ModalDialogHook {
public:
  virtual void beforeModalDialog() = 0;

protected:
  ~ModalDialogHook() = default;
};

// The modal dialogs of the runtime that makes them. The file dialogs' filters name the registered
// file types.
class Dialogs {
public:
  // The file types must outlive the dialogs.
  explicit Dialogs(const FileTypeRegistry& fileTypes) : m_fileTypes(fileTypes) {}
  Dialogs(const Dialogs&) = delete;
  Dialogs& operator=(const Dialogs&) = delete;

  // Set once by the runtime, which makes the hook after the dialogs; not owned, and it must be
  // removed (nullptr) before it goes.
  void setModalDialogHook(ModalDialogHook* hook) { m_modalDialogHook = hook; }

  // A modal message box; returns when the user has dismissed it. Given the window that the message
  // is about, the box stands over that window, and the window is in front with the focus
  // afterwards; otherwise it stands over the active window.
  void messageBox(std::string_view text, QWidget* about = nullptr);
  // The filter names registered file types, joined by ";"; the dialog offers the files of all of
  // them. Nothing is given back when the user cancels.
  std::optional<platform::FileReference> getOpenFile(std::string_view filter);
  std::optional<platform::FileReference> getSaveFile(std::string_view filter, std::string_view defaultName);

private:
  void beforeModalDialog();

  const FileTypeRegistry& m_fileTypes;
  ModalDialogHook* m_modalDialogHook = nullptr;
};

} // namespace platform::gui
