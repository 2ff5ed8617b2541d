/*
 * Collects local file paths from drag-and-drop data, accepts drags that carry any, and on a drop
 * queues a call on the application object that hands each path to the opener set through
 * setDocumentOpener.
 */
#include "platform/gui/app/FileDrops.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMetaObject>
#include <QMimeData>
#include <QUrl>

#include <string>
#include <vector>

namespace platform::gui {

namespace {

DocumentOpener* g_opener = nullptr; // the runtime, while it runs

std::vector<std::string> localFiles(const QMimeData* data) {
  std::vector<std::string> paths;
  if (!data)
    return paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile())
      paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
  return paths;
}

} // namespace

void setDocumentOpener(DocumentOpener* opener) { g_opener = opener; }

void acceptFileDrag(QDragEnterEvent& event) {
  if (!localFiles(event.mimeData()).empty())
    event.acceptProposedAction();
}

void handOverDroppedFiles(QDropEvent& event) {
  std::vector<std::string> paths = localFiles(event.mimeData());
  // A drop without local files is left unaccepted.
  if (paths.empty())
    return;
  event.acceptProposedAction();
  // The queued call runs after this handler returns and reads g_opener only then, so an opener
  // removed in between opens nothing.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [paths = std::move(paths)] {
        for (const std::string& path : paths)
          if (g_opener)
            g_opener->openDocument(path);
      },
      Qt::QueuedConnection);
}

} // namespace platform::gui
