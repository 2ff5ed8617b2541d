// Files dropped on a window of the application are handed over like files the desktop opens with it:
// to the document opener that the runtime installs.
#pragma once

#include <string>

class QDragEnterEvent;
class QDropEvent;

namespace platform::gui {

// Where dropped files go. Not owned; nullptr removes it, and it must be removed before it goes.
// Files dropped while none is installed are not opened.
class DocumentOpener {
public:
  virtual void openDocument(const std::string& path) = 0;

protected:
  ~DocumentOpener() = default;
};
void setDocumentOpener(DocumentOpener* opener);

// Accepts a drag that carries local files.
void acceptFileDrag(QDragEnterEvent& event);
// Hands each dropped file to the document opener, once the drop itself has ended, so that a long
// listing does not hold up the desktop's drag and drop.
void handOverDroppedFiles(QDropEvent& event);

} // namespace platform::gui
