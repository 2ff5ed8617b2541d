#include "ShellTestSupport.h"

#include "platform/gui/MenuDispatch.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using shell::WinList;
using testing_support::TempFile;

std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SaveAsTest : public shell_testing::StartedApp {
protected:
  SaveAsTest() : window(platform::gui::makeWindow<WinList>()) { window->setTitle("scan.tif"); }

  void addRow(std::initializer_list<std::string_view> cells) {
    platform::ListModel& rows = *window->LstTags();
    int column = 0;
    for (std::string_view cell : cells) {
      if (column == 0)
        rows.addRow(cell);
      else
        rows.setCell(rows.lastIndex(), column, cell);
      ++column;
    }
  }

  std::filesystem::path reportPath() const { return folder.path().parent_path() / "report.txt"; }

  TempFile folder{std::vector<std::uint8_t>{}, "placeholder"};
  std::shared_ptr<WinList> window;
};

TEST_F(SaveAsTest, WritesTheHeadsAndOneTabJoinedLineOfCellBytesPerRow) {
  addRow({"0000", "4949", "", "", "", "Little Endian", ""});
  addRow({"", "", "", "", "", "End Exif IFD", ""});
  addRow({"0010", "010F", "0002", "6", "00000086", "Make", "Caf\xE9\tbar\nbaz"});
  dialogs.saveAnswers.push_back(platform::FileReference(reportPath()));
  EXPECT_TRUE(window->_FileSaveAs_Action());
  EXPECT_EQ(dialogs.saveFilters, std::vector<std::string>{"application/text"});
  EXPECT_EQ(dialogs.saveDefaultNames, std::vector<std::string>{"scan.tif.txt"});
  EXPECT_EQ(fileBytes(reportPath()), "File: scan.tif\n"
                                     " \n"
                                     "Address\tTag\tType\tCount\tV/Off.\tIdentification\tValue\n"
                                     "0000\t4949\t\t\t\tLittle Endian\t\n"
                                     "\t\t\t\t\tEnd Exif IFD\t\n"
                                     "0010\t010F\t0002\t6\t00000086\tMake\tCaf\xE9\tbar\nbaz\n");
}

TEST_F(SaveAsTest, AnEmptyListGivesTheThreeHeadLines) {
  dialogs.saveAnswers.push_back(platform::FileReference(reportPath()));
  EXPECT_TRUE(window->_FileSaveAs_Action());
  EXPECT_EQ(fileBytes(reportPath()), "File: scan.tif\n \nAddress\tTag\tType\tCount\tV/Off.\tIdentification\tValue\n");
}

TEST_F(SaveAsTest, CancellingTheDialogWritesNothing) {
  addRow({"0000", "4949", "", "", "", "Little Endian", ""});
  EXPECT_TRUE(window->_FileSaveAs_Action());
  EXPECT_FALSE(std::filesystem::exists(reportPath()));
  EXPECT_EQ(window->LstTags()->rowCount(), 1);
}

TEST_F(SaveAsTest, TheShortcutWritesTheListOfTheWindowInFront) {
  auto front = platform::gui::makeWindow<WinList>();
  front->setTitle("front.tif");
  front->show();
  window->show();
  activate(front->widget());
  dialogs.saveAnswers.push_back(platform::FileReference(reportPath()));
  QTest::keyClick(front->widget(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dialogs.saveDefaultNames, std::vector<std::string>{"front.tif.txt"});
  EXPECT_EQ(fileBytes(reportPath()).substr(0, 16), "File: front.tif\n");
}

TEST_F(SaveAsTest, AReportThatCannotBeCreatedIsReportedAndNothingIsWritten) {
  window->show();
  activate(window->widget());
  const std::filesystem::path nowhere = reportPath().parent_path() / "missing-folder" / "report.txt";
  dialogs.saveAnswers.push_back(platform::FileReference(nowhere));
  platform::gui::runMenuCommand(window->FileSaveAs());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].rfind("The command \"Save As...\" failed.\n\nInput/output error: Cannot create ", 0), 0u)
      << dialogs.messages[0];
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

} // namespace
