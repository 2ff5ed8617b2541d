// Files dropped on a window of the application are handed over like files the desktop opens with it:
// to the document opener that the window is made with.
#pragma once

#include <string>

class QDragEnterEvent;
class QDropEvent;

namespace platform::gui {

// Where dropped files go: the runtime.
class DocumentOpener {
public:
  virtual void openDocument(const std::string& path) = 0;

protected:
  ~DocumentOpener() = default;
};

// Accepts a drag that carries local files.
void acceptFileDrag(QDragEnterEvent& event);
// Hands each dropped file to the opener, once the drop itself has ended, so that a long listing does
// not hold up the desktop's drag and drop. The opener must outlive the event loop's next pass.
void handOverDroppedFiles(QDropEvent& event, DocumentOpener& opener);

} // namespace platform::gui
