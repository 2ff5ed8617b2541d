// Files dropped on a window of the application are handed over like files the desktop opens with it.
#pragma once

class QDragEnterEvent;
class QDropEvent;

namespace platform::gui {

// Accepts a drag that carries local files.
void acceptFileDrag(QDragEnterEvent& event);
// Hands each dropped file to the application's open-document event, once the drop itself has ended,
// so that a long listing does not hold up the desktop's drag and drop.
void handOverDroppedFiles(QDropEvent& event);

} // namespace platform::gui
