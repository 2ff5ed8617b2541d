// File names on their way between the file system's bytes and what the windows and menus show.
#include "ShellTestSupport.h"

#include "DialogWatch.h"

#include "shell/MenuBar1.h"

#include <QFileDialog>
#include <QTimer>

#include <filesystem>

namespace {

using shell::App;
using shell::WinList;
using testing_support::ByteOrder;
using testing_support::Entry;
using testing_support::TempFile;
using testing_support::TiffBuilder;

// Writes a little-endian TIFF with one directory entry under the given name, so each test controls
// the exact bytes of the name.
TempFile smallFile(const std::string& name) {
  TiffBuilder builder(ByteOrder::Little);
  builder.header(8).ifd(8, {Entry{256, 3, 1, testing_support::ValueField::u16(64)}});
  return builder.write(name);
}

class FileNamesTest : public shell_testing::StartedApp {
protected:
  // Opens the file as the desktop hands it over and gives back its window.
  std::shared_ptr<WinList> handOver(const TempFile& file) {
    App::instance().Event_OpenDocument(platform::FileReference(file.path()));
    // The window just opened is taken to be the last one in runtime.windows(). The cast gives null
    // for any other window type, which the callers assert against.
    return std::dynamic_pointer_cast<WinList>(runtime.windows().back());
  }

  static QAction& lastWindowMenuAction() {
    platform::gui::MenuItem& menu = shell::requireChild(*shell::MenuBar1::instance(), "WindowMenu");
    // The last item in the Window menu is the entry of the most recently opened window.
    return *menu.item(menu.count() - 1).action();
  }
};

TEST_F(FileNamesTest, NamesShowDecodedAndEscapedInTitlesAndTheWindowMenu) {
  struct Case {
    const char* what;
    std::string fileName;
    QString title;
    QString menuText;
  };
  // Each case pairs the raw bytes of a file name with the decoded or escaped title, and with the
  // menu text, which drops the extension.
  const Case cases[] = {
      {"UTF-8", "caf\xC3\xA9.tif", QStringLiteral("caf\u00E9.tif"), QStringLiteral("caf\u00E9")},
      {"a byte the system cannot decode", "caf\xE9.tif", QStringLiteral("caf\u00E9.tif"), QStringLiteral("caf\u00E9")},
      {"a right-to-left override", "evil\xE2\x80\xAE" "fit.exe.tif", QStringLiteral("evil\\u{202E}fit.exe.tif"),
       QStringLiteral("evil\\u{202E}fit.exe")},
      {"control characters", "tab\there\x01.tif", QStringLiteral("tab\\there\\x01.tif"),
       QStringLiteral("tab\\there\\x01")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFile file = smallFile(c.fileName);
    const std::shared_ptr<WinList> window = handOver(file);
    ASSERT_NE(window, nullptr);
    // title() keeps the raw bytes while the widget's title shows the decoded form, so both are
    // checked.
    EXPECT_EQ(window->title(), c.fileName) << "the title keeps the name's bytes";
    EXPECT_GT(window->LstTags()->rowCount(), 0) << "the file was found by its bytes";
    EXPECT_EQ(window->widget()->windowTitle(), c.title);
    EXPECT_EQ(lastWindowMenuAction().text(), c.menuText);
  }
}

TEST_F(FileNamesTest, TheSaveDialogsDefaultNameGivesTheReportTheFilesOwnBytes) {
  const TempFile file = smallFile("caf\xE9.tif");
  const std::shared_ptr<WinList> window = handOver(file);
  ASSERT_NE(window, nullptr);
  const std::filesystem::path folder = file.path().parent_path();
  const std::filesystem::path expected = folder / "caf\xE9.tif.txt";

  // The real dialog, accepted with its default name in the fixture's folder.
  QString shownName;
  // Saving blocks inside the file dialog's own event loop, so this timer polls every 10 ms for the
  // modal dialog. It stops at the first one found so the dialog is accepted only once.
  QTimer answer;
  answer.setInterval(10);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog)
      return;
    answer.stop();
    // The last section of the selected path is the default name the dialog shows.
    shownName = dialog->selectedFiles().value(0).section(QLatin1Char('/'), -1);
    // Points the dialog at the fixture's folder so the report is written next to the file and can
    // be found and removed.
    dialog->setDirectory(QString::fromStdString(folder.string()));
    static_cast<QDialog*>(dialog)->accept(); // as the dialog's Save button does
  });
  answer.start();
  {
    // While this object lives, the real QFileDialog opens instead of the fixture's recorded
    // dialogs. The braces end that scope before the checks.
    const gui_testing::RealDialogs real(dialogs, {&QFileDialog::staticMetaObject});
    EXPECT_TRUE(window->_FileSaveAs_Action());
  }

  EXPECT_EQ(shownName, QStringLiteral("caf\u00E9.tif.txt"));
  EXPECT_TRUE(std::filesystem::exists(expected)) << "the report is named after the file";
  // The error_code overload keeps a missing report from throwing during cleanup.
  std::error_code ignored;
  std::filesystem::remove(expected, ignored);
}

} // namespace
