/*
 * Collects the local files that a drag carries, as paths in the system's file name encoding. A
 * drag is accepted only when it carries at least one. On a drop, the paths are moved into a queued
 * call, which hands each one to the opener on a later pass of the event loop.
 */
#include "platform/gui/widgets/FileDrops.h"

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

std::vector<std::string> localFiles(const QMimeData* data) {
  std::vector<std::string> paths;
  if (!data)
    return paths;
  // URLs that are not local files are skipped, so a drop of only web links is neither accepted nor
  // handed over.
  for (const QUrl& url : data->urls())
    if (url.isLocalFile())
      paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
  return paths;
}

} // namespace

void acceptFileDrag(QDragEnterEvent& event) {
  if (!localFiles(event.mimeData()).empty())
    event.acceptProposedAction();
}

void handOverDroppedFiles(QDropEvent& event, DocumentOpener& opener) {
  std::vector<std::string> paths = localFiles(event.mimeData());
  if (paths.empty())
    return;
  event.acceptProposedAction();
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [paths = std::move(paths), &opener] {
        for (const std::string& path : paths)
          opener.openDocument(path);
      },
      Qt::QueuedConnection);
}

} // namespace platform::gui
