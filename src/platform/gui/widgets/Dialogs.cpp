#include "platform/gui/widgets/Dialogs.h"

#include "platform/gui/widgets/DisplayText.h"
#include "platform/gui/widgets/FileType.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>

namespace platform::gui {

namespace {

// The test seam, global so that a test answers the dialogs of whatever runtime it makes without
// reaching into it; null in the application.
DialogResponder* g_responder = nullptr;

// "name, name (*.a *.A *.b *.B)": the patterns of every named type, in both letter cases, because
// the toolkit compares names case-sensitively on Linux.
QString toolkitFilter(const FileTypeRegistry& fileTypes, std::string_view filter) {
  QStringList names;
  QStringList patterns;
  const QString text = QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size()));
  for (const QString& name : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    names << name;
    const std::shared_ptr<FileType> type = fileTypes.find(name.toStdString());
    if (!type)
      continue;
    for (const QString& extension :
         QString::fromStdString(type->extensions()).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      patterns << QLatin1Char('*') + extension.toLower();
      patterns << QLatin1Char('*') + extension.toUpper();
    }
  }
  if (patterns.isEmpty())
    patterns << QStringLiteral("*");
  patterns.removeDuplicates();
  return names.join(QLatin1String(", ")) + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

std::optional<platform::FileReference> chosenFile(const QString& path) {
  if (path.isEmpty())
    return std::nullopt;
  return platform::FileReference(QFile::encodeName(path).toStdString());
}

// A default name that the system cannot decode is shown in another form (see displayFileName), so
// encoding the shown form would name another file; kept as it is, it gives back its own bytes.
std::optional<platform::FileReference> chosenSaveFile(const QString& path, const QString& shownDefault,
                                                      std::string_view defaultName) {
  const QFileInfo chosen(path);
  if (path.isEmpty() || chosen.fileName() != shownDefault)
    return chosenFile(path);
  std::filesystem::path directory(QFile::encodeName(chosen.absolutePath()).toStdString());
  return platform::FileReference(directory / std::filesystem::path(std::string(defaultName)));
}

} // namespace

void setDialogResponder(DialogResponder* responder) { g_responder = responder; }

// What a running command's yields left waiting goes before a dialog blocks the windows it was for.
void Dialogs::beforeModalDialog() {
  if (m_modalDialogHook)
    m_modalDialogHook->beforeModalDialog();
}

void Dialogs::messageBox(std::string_view text, QWidget* about) {
  beforeModalDialog();
  const std::string message(text);
  if (g_responder) {
    g_responder->messageBox(message);
    return;
  }
  // A window just opened may not be the active one yet; the message still belongs to it.
  const QPointer<QWidget> window = about && about->isVisible() ? about->window() : nullptr;
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), QString::fromStdString(message),
                  QMessageBox::Ok, window ? window.data() : QApplication::activeWindow());
  box.exec();
  // Left to itself, the focus goes back to the window that was in front before the message's window.
  if (window && window->isVisible()) {
    window->raise();
    window->activateWindow();
  }
}

std::optional<platform::FileReference> Dialogs::getOpenFile(std::string_view filter) {
  beforeModalDialog();
  if (g_responder)
    return g_responder->openFile(std::string(filter));
  return chosenFile(QFileDialog::getOpenFileName(QApplication::activeWindow(), QStringLiteral("Open"), QString(),
                                                 toolkitFilter(m_fileTypes, filter)));
}

std::optional<platform::FileReference> Dialogs::getSaveFile(std::string_view filter, std::string_view defaultName) {
  beforeModalDialog();
  if (g_responder)
    return g_responder->saveFile(std::string(filter), std::string(defaultName));
  const QString name = displayFileName(defaultName);
  const QString path =
      QFileDialog::getSaveFileName(QApplication::activeWindow(), QStringLiteral("Save As"), name,
                                   toolkitFilter(m_fileTypes, filter));
  return chosenSaveFile(path, name, defaultName);
}

} // namespace platform::gui
