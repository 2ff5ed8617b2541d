/*
 * Tests the tag-list window's Save As command end to end. Rows are put into the window's list, the
 * test dialogs queue the name the save dialog answers with, and the command runs directly, through
 * the menu dispatch or by its shortcut. Results are read back from the written file, from the
 * folder's entries before and after, and from the messages the dialogs recorded. Parameterized
 * suites cover long names, names that lead to the listed image, special files, and a full disk
 * imitated by lowering the process's file-size limit. Each of these fixtures derives from
 * SaveAsTest and so from the started application.
 */
#include "ShellTestSupport.h"

#include "platform/core/FileSizeLimit.h"
#include "platform/gui/runtime/MenuDispatch.h"
#include "support/FolderFiles.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <set>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using shell::WinList;
using testing_support::fileBytes;
using testing_support::folderEntries;
using testing_support::TempFile;
using testing_support::writeFile;

// These are the three head lines every report begins with, for the fixture's title "scan.tif": the
// file line, a line of a single space, and the tab-separated column names. Tests that add no rows,
// or that compare only the start, expect exactly these bytes.
const std::string kHeadLines = "File: scan.tif\n \nAddress\tTag\tType\tCount\tV/Off.\tIdentification\tValue\n";

// The fixture has one tag-list window titled "scan.tif", made on the started application's runtime
// but not shown until a test shows it. The title becomes the report's first line and, with ".txt"
// added, the name the dialog proposes.
class SaveAsTest : public shell_testing::StartedApp {
protected:
  SaveAsTest() : window(platform::gui::makeWindow<WinList>(runtime)) { window->setTitle("scan.tif"); }

  // Adds one row: the first cell creates it in column 0, and each later cell is set on the last
  // row at the next column, so cells fill columns 0, 1, 2 and on in order. An empty list adds no
  // row.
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

  // Reports go in the folder of the placeholder file, so a test can list that folder before and
  // after a save and compare the two.
  fs::path reportFolder() const { return folder.path().parent_path(); }
  fs::path reportPath() const { return reportFolder() / "report.txt"; }

  // Save As chosen from the menu of the window in front, so that a failure is reported as the user sees it.
  void saveFromTheMenu(const fs::path& target) {
    // Showing and activating the window makes it the front one whose menu command runs, so
    // failures land in dialogs.messages as the user would see them.
    window->show();
    activate(window->widget());
    // The answer is queued before the command runs, because the save dialog takes it when it
    // opens. With none queued nothing is saved, as CancellingTheDialogWritesNothing shows.
    dialogs.saveAnswers.push_back(platform::FileReference(target));
    platform::gui::Runtime::current().menuDispatch().runMenuCommand(window->FileSaveAs());
  }

  // Its bytes are never read; it only supplies the folder the reports are written in.
  TempFile folder{std::vector<std::uint8_t>{}, "placeholder"};
  std::shared_ptr<WinList> window;
};

// Cells are written byte for byte, joined by tabs with one newline per row, even where a cell
// holds a tab, a newline or a byte above 0x7F. Empty cells still give their tabs: seven cells with
// four of them empty give six tabs. The dialog is offered only the text type and the window title
// plus ".txt".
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

// A window with no rows still writes the heads, and the action reports success.
TEST_F(SaveAsTest, AnEmptyListGivesTheThreeHeadLines) {
  dialogs.saveAnswers.push_back(platform::FileReference(reportPath()));
  EXPECT_TRUE(window->_FileSaveAs_Action());
  EXPECT_EQ(fileBytes(reportPath()), kHeadLines);
}

// No answer is queued, so the dialog counts as cancelled: the action still returns true, no file
// appears and the list keeps its row.
TEST_F(SaveAsTest, CancellingTheDialogWritesNothing) {
  addRow({"0000", "4949", "", "", "", "Little Endian", ""});
  EXPECT_TRUE(window->_FileSaveAs_Action());
  EXPECT_FALSE(fs::exists(reportPath()));
  EXPECT_EQ(window->LstTags()->rowCount(), 1);
}

// Two windows are shown and the other one is activated last, so Ctrl+S must act on it and not on
// the fixture's window. The default name and the first 16 bytes, "File: front.tif\n" (6 + 9 + 1),
// both come from the front window's title.
TEST_F(SaveAsTest, TheShortcutWritesTheListOfTheWindowInFront) {
  auto front = platform::gui::makeWindow<WinList>(platform::gui::Runtime::current());
  front->setTitle("front.tif");
  front->show();
  window->show();
  activate(front->widget());
  dialogs.saveAnswers.push_back(platform::FileReference(reportPath()));
  QTest::keyClick(front->widget(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dialogs.saveDefaultNames, std::vector<std::string>{"front.tif.txt"});
  EXPECT_EQ(fileBytes(reportPath()).substr(0, 16), "File: front.tif\n");
}

// The chosen folder does not exist, so creating the report fails. There must be exactly one
// message, starting with the command's failure line and "Cannot create", and no file. rfind at
// position 0 only tests whether the message starts with that text.
TEST_F(SaveAsTest, AReportThatCannotBeCreatedIsReportedAndNothingIsWritten) {
  const fs::path nowhere = reportFolder() / "missing-folder" / "report.txt";
  saveFromTheMenu(nowhere);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].rfind("The command \"Save As...\" failed.\n\nInput/output error: Cannot create ", 0), 0u)
      << dialogs.messages[0];
  EXPECT_FALSE(fs::exists(nowhere));
}

// Many rows of 40-byte values: the report runs over several of the blocks it is written in.
TEST_F(SaveAsTest, AReportOfManyBlocksHoldsEveryRowInOrder) {
  // Each line is 77 bytes: the 7-digit address (1,000,000 to 1,059,999), the fixed cells with
  // their tabs, 40 value bytes and a newline. 60,000 lines make 4,620,000 bytes, above the
  // 4,194,304 that the size assertion demands. The value letter cycles from a to z with the row,
  // so rows swapped or repeated between blocks show up as differing bytes.
  std::string expected = kHeadLines;
  for (int row = 0; row < 60'000; ++row) {
    const std::string address = std::to_string(1'000'000 + row);
    const std::string value(40, static_cast<char>('a' + row % 26));
    addRow({address, "0110", "0002", "40", "00000200", "Model", value});
    expected += address + "\t0110\t0002\t40\t00000200\tModel\t" + value + "\n";
  }
  dialogs.saveAnswers.push_back(platform::FileReference(reportPath()));
  EXPECT_TRUE(window->_FileSaveAs_Action());
  const std::string written = fileBytes(reportPath());
  ASSERT_GT(written.size(), std::size_t{4} << 20);
  // EXPECT_TRUE on == avoids printing two multi-megabyte strings; the message gives the offset of
  // the first differing byte, found with std::mismatch.
  EXPECT_TRUE(written == expected) << "the report differs from byte " << std::distance(
      written.begin(), std::mismatch(written.begin(), written.end(), expected.begin(), expected.end()).first);
}

// The earlier file gets owner read/write and group read (0640). Saving over it through the menu
// replaces its bytes with the heads, reports nothing, and leaves those permission bits as they
// were.
TEST_F(SaveAsTest, AReplacedReportKeepsItsPermissions) {
  writeFile(reportPath(), "an earlier report\n");
  fs::permissions(reportPath(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  saveFromTheMenu(reportPath());
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{});
  EXPECT_EQ(fileBytes(reportPath()), kHeadLines);
  EXPECT_EQ(fs::status(reportPath()).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// The chosen name is a symbolic link to a file elsewhere. The linked file receives the report,
// while the link itself is still a link to the same path.
TEST_F(SaveAsTest, AReportSavedThroughALinkRewritesTheLinkedFileAndTheLinkStays) {
  const TempFile elsewhere(std::vector<std::uint8_t>{'o', 'l', 'd', '\n'}, "kept-report.txt");
  const fs::path link = reportFolder() / "link.txt";
  fs::create_symlink(elsewhere.path(), link);
  saveFromTheMenu(link);
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{});
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), elsewhere.path());
  EXPECT_EQ(fileBytes(elsewhere.path()), kHeadLines);
}

// A chosen name, as many bytes long as the system allows or one more.
struct LongNameCase {
  // This label is used as the generated test's suffix and, through PrintTo, in gtest's output, so
  // up to 255 bytes of fileName are never printed as the case's name.
  std::string name;
  std::string fileName;
  friend void PrintTo(const LongNameCase& c, std::ostream* os) { *os << c.name; }
};

// Concatenates text the given number of times; zero or a negative count gives an empty string. The
// cases use it to build names made of whole multi-byte letters.
std::string repeated(std::string_view text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i)
    result += text;
  return result;
}

class SaveUnderALongNameTest : public SaveAsTest, public ::testing::WithParamInterface<LongNameCase> {};

// Whatever the report is written through first, the name that the user chose is what counts.
TEST_P(SaveUnderALongNameTest, WritesTheReportUnderTheWholeName) {
  const std::string& fileName = GetParam().fileName;
  // Every case must itself be a legal name of at most NAME_MAX bytes. The test checks that this
  // whole name, not a shortened or derived one, ends up holding the report.
  ASSERT_LE(fileName.size(), std::size_t{NAME_MAX});
  addRow({"0000", "4949", "", "", "", "Little Endian", ""});
  // The folder is listed before the save and the chosen name is added to that set, so any other
  // entry left behind fails the comparison.
  std::set<std::string> entries = folderEntries(reportFolder());
  saveFromTheMenu(reportFolder() / fileName);
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{});
  EXPECT_EQ(fileBytes(reportFolder() / fileName), kHeadLines + "0000\t4949\t\t\t\tLittle Endian\t\n");
  entries.insert(fileName);
  EXPECT_EQ(folderEntries(reportFolder()), entries) << "the report and nothing else is added";
}

// Byte lengths: 1, 247, 248 and 255 ASCII bytes; 124 two-byte letters make 248; "r" plus 127
// two-byte letters make 255; 85 three-byte letters make 255; 62 four-byte letters make 248; "rrr"
// plus 63 four-byte letters make 255. The lambda names each generated test after its case.
INSTANTIATE_TEST_SUITE_P(
    Names, SaveUnderALongNameTest,
    ::testing::Values(LongNameCase{"OneByte", "r"}, LongNameCase{"Ascii247", std::string(247, 'r')},
                      LongNameCase{"Ascii248", std::string(248, 'r')}, LongNameCase{"Ascii255", std::string(255, 'r')},
                      LongNameCase{"TwoByteLetters248", repeated("\xC3\xA9", 124)},
                      LongNameCase{"TwoByteLetters255", "r" + repeated("\xC3\xA9", 127)},
                      LongNameCase{"ThreeByteLetters255", repeated("\xE2\x82\xAC", 85)},
                      LongNameCase{"FourByteLetters248", repeated("\xF0\x9F\x93\x84", 62)},
                      LongNameCase{"FourByteLetters255", "rrr" + repeated("\xF0\x9F\x93\x84", 63)}),
    [](const auto& info) { return info.param.name; });

// A name of NAME_MAX + 1 bytes cannot be created. The test expects one message containing
// strerror's text for ENAMETOOLONG, matched as a substring since its wording comes from the
// system, and the folder's entries unchanged.
TEST_F(SaveAsTest, ANameLongerThanTheSystemAllowsIsReportedWithItsCauseAndWritesNothing) {
  const fs::path target = reportFolder() / std::string(NAME_MAX + 1, 'r');
  const std::set<std::string> entries = folderEntries(reportFolder());
  saveFromTheMenu(target);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].find(std::strerror(ENAMETOOLONG)), std::string::npos) << dialogs.messages[0];
  EXPECT_EQ(folderEntries(reportFolder()), entries);
}

// How a test reaches a chosen name that leads to the listed image.
struct ListedImageTarget {
  std::string name;
  // Makes the name the dialog will answer with, given the listed image's path and the report
  // folder; it may first create a link there.
  fs::path (*make)(const fs::path& image, const fs::path& folder);
  friend void PrintTo(const ListedImageTarget& c, std::ostream* os) { *os << c.name; }
};

// A window that has listed a small image; the report must never take the image's place.
class SaveOverTheListedImageTest : public SaveAsTest, public ::testing::WithParamInterface<ListedImageTarget> {
protected:
  // Builds a little-endian file whose header points at a directory at offset 8 holding one entry.
  // ListTIFF then lists it, with wlistfile set to that file's path.
  SaveOverTheListedImageTest() {
    testing_support::TiffBuilder builder(testing_support::ByteOrder::Little);
    builder.header(8).ifd(8, {testing_support::Entry{256, 3, 1, testing_support::ValueField::u16(640)}});
    image.emplace(builder.write("scan.tif"));
    window->wlistfile = platform::FileReference(image->path());
    window->ListTIFF();
  }

  // It is optional so it can be filled in the constructor body, from what the builder writes,
  // after the base fixture has been made.
  std::optional<TempFile> image;
};

// Three ways of reaching the image (its own path, a hard link and a symbolic link) must all be
// refused with the same message. Afterwards the image's bytes are unchanged, the chosen name still
// reads as the image, and a link is still a link while a plain name has not become one.
TEST_P(SaveOverTheListedImageTest, IsRefusedAndTheImageKeepsItsBytes) {
  const std::string imageBytes = fileBytes(image->path());
  const fs::path target = GetParam().make(image->path(), reportFolder());
  const bool targetIsALink = fs::is_symlink(target);
  saveFromTheMenu(target);
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"The report cannot be saved over the file being listed."});
  EXPECT_EQ(fileBytes(image->path()), imageBytes);
  EXPECT_EQ(fileBytes(target), imageBytes) << "the chosen name still leads to the image";
  EXPECT_EQ(fs::is_symlink(target), targetIsALink);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SaveOverTheListedImageTest,
    ::testing::Values(ListedImageTarget{"ItsOwnPath", [](const fs::path& image, const fs::path&) { return image; }},
                      ListedImageTarget{"AHardLink",
                                        [](const fs::path& image, const fs::path& folder) {
                                          // A hard link is a second name for the same file, so
                                          // here the chosen path differs from the listed one and
                                          // still must be refused.
                                          fs::create_hard_link(image, folder / "scan-copy.tif");
                                          return folder / "scan-copy.tif";
                                        }},
                      ListedImageTarget{"ASymbolicLink",
                                        [](const fs::path& image, const fs::path& folder) {
                                          fs::create_symlink(image, folder / "scan-link.tif");
                                          return folder / "scan-link.tif";
                                        }}),
    [](const auto& info) { return info.param.name; });

// A special file made in the folder under the name the dialog gives.
struct SpecialTarget {
  std::string name;
  // Creates the special file at target. A failed ASSERT inside it returns only from this helper,
  // so the test body goes on with the failure recorded.
  void (*make)(const fs::path& target);
  friend void PrintTo(const SpecialTarget& c, std::ostream* os) { *os << c.name; }
};

// Makes a FIFO readable and writable by the owner only; on failure the assertion shows errno's
// text.
void makeFifo(const fs::path& target) { ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0) << std::strerror(errno); }

// Binding a Unix-domain stream socket at target creates the socket file. The path must be shorter
// than sun_path so strcpy has room for the terminating null; the zeroed address already holds
// zeros past it.
void makeSocket(const fs::path& target) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(target.string().size(), sizeof(address.sun_path));
  std::strcpy(address.sun_path, target.c_str());
  const int handle = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(handle, 0) << std::strerror(errno);
  EXPECT_EQ(::bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0) << std::strerror(errno);
  ::close(handle); // the socket file stays
}

class SaveOverASpecialFileTest : public SaveAsTest, public ::testing::WithParamInterface<SpecialTarget> {};

TEST_P(SaveOverASpecialFileTest, IsRefusedAndTheFileStaysWhatItWas) {
  const fs::path target = reportFolder() / "target";
  GetParam().make(target);
  // kind comes from symlink_status, so in the link case it is the link itself that must stay a
  // link. status, below, follows links to find the FIFO behind one.
  const fs::file_type kind = fs::symlink_status(target).type();
  // A reader on a FIFO lets a faulty writer open it at once instead of hanging the test; anything
  // it wrote would wait there.
  int fifoReader = -1;
  if (fs::status(target).type() == fs::file_type::fifo) {
    fifoReader = ::open(target.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifoReader, 0) << std::strerror(errno);
  }
  addRow({"0000", "4949", "", "", "", "Little Endian", ""});
  const std::set<std::string> entriesBefore = folderEntries(reportFolder());
  saveFromTheMenu(target);
  // The message quotes the chosen path, which in the link case is the link's own name.
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"The report cannot be saved to \"" + target.string() +
                                                       "\", which is not a regular file."});
  EXPECT_EQ(fs::symlink_status(target).type(), kind);
  // Nothing was written: read gives 0 at end of file when no writer holds the FIFO open, or -1 if
  // one still does and no data waits; a byte would give 1.
  if (fifoReader >= 0) {
    char byte = 0;
    EXPECT_LE(::read(fifoReader, &byte, 1), 0) << "something was written into the FIFO";
    ::close(fifoReader);
  }
  // In the link case the FIFO it points at was made before this listing, so it counts among the
  // earlier entries.
  EXPECT_EQ(folderEntries(reportFolder()), entriesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveOverASpecialFileTest,
    ::testing::Values(SpecialTarget{"AFifo", makeFifo},
                      SpecialTarget{"ALinkToAFifo",
                                    [](const fs::path& target) {
                                      makeFifo(target.parent_path() / "fifo");
                                      fs::create_symlink(target.parent_path() / "fifo", target);
                                    }},
                      SpecialTarget{"AFolder", [](const fs::path& target) { fs::create_directory(target); }},
                      SpecialTarget{"ASocket", makeSocket}),
    [](const auto& info) { return info.param.name; });

// A name that cannot be examined is reported with its cause, and the link stays as it was.
TEST_F(SaveAsTest, ALinkThatLoopsIsReportedAndLeftAsItIs) {
  // loop.txt is a symbolic link to itself, so following it fails with ELOOP. The exact message
  // names the path and that error's text, and the link is neither removed nor replaced.
  const fs::path loop = reportFolder() / "loop.txt";
  fs::create_symlink(loop, loop);
  saveFromTheMenu(loop);
  EXPECT_EQ(dialogs.messages,
            std::vector<std::string>{"The command \"Save As...\" failed.\n\nInput/output error: Cannot examine " +
                                     loop.string() + ": " + std::strerror(ELOOP) + "."});
  EXPECT_TRUE(fs::is_symlink(loop));
  EXPECT_EQ(fs::read_symlink(loop), loop);
}

// Files grow no larger than the limit while it is set, as on a full disk: the application must
// survive a write past it, which the system answers with SIGXFSZ unless it is ignored. Without root,
// this is how a test fills the disk.
class FileSizeLimit {
public:
  // Only the soft limit is lowered, keeping the hard one, which a process without privileges may
  // do; the saved values are put back on destruction.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_saved);
    const rlimit limit{bytes, m_saved.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_saved); }
  // It is not copyable, so the saved limit is restored exactly once.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit m_saved{};
};

// One full-disk case: how many rows to list, and the content of an earlier report at the same
// name, if there is one.
struct FullDiskCase {
  std::string name;
  int rows;                 // of 1,000-byte values
  const char* earlierReport; // nullptr: the report is new
  friend void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }
};

class SaveOnAFullDiskTest : public SaveAsTest, public ::testing::WithParamInterface<FullDiskCase> {
protected:
  // As the application's start does: without it the write past the limit ends the test process.
  static void SetUpTestSuite() { platform::letWritesPastTheFileSizeLimitFail(); }
};

// With the limit at 65,536 bytes and each row's line a little over 1,030 bytes, 100 rows already
// pass the limit and 3,000 pass it many times over. The save must fail with a message that starts
// with the write failure for the report's path and contains EFBIG's text. It must leave the
// folder's entries as before and an earlier report's bytes as they were.
TEST_P(SaveOnAFullDiskTest, LeavesTheFolderAsItWasAndReportsTheCause) {
  if (GetParam().earlierReport)
    writeFile(reportPath(), GetParam().earlierReport);
  for (int row = 0; row < GetParam().rows; ++row)
    addRow({std::to_string(row), "0110", "0002", "1000", "00000200", "Model", std::string(1000, 'x')});
  const std::set<std::string> entriesBefore = folderEntries(reportFolder());
  {
    // The limit covers only the save; leaving the block restores it before the folder is listed
    // and files are read.
    const FileSizeLimit limit(64 * 1024);
    saveFromTheMenu(reportPath());
  }
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].rfind("The command \"Save As...\" failed.\n\nInput/output error: Cannot write to " +
                                          reportPath().string() + ": ",
                                      0),
            0u)
      << dialogs.messages[0];
  EXPECT_NE(dialogs.messages[0].find(std::strerror(EFBIG)), std::string::npos) << dialogs.messages[0];
  EXPECT_EQ(folderEntries(reportFolder()), entriesBefore) << "no partial or temporary file is left";
  if (GetParam().earlierReport) {
    EXPECT_EQ(fileBytes(reportPath()), GetParam().earlierReport);
  }
}

INSTANTIATE_TEST_SUITE_P(Reports, SaveOnAFullDiskTest,
                         ::testing::Values(FullDiskCase{"ANewReportFailingAtItsEnd", 100, nullptr},
                                           FullDiskCase{"AReplacedReportFailingMidway", 3000, "an earlier report\n"}),
                         [](const auto& info) { return info.param.name; });

} // namespace
