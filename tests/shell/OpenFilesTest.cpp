#include "ShellTestSupport.h"

#include "DialogWatch.h"

#include "platform/gui/list/ListRefresh.h"
#include "platform/gui/runtime/MenuDispatch.h"
#include "shell/MenuBar1.h"
#include "shell/WindowMenuItem.h"
#include "support/TestNames.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <functional>
#include <set>

namespace {

using shell::App;
using shell::WinList;
using shell::WindowMenuItem;
using testing_support::ByteOrder;
using testing_support::Entry;
using testing_support::TempFile;
using testing_support::TiffBuilder;

TiffBuilder smallFile() {
  TiffBuilder builder(ByteOrder::Big);
  builder.header(8).ifd(8, {Entry{256, 3, 1, testing_support::ValueField::u16(64)}});
  return builder;
}

// Asks the window to close, at the listing's next yield: by Ctrl+W pressed in it, in front, or as
// its close button asks.
void askToClose(QWidget& target, bool byCtrlW) {
  if (byCtrlW)
    QMetaObject::invokeMethod(
        qApp,
        [target = &target] {
          target->activateWindow();
          QCoreApplication::processEvents(); // the offscreen platform activates it only now
          QTest::keyClick(target, Qt::Key_W, Qt::ControlModifier);
        },
        Qt::QueuedConnection);
  else
    QCoreApplication::postEvent(target.windowHandle(), new QCloseEvent);
}

class OpenFilesTest : public shell_testing::StartedApp {
protected:
  // File > Open..., with the dialog answered by the file (or cancelled when there is none).
  bool chooseOpen(const std::optional<std::filesystem::path>& path) {
    dialogs.openAnswers.push_back(path ? std::optional(platform::FileReference(*path)) : std::nullopt);
    return App::instance()._FileOpen_Action();
  }

  platform::gui::MenuItem& windowMenu() { return shell::requireChild(*shell::MenuBar1::instance(), "WindowMenu"); }

  std::vector<std::string> windowMenuTexts() {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < windowMenu().count(); ++i)
      texts.push_back(windowMenu().item(i).text());
    return texts;
  }

  // The tag-list windows opened for files, in the order they were opened.
  std::vector<std::shared_ptr<WinList>> fileWindows() {
    std::vector<std::shared_ptr<WinList>> windows;
    for (const auto& window : runtime.windows())
      if (auto list = std::dynamic_pointer_cast<WinList>(window); list && list->wlistfile)
        windows.push_back(list);
    return windows;
  }

  static std::pair<std::int64_t, std::int64_t> place(const WinList& window) { return {window.left(), window.top()}; }

  TempFile file = smallFile().write("scan.tif");
};

TEST_F(OpenFilesTest, WindowsCascadeByTheCounterAndAClosedWindowGivesNoPlaceBack) {
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(chooseOpen(file.path()));
  std::vector<std::shared_ptr<WinList>> opened = fileWindows();
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(place(*opened[0]), std::make_pair(std::int64_t{0}, std::int64_t{44}));
  EXPECT_EQ(place(*opened[1]), std::make_pair(std::int64_t{10}, std::int64_t{66}));
  EXPECT_EQ(place(*opened[2]), std::make_pair(std::int64_t{20}, std::int64_t{88}));
  opened[1]->close();
  settle();
  ASSERT_TRUE(chooseOpen(file.path()));
  EXPECT_EQ(place(*fileWindows().back()), std::make_pair(std::int64_t{30}, std::int64_t{110}));
  EXPECT_EQ(App::instance().mWinID, 4);
}

TEST_F(OpenFilesTest, BothRoadsShareTheCounter) {
  ASSERT_TRUE(chooseOpen(file.path()));
  App::instance().Event_OpenDocument(platform::FileReference(file.path()));
  const std::vector<std::shared_ptr<WinList>> opened = fileWindows();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(place(*opened[0]), std::make_pair(std::int64_t{0}, std::int64_t{44}));
  EXPECT_EQ(place(*opened[1]), std::make_pair(std::int64_t{10}, std::int64_t{66}));
}

TEST_F(OpenFilesTest, CancellingTheDialogLeavesNothing) {
  EXPECT_TRUE(chooseOpen(std::nullopt));
  EXPECT_EQ(dialogs.openFilters, std::vector<std::string>{"image/tiff;image/dng"});
  EXPECT_TRUE(fileWindows().empty());
  EXPECT_TRUE(windowMenuTexts().empty());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(App::instance().mWinID, 0);
  ASSERT_TRUE(chooseOpen(file.path()));
  EXPECT_EQ(place(*fileWindows().front()), std::make_pair(std::int64_t{0}, std::int64_t{44}));
}

TEST_F(OpenFilesTest, AnOpenedWindowIsShownListedAndNamedInTheWindowMenu) {
  ASSERT_TRUE(chooseOpen(file.path()));
  ASSERT_TRUE(chooseOpen(file.path()));
  const std::vector<std::shared_ptr<WinList>> opened = fileWindows();
  ASSERT_EQ(opened.size(), 2u) << "the same file opened twice gives two windows";
  for (const auto& window : opened) {
    EXPECT_TRUE(window->visible());
    EXPECT_EQ(window->title(), "scan.tif");
    EXPECT_GT(window->LstTags()->rowCount(), 4);
  }
  EXPECT_EQ(windowMenuTexts(), (std::vector<std::string>{"scan.tif", "scan.tif"}));
  EXPECT_FALSE(runtime.menuWindow()->isVisible());
}

struct HandedOver {
  const char* fileName;
  const char* firstTitle;
};

class HandedOverTest : public OpenFilesTest, public ::testing::WithParamInterface<HandedOver> {};

TEST_P(HandedOverTest, TheFirstTitleDropsATrailingTifOrDngAndTheListingRetitles) {
  const TempFile named = smallFile().write(GetParam().fileName);
  App::instance().Event_OpenDocument(platform::FileReference(named.path()));
  ASSERT_EQ(fileWindows().size(), 1u);
  EXPECT_EQ(windowMenuTexts(), std::vector<std::string>{GetParam().firstTitle});
  EXPECT_EQ(fileWindows().front()->title(), GetParam().fileName) << "the listing titles the window with the file's name";
  EXPECT_GT(fileWindows().front()->LstTags()->rowCount(), 0) << "any handed-over file is listed";
}

INSTANTIATE_TEST_SUITE_P(Names, HandedOverTest,
                         ::testing::Values(HandedOver{"IMG_0001.dng", "IMG_0001"}, HandedOver{"scan.tif", "scan"},
                                           HandedOver{"SCAN.TIF", "SCAN"}, HandedOver{"scan.tiff", "scan.tiff"},
                                           HandedOver{"a.tif.tif", "a.tif"}, HandedOver{"readme.txt", "readme.txt"},
                                           HandedOver{".tif", ""}, HandedOver{"tif", "tif"}),
                         [](const auto& info) { return testing_support::caseName(info.param.fileName); });

TEST_F(OpenFilesTest, AWindowWithAnEmptyFirstTitleIsChosenByItsFilesWholeName) {
  const TempFile bare = smallFile().write(".tif");
  ASSERT_TRUE(chooseOpen(file.path()));
  App::instance().Event_OpenDocument(platform::FileReference(bare.path()));
  EXPECT_EQ(windowMenuTexts(), (std::vector<std::string>{"scan.tif", ""}));
  QAction* shown = windowMenu().item(1).action();
  EXPECT_TRUE(shown->isVisible());
  EXPECT_EQ(shown->text(), QStringLiteral(".tif"));
  EXPECT_TRUE(windowMenu().menu()->actions().contains(shown));

  const std::vector<std::shared_ptr<WinList>> opened = fileWindows();
  activate(opened[0]->widget());
  platform::gui::Runtime::current().menuDispatch().updateMenuItems();
  EXPECT_TRUE(shown->isEnabled());
  shown->trigger();
  ASSERT_TRUE(QTest::qWaitForWindowActive(opened[1]->widget()));
  EXPECT_EQ(runtime.frontWindow(), opened[1].get());
}

TEST_F(OpenFilesTest, OpenedWindowsStayOnTheScreenAndNoTwoShareAPlace) {
  constexpr int kWindows = 60;
  for (int i = 0; i < kWindows; ++i)
    App::instance().Event_OpenDocument(platform::FileReference(file.path()));
  // Where a platform moves a window to keep its frame on the screen, it tells the window so through
  // the event loop; the places are the ones the user sees once the loop has run.
  settle();
  const std::vector<std::shared_ptr<WinList>> opened = fileWindows();
  ASSERT_EQ(opened.size(), static_cast<std::size_t>(kWindows));
  const QRect area = opened.front()->widget()->screen()->availableGeometry();
  ASSERT_LT(area.height(), 22 * kWindows) << "the screen must be too small for an endless cascade";
  // A platform may shift a window whose frame would cross the screen's edge by the frame's width.
  constexpr std::int64_t kFrameWidth = 2;
  const auto near = [&](std::pair<std::int64_t, std::int64_t> actual, std::int64_t left, std::int64_t top) {
    return actual.second == top && actual.first >= left - kFrameWidth && actual.first <= left + kFrameWidth;
  };
  EXPECT_TRUE(near(place(*opened[0]), 0, 44));
  EXPECT_TRUE(near(place(*opened[1]), 10, 66));
  const QSize size = opened.front()->widget()->frameGeometry().size();
  // Where the window cannot take a cascade step and stay on the screen, its corner stays on it.
  const bool wholly = area.width() >= size.width() + 10 && area.height() >= size.height() + 22;
  std::set<std::pair<std::int64_t, std::int64_t>> taken;
  int startsOver = 0;
  for (int i = 0; i < kWindows; ++i) {
    SCOPED_TRACE(i);
    const auto here = place(*opened[i]);
    EXPECT_TRUE(taken.insert(here).second) << here.first << ", " << here.second << " is taken";
    const QRect shown = opened[i]->widget()->frameGeometry();
    EXPECT_TRUE(wholly ? area.contains(shown) : area.contains(shown.topLeft()))
        << shown.x() << ", " << shown.y() << ", " << shown.width() << " x " << shown.height();
    if (i > 0 && here.second == 44) {
      ++startsOver;
      const QRect next = opened[i - 1]->widget()->frameGeometry().translated(10, 22);
      EXPECT_FALSE(wholly && area.contains(next)) << "only when the next place would leave the screen";
    } else if (i > 0) {
      const auto previous = place(*opened[i - 1]);
      EXPECT_TRUE(near(here, previous.first + 10, previous.second + 22))
          << here.first << ", " << here.second << " after " << previous.first << ", " << previous.second;
    }
  }
  EXPECT_GT(startsOver, 0);
  EXPECT_EQ(App::instance().mWinID, kWindows);
}

TEST_F(OpenFilesTest, AWindowMenuItemBringsItsOwnWindowToTheFront) {
  ASSERT_TRUE(chooseOpen(file.path()));
  ASSERT_TRUE(chooseOpen(file.path()));
  const std::vector<std::shared_ptr<WinList>> opened = fileWindows();
  activate(opened[1]->widget());
  auto& firstItem = dynamic_cast<WindowMenuItem&>(windowMenu().item(0));
  EXPECT_TRUE(firstItem.IsWindow(*opened[0]));
  EXPECT_FALSE(firstItem.IsWindow(*opened[1])) << "the same title, another window";
  EXPECT_TRUE(firstItem.action()->isEnabled());
  platform::gui::Runtime::current().menuDispatch().runMenuCommand(firstItem);
  ASSERT_TRUE(QTest::qWaitForWindowActive(opened[0]->widget()));
  EXPECT_EQ(runtime.frontWindow(), opened[0].get());
}

TEST_F(OpenFilesTest, AWindowMenuItemBringsBackItsMinimisedWindow) {
  ASSERT_TRUE(chooseOpen(file.path()));
  const std::shared_ptr<WinList> window = fileWindows().front();
  window->widget()->showMinimized();
  settle();
  ASSERT_TRUE(window->widget()->isMinimized());
  platform::gui::Runtime::current().menuDispatch().runMenuCommand(windowMenu().item(0));
  settle();
  EXPECT_FALSE(window->widget()->isMinimized());
}

TEST_F(OpenFilesTest, ClosingAWindowTakesItsItemOutOfTheWindowMenuAndLetsTheWindowGo) {
  ASSERT_TRUE(chooseOpen(file.path()));
  const TempFile other = smallFile().write("other.tif");
  ASSERT_TRUE(chooseOpen(other.path()));
  std::weak_ptr<WinList> closing = fileWindows().front();
  closing.lock()->close();
  settle();
  EXPECT_EQ(windowMenuTexts(), std::vector<std::string>{"other.tif"});
  EXPECT_TRUE(closing.expired());
}

TEST_F(OpenFilesTest, CtrlWClosesTheFrontTagListWindowAsItsCloseButtonDoesAndEscapeLeavesIt) {
  ASSERT_TRUE(chooseOpen(file.path()));
  const TempFile second = smallFile().write("other.tif");
  ASSERT_TRUE(chooseOpen(second.path()));
  const std::shared_ptr<WinList> front = fileWindows().back();
  activate(front->widget());
  platform::gui::RowView& table = tableOf(*front);
  table.setFocus(Qt::TabFocusReason);
  QTest::keyClick(&table, Qt::Key_Escape);
  settle();
  EXPECT_TRUE(front->visible()) << "Escape closes dialogs, not documents";
  QTest::keyClick(&table, Qt::Key_W, Qt::ControlModifier);
  settle();
  EXPECT_FALSE(front->visible());
  EXPECT_EQ(windowMenuTexts(), std::vector<std::string>{"scan.tif"}) << "the closed window left the Window menu";
  EXPECT_EQ(fileWindows().size(), 1u) << "the platform has let go of it";
  EXPECT_TRUE(fileWindows().front()->visible());
}

TEST_F(OpenFilesTest, AMissingFileIsAnsweredWithItsMessage) {
  const std::filesystem::path gone = file.path().parent_path() / "gone.tif";
  EXPECT_TRUE(chooseOpen(gone)) << "the open step answered it itself";
  EXPECT_EQ(dialogs.messages,
            std::vector<std::string>{"Opening " + gone.string() + " failed.\n\nThe file " + gone.string() + " does not exist."})
      << "shown once";
  ASSERT_EQ(fileWindows().size(), 1u) << "the window made before the listing stays";
  EXPECT_EQ(App::instance().mWinID, 1);
}

TEST_F(OpenFilesTest, AnUnreadableFileIsReportedAndTheApplicationGoesOn) {
  ASSERT_TRUE(chooseOpen(file.path()));
  const std::size_t rowsBefore = static_cast<std::size_t>(fileWindows().front()->LstTags()->rowCount());
  dialogs.openAnswers.push_back(platform::FileReference(file.path().parent_path()));
  platform::gui::Runtime::current().menuDispatch().runMenuCommand(shell::WinList::instance()->FileOpen());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].find("The command \"Open...\" failed."), std::string::npos) << dialogs.messages[0];
  EXPECT_NE(dialogs.messages[0].find("Input/output error"), std::string::npos) << dialogs.messages[0];
  const std::vector<std::shared_ptr<WinList>> opened = fileWindows();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1]->LstTags()->rowCount(), 0);
  EXPECT_EQ(windowMenuTexts().size(), 2u);
  EXPECT_EQ(static_cast<std::size_t>(opened[0]->LstTags()->rowCount()), rowsBefore) << "other windows keep their rows";
}

// The two roads by which a file comes to be listed, each through the handler that reports its failures.
struct OpenRoad {
  std::string name;
  bool handedOver; // by the system, as a dropped file; otherwise chosen in File > Open...
  friend void PrintTo(const OpenRoad& c, std::ostream* os) { *os << c.name; }
};

class ListingFailureTest : public OpenFilesTest, public ::testing::WithParamInterface<OpenRoad> {
protected:
  void open(const std::filesystem::path& path) {
    if (GetParam().handedOver) {
      runtime.openDocument(path.string());
      return;
    }
    dialogs.openAnswers.push_back(platform::FileReference(path));
    platform::gui::Runtime::current().menuDispatch().runMenuCommand(WinList::instance()->FileOpen());
  }

  // What a file that cannot be opened is told as failing.
  std::string failedAction(const std::filesystem::path& path) const {
    return GetParam().handedOver ? "Opening " + path.string() : "The command \"Open...\"";
  }
};

TEST_P(ListingFailureTest, AListingThatStopsAfterItsFirstRowsSaysSoAndWhy) {
  TiffBuilder builder(ByteOrder::Big);
  builder.header(8).ifd(8, {Entry{256, 3, 1, testing_support::ValueField::u16(64)}}, 0x7FFFFFF0);
  const TempFile cut = builder.write("cut.tif"); // the next directory lies past the end
  open(cut.path());
  ASSERT_EQ(fileWindows().size(), 1u);
  const std::int64_t rows = fileWindows().front()->LstTags()->rowCount();
  EXPECT_GT(rows, 5) << "the rows before the stop stay";
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Listing " + cut.path().string() + " stopped after " +
                                                       std::to_string(rows) +
                                                       " rows.\n\nThe file is damaged: Read past the end of the file."});
}

TEST_P(ListingFailureTest, AValueCountThatTheFileCannotHoldIsToldAsADamagedFile) {
  TiffBuilder builder(ByteOrder::Little);
  builder.header(8).ifd(8, {Entry{256, 3, 1, testing_support::ValueField::u16(64)},
                            Entry{258, 3, 0xFFFFFFFF, 0x100}}); // four billion bits-per-sample values
  const TempFile damaged = builder.write("damaged.tif");
  open(damaged.path());
  ASSERT_EQ(fileWindows().size(), 1u);
  const std::int64_t rows = fileWindows().front()->LstTags()->rowCount();
  EXPECT_EQ(dialogs.messages,
            std::vector<std::string>{"Listing " + damaged.path().string() + " stopped after " + std::to_string(rows) +
                                     " rows.\n\nThe file is damaged: The entry's values run past the end of the file."});
}

// A file, and the one message that its listing ends with. A file that is no classic TIFF is told as
// what it is, whether its rows stop or run to the end of the chain its bytes happen to make; the rows
// stay those of the walk as it reads them. A TIFF cut short is damaged.
struct FileCase {
  const char* name;
  std::optional<std::vector<std::uint8_t>> bytes; // none: the file is not there
  std::int64_t rows;
  // The message with FILE for the file's path.
  std::string message;
};

std::vector<std::uint8_t> textBytes(std::string_view text) { return {text.begin(), text.end()}; }

// A little BigTIFF: its 16-byte header, then one directory of one 20-byte entry. Padded with zeros,
// the classic reading finds 16 entries at offset 10 and a next offset of 0 at 202: it lists to its end.
std::vector<std::uint8_t> bigTiff(bool littleEndian, std::size_t paddedTo = 0) {
  std::vector<std::uint8_t> header = littleEndian ? std::vector<std::uint8_t>{'I', 'I', 43, 0, 8, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0}
                                                  : std::vector<std::uint8_t>{'M', 'M', 0, 43, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16};
  std::vector<std::uint8_t> directory(8 + 20 + 8, 0);
  directory[littleEndian ? 0 : 7] = 1;    // one entry:
  directory[littleEndian ? 9 : 8] = 1;    // tag 256,
  directory[littleEndian ? 10 : 11] = 3;  // SHORT,
  directory[littleEndian ? 12 : 19] = 1;  // one value,
  directory[littleEndian ? 20 : 21] = 64; // 64
  header.insert(header.end(), directory.begin(), directory.end());
  if (header.size() < paddedTo)
    header.resize(paddedTo, 0);
  return header;
}

std::optional<std::vector<std::uint8_t>> sampleBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string withPath(std::string message, const std::filesystem::path& path) {
  for (std::size_t at = message.find("FILE"); at != std::string::npos; at = message.find("FILE", at + path.string().size()))
    message.replace(at, 4, path.string());
  return message;
}

TEST_P(ListingFailureTest, EveryKindOfFileEndsWithOneTrueMessage) {
  const std::string damaged = "\n\nThe file is damaged: Read past the end of the file.";
  const std::string bigTiffNote = "The file is a BigTIFF file, which Brantwell does not list.";
  std::vector<std::uint8_t> cutInEntry = smallFile().bytes();
  cutInEntry.resize(14); // in the middle of the first entry
  std::vector<std::uint8_t> cutInCount = smallFile().bytes();
  cutInCount.resize(9); // in the middle of the first directory's count
  std::vector<FileCase> cases = {
      {"text", textBytes("Hello, world.\nA text file.\n"), 4,
       "Listing FILE stopped after 4 rows. The file is not a TIFF file: its first bytes are "
       "48 65 6C 6C 6F 2C 20 77 (\"Hello, w\")."},
      {"PNG", std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D, 'I', 'H', 'D', 'R', 0, 0, 0, 1}, 4,
       "Listing FILE stopped after 4 rows. The file is not a TIFF file: its first bytes are "
       "89 50 4E 47 0D 0A 1A 0A (\".PNG....\")."},
      {"JPEG", std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0}, 4,
       "Listing FILE stopped after 4 rows. The file is not a TIFF file: its first bytes are "
       "FF D8 FF E0 00 10 4A 46 (\"......JF\")."},
      {"control characters", std::vector<std::uint8_t>{0x1B, '[', '2', 'J', 0x07, 0x7F, 0x0D, 0x0A}, 4,
       "Listing FILE stopped after 4 rows. The file is not a TIFF file: its first bytes are "
       "1B 5B 32 4A 07 7F 0D 0A (\".[2J....\")."},
      {"no visible byte", std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5}, 3,
       "Listing FILE stopped after 3 rows. The file is not a TIFF file: its first bytes are 00 01 02 03 04 05."},
      {"empty", std::vector<std::uint8_t>{}, 1, "Listing FILE stopped after 1 row. The file is not a TIFF file: it is empty."},
      // Its chain ends at once (a first offset of 0), as a TIFF's may: only its bytes tell.
      {"64 zero bytes", std::vector<std::uint8_t>(64, 0), 3,
       "Listing FILE stopped after 3 rows. The file is not a TIFF file: its first bytes are 00 00 00 00 00 00 00 00."},
      {"little-endian BigTIFF", bigTiff(true), 8, "Listing FILE stopped after 8 rows. " + bigTiffNote},
      {"big-endian BigTIFF", bigTiff(false), 4, "Listing FILE stopped after 4 rows. " + bigTiffNote},
      {"a BigTIFF that lists to its end", bigTiff(true, 256), 21, "Listing FILE stopped after 21 rows. " + bigTiffNote},
      {"a TIFF cut short in an entry", cutInEntry, 5, "A really bad error occurred reading a tag. Processing has stopped."},
      {"a TIFF cut short in a count", cutInCount, 4, "Listing FILE stopped after 4 rows." + damaged},
      {"a TIFF header cut short", std::vector<std::uint8_t>{'I', 'I', 42}, 2, "Listing FILE stopped after 2 rows." + damaged},
      // Without the class name of the error, the same on both roads.
      {"a missing file", std::nullopt, 0, "Opening FILE failed.\n\nThe file FILE does not exist."},
  };
  // A BigTIFF from a map server, whose classic reading meets more than 100 tags out of order.
  if (std::optional<std::vector<std::uint8_t>> gis = sampleBytes("../shared/samples/image-tiff/usda_naip_256_webp_z3.tif"))
    cases.push_back({"a BigTIFF with many tiles", *gis, 150, "Listing FILE stopped after 150 rows. " + bigTiffNote});
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.messages.clear();
    std::optional<TempFile> fixture;
    fixture.emplace(c.bytes.value_or(std::vector<std::uint8_t>{}), "fixture.tif");
    const std::filesystem::path path = fixture->path();
    if (!c.bytes)
      std::filesystem::remove(path);
    open(path);
    const std::shared_ptr<WinList> window = fileWindows().back();
    EXPECT_EQ(window->LstTags()->rowCount(), c.rows);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{withPath(c.message, path)});
    window->close();
    settle();
  }
}

TEST_P(ListingFailureTest, AFileThatCannotBeOpenedIsToldAsSuch) {
  const std::filesystem::path folder = file.path().parent_path();
  open(folder);
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{failedAction(folder) + " failed.\n\nInput/output error: Cannot open " +
                                                       folder.string() + ": not a regular file."});
  ASSERT_EQ(fileWindows().size(), 1u);
  EXPECT_EQ(fileWindows().front()->LstTags()->rowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, ListingFailureTest,
                         ::testing::Values(OpenRoad{"TheOpenCommand", false}, OpenRoad{"AHandedOverFile", true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(OpenFilesTest, FilesDroppedOnAWindowAreHandedOverOneByOne) {
  const TempFile other = smallFile().write("IMG_0002.dng");
  QMimeData dropped;
  dropped.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.path().string())),
                   QUrl::fromLocalFile(QString::fromStdString(other.path().string())),
                   QUrl(QStringLiteral("https://example.org/remote.tif"))});
  QWidget* target = runtime.menuWindow();
  ASSERT_NE(target, nullptr);
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  EXPECT_TRUE(fileWindows().empty()) << "the drop itself ends before anything is listed";
  settle();
  EXPECT_EQ(windowMenuTexts(), (std::vector<std::string>{"scan", "IMG_0002"}));
  EXPECT_EQ(App::instance().mWinID, 2);

  QMimeData text;
  text.setText(QStringLiteral("not a file"));
  QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(fileWindows().front()->widget(), &refused);
  EXPECT_FALSE(refused.isAccepted());
}

// A file long enough for the listing to yield many times: directories of ascending SHORT entries,
// and after them, when asked for, one whose tags fall, so that the listing ends with the message of
// too many bad tags.
TiffBuilder longFile(int directories, int entriesPerDirectory, bool endsWithAMessage = false) {
  constexpr int kFallingEntries = 102; // the 101st flagged entry stops the listing
  TiffBuilder builder(ByteOrder::Little);
  builder.header(8);
  const std::uint32_t directorySize = 2 + 12 * static_cast<std::uint32_t>(entriesPerDirectory) + 4;
  const int all = directories + (endsWithAMessage ? 1 : 0);
  for (int d = 0; d < all; ++d) {
    const bool falling = d == directories;
    std::vector<Entry> entries;
    for (int i = 0; i < (falling ? kFallingEntries : entriesPerDirectory); ++i)
      entries.push_back(Entry{static_cast<std::uint16_t>(falling ? kFallingEntries - i : i + 1), 3, 1,
                              testing_support::ValueField::u16(7)});
    const std::uint32_t at = 8 + static_cast<std::uint32_t>(d) * directorySize;
    builder.ifd(at, entries, d + 1 < all ? at + directorySize : 0);
  }
  return builder;
}

// A listing's message, shown in a real message box and answered as the user answers it, once it is up.
struct ListingMessage {
  const char* name;
  std::function<TiffBuilder()> file;
  bool handedOver; // else chosen in File > Open...
  friend void PrintTo(const ListingMessage& c, std::ostream* os) { *os << c.name; }
};

class ListingMessageTest : public OpenFilesTest, public ::testing::WithParamInterface<ListingMessage> {};

TEST_P(ListingMessageTest, TheMessageStandsOverTheListedWindowWhichHasTheFocusOnceItIsAnswered) {
  ASSERT_TRUE(chooseOpen(file.path()));
  activate(fileWindows().front()->widget()); // in front before the file is opened
  const TempFile told = GetParam().file().write("told.tif");
  QPointer<QWidget> over;
  QString text;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* chooser = qobject_cast<QFileDialog*>(modal); chooser && chooser->isVisible()) {
      // Typed into the name field, as a user types it: selectFile leaves the field alone once it has
      // the focus, and the dialog would then open the folder instead.
      auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr) << "the dialog has no name field";
      name->setText(QString::fromStdString(told.path().string()));
      static_cast<QDialog*>(chooser)->accept(); // as the Open button does
      return;
    }
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box || !box->isVisible())
      return;
    answer.stop();
    over = box->parentWidget();
    text = box->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  answer.start(10);
  {
    // The file dialog too is answered as the user answers it.
    const gui_testing::RealDialogs real(dialogs, {&QFileDialog::staticMetaObject, &QMessageBox::staticMetaObject});
    if (GetParam().handedOver)
      runtime.openDocument(told.path().string());
    else
      runtime.menuDispatch().runMenuCommand(WinList::instance()->FileOpen());
  }
  ASSERT_FALSE(text.isEmpty()) << "no message was shown";
  ASSERT_EQ(fileWindows().size(), 2u);
  QWidget* listed = fileWindows().back()->widget();
  EXPECT_EQ(over, listed) << text.toStdString();
  EXPECT_TRUE(QTest::qWaitFor([listed] { return QApplication::activeWindow() == listed; }, 5'000))
      << "the focus went back to another window";
}

TiffBuilder cutShortFile() {
  TiffBuilder builder(ByteOrder::Big);
  builder.header(8).ifd(8, {Entry{256, 3, 1, testing_support::ValueField::u16(64)}}, 0x7FFFFFF0);
  return builder;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ListingMessageTest,
    ::testing::Values(ListingMessage{"StoppedByAnErrorInAHandedOverFile", cutShortFile, true},
                      ListingMessage{"StoppedByAnErrorInAChosenFile", cutShortFile, false},
                      ListingMessage{"OfTheListingItself", [] { return longFile(1, 3, true); }, true}),
    [](const ::testing::TestParamInfo<ListingMessage>& info) { return std::string(info.param.name); });

constexpr int kDirectories = 3;
constexpr int kEntries = 3000;
constexpr int kLongFileRows = 3 + kDirectories * (kEntries + 2);
constexpr int kRequestAtRead = 3; // the clock read at which the request is made, while the listing runs

// A request made while a file is listed, as the window system hands it over (it reaches its window
// at the listing's next yield), and whether it stops the listing.
struct ListingRequest {
  const char* name;
  bool endsWithAMessage; // the file, listed to its end, would
  bool forTheListedWindow; // else for another file's window, opened before
  bool stops;
  bool byCtrlW = false; // else as the close button asks
  friend void PrintTo(const ListingRequest& c, std::ostream* os) { *os << c.name; }
};

class RequestWhileListingTest : public OpenFilesTest, public ::testing::WithParamInterface<ListingRequest> {};

TEST_P(RequestWhileListingTest, ACloseRequestForTheListedWindowStopsTheListingAtOnceAndQuietly) {
  const ListingRequest& request = GetParam();
  ASSERT_TRUE(chooseOpen(file.path()));
  const std::shared_ptr<WinList> other = fileWindows().front();
  const TempFile big = longFile(kDirectories, kEntries, request.endsWithAMessage).write("long.tif");
  gui_testing::SteppedClock clock(runtime.listRefresh());
  clock.stepEachRead(platform::gui::ListRefresh::kInterval); // the listing yields at every clock read
  std::shared_ptr<platform::gui::Window> listed;
  clock.onRead([&](int reads) {
    if (reads != kRequestAtRead)
      return;
    listed = runtime.windows().back();
    QWidget* target = request.forTheListedWindow ? listed->widget() : other->widget();
    askToClose(*target, request.byCtrlW);
  });
  dialogs.openAnswers.push_back(platform::FileReference(big.path()));
  platform::gui::Runtime::current().menuDispatch().runMenuCommand(WinList::instance()->FileOpen());
  ASSERT_NE(listed, nullptr);
  const auto window = std::dynamic_pointer_cast<WinList>(listed);
  if (request.stops) {
    EXPECT_EQ(clock.reads(), kRequestAtRead + 1) << "stopped at the yield that saw the request";
    EXPECT_TRUE(dialogs.messages.empty()) << ::testing::PrintToString(dialogs.messages);
  } else {
    EXPECT_EQ(window->LstTags()->rowCount(), kLongFileRows) << "the listing ran to its end";
    EXPECT_TRUE(other->visible()) << "the other window waited for the listing";
  }
  settle();
  EXPECT_FALSE((request.forTheListedWindow ? window : other)->visible());
  EXPECT_EQ(windowMenuTexts().size(), 1u) << "the closed window left the Window menu";
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RequestWhileListingTest,
    ::testing::Values(ListingRequest{"ForTheListedWindow", false, true, true},
                      ListingRequest{"ForTheListedWindowWhoseListingWouldEndWithAMessage", true, true, true},
                      ListingRequest{"ForAnotherWindow", false, false, false},
                      ListingRequest{"ByCtrlWForTheListedWindow", false, true, true, true}),
    [](const ::testing::TestParamInfo<ListingRequest>& info) { return std::string(info.param.name); });

// Quit as the user chooses it (its shortcut reaches the item during a yield), and as the system asks
// for it (a session that ends): both stop the listing quietly and quit.
struct QuitRequest {
  const char* name;
  std::function<void()> ask;
  int readsToStop; // the clock reads from the one that asks to the yield that stops the listing
};

class QuitWhileListingTest : public OpenFilesTest, public ::testing::WithParamInterface<QuitRequest> {};

TEST_P(QuitWhileListingTest, StopsTheListingQuietlyAndQuits) {
  const TempFile big = longFile(kDirectories, kEntries, true).write("long.tif");
  gui_testing::SteppedClock clock(runtime.listRefresh());
  clock.stepEachRead(platform::gui::ListRefresh::kInterval);
  clock.onRead([&](int reads) {
    if (reads == kRequestAtRead)
      QMetaObject::invokeMethod(qApp, GetParam().ask, Qt::QueuedConnection);
  });
  // Quitting ends the event loop; it must not take the listing's whole length, nor a message.
  QTimer::singleShot(0, [&] {
    dialogs.openAnswers.push_back(platform::FileReference(big.path()));
    platform::gui::Runtime::current().menuDispatch().runMenuCommand(WinList::instance()->FileOpen());
  });
  QTimer::singleShot(std::chrono::seconds(20), [] { QCoreApplication::exit(1); });
  EXPECT_EQ(QCoreApplication::exec(), 0) << "the application did not quit";
  EXPECT_EQ(clock.reads(), kRequestAtRead + GetParam().readsToStop) << "stopped at the yield that saw the request";
  EXPECT_TRUE(dialogs.messages.empty()) << ::testing::PrintToString(dialogs.messages);
}

// The system's quit is an event that the asking call posts, which the yield after it delivers.
INSTANTIATE_TEST_SUITE_P(
    Requests, QuitWhileListingTest,
    ::testing::Values(
        QuitRequest{"Chosen",
                    [] {
                      platform::gui::Runtime::current().menuDispatch().runMenuCommand(WinList::instance()->FileQuit());
                    },
                    1},
        QuitRequest{"AskedByTheSystem", [] { QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit)); }, 5}),
    [](const ::testing::TestParamInfo<QuitRequest>& info) { return std::string(info.param.name); });

TEST_F(OpenFilesTest, ClosingTheLastWindowWithAutoQuitOnQuitsThroughTheRuntime) {
  ASSERT_TRUE(chooseOpen(file.path()));
  App::instance().setAutoQuit(true);
  QTimer::singleShot(0, [&] { fileWindows().front()->close(); });
  QTimer::singleShot(std::chrono::seconds(20), [] { QCoreApplication::exit(1); });
  EXPECT_EQ(QCoreApplication::exec(), 0) << "the application did not quit";
  EXPECT_TRUE(runtime.quitting()) << "the toolkit quit by itself";
}

// The words of a start's command line, held for the runtime, which keeps pointers to them.
class CommandLine {
public:
  explicit CommandLine(std::vector<std::string> names) : m_words(std::move(names)) {
    m_words.insert(m_words.begin(), "brantwell");
    for (std::string& word : m_words)
      m_pointers.push_back(word.data());
    m_pointers.push_back(nullptr);
    count = static_cast<int>(m_words.size());
  }
  char** arguments() { return m_pointers.data(); }
  int count = 0;

private:
  std::vector<std::string> m_words;
  std::vector<char*> m_pointers;
};

std::vector<std::string> windowMenuTextsOfTheBar() {
  const platform::gui::MenuItem& menu = shell::requireChild(*shell::MenuBar1::instance(), "WindowMenu");
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < menu.count(); ++i)
    texts.push_back(menu.item(i).text());
  return texts;
}

// Start-up with names on the command line, as the desktop or a shell starts the application to open
// them; an empty name names no file.
struct NamedOnTheStart {
  const char* name;
  std::vector<std::string> before; // the names before the file's
  friend void PrintTo(const NamedOnTheStart& c, std::ostream* os) { *os << c.name; }
};

class CommandLineTest : public ::testing::TestWithParam<NamedOnTheStart> {
protected:
  static std::vector<std::string> namesWith(const std::string& file) {
    std::vector<std::string> names = GetParam().before;
    names.push_back(file);
    return names;
  }

  TempFile file = smallFile().write("scan.tif");
  CommandLine line{namesWith(file.path().string())};
  testing_support::RecordedDialogs dialogs;
  platform::gui::Runtime runtime{line.count, line.arguments(), "Brantwell"};
};

TEST_P(CommandLineTest, FilesNamedOnTheCommandLineAreHandedOverAtStartUp) {
  shell::_EarlyStartup();
  runtime.initialiseFramework(&shell::_LateStartup);
  ASSERT_EQ(runtime.windows().size(), 2u) << "the hidden default window and the file's window";
  auto opened = std::dynamic_pointer_cast<WinList>(runtime.windows().back());
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(opened->visible());
  EXPECT_EQ(opened->title(), "scan.tif");
  EXPECT_EQ(windowMenuTextsOfTheBar(), std::vector<std::string>{"scan"});
  EXPECT_EQ(runtime.menuWindow(), nullptr) << "a handed-over file needs no menu window";
  EXPECT_TRUE(dialogs.messages.empty()) << ::testing::PrintToString(dialogs.messages);
}

INSTANTIATE_TEST_SUITE_P(Starts, CommandLineTest,
                         ::testing::Values(NamedOnTheStart{"AFile", {}},
                                           NamedOnTheStart{"AnEmptyNameAndAFile", {""}},
                                           NamedOnTheStart{"EmptyNamesAndAFile", {"", ""}}),
                         [](const ::testing::TestParamInfo<NamedOnTheStart>& info) {
                           return std::string(info.param.name);
                         });

// A close of the listed window while two more files wait to be opened: named on the same start, or
// handed over during the listing.
struct FilesWaiting {
  const char* name;
  bool namedOnTheStart; // else handed over while the first is listed
  bool byCtrlW;         // else as the close button asks
  friend void PrintTo(const FilesWaiting& c, std::ostream* os) { *os << c.name; }
};

class FilesWaitingTest : public ::testing::TestWithParam<FilesWaiting> {
protected:
  std::vector<std::string> namesOnTheStart() const {
    if (GetParam().namedOnTheStart)
      return {big.path().string(), first.path().string(), second.path().string()};
    return {big.path().string()};
  }

  static void settle() {
    for (int pass = 0; pass < 3; ++pass)
      QCoreApplication::processEvents();
  }

  TempFile big = longFile(kDirectories, kEntries).write("long.tif");
  TempFile first = longFile(1, 600).write("first.tif"); // each listed over several clock reads
  TempFile second = longFile(1, 600).write("second.tif");
  CommandLine line{namesOnTheStart()};
  testing_support::RecordedDialogs dialogs;
  platform::gui::Runtime runtime{line.count, line.arguments(), "Brantwell"};
};

// The window goes once the listing has stopped, before the next file is listed; a close drops
// nothing: the files that waited are then listed whole, in their order.
TEST_P(FilesWaitingTest, AClosedListedWindowGoesAtOnceAndTheFilesThatWaitOpenAfterItInTheirOrder) {
  shell::_EarlyStartup();
  gui_testing::SteppedClock clock(runtime.listRefresh());
  clock.stepEachRead(platform::gui::ListRefresh::kInterval); // the listing yields at every clock read
  std::vector<std::string> listed; // the titles of the windows listed, in order
  std::shared_ptr<WinList> closed;
  bool closedShownWhileOthersList = false;
  clock.onRead([&](int reads) {
    const auto window = std::dynamic_pointer_cast<WinList>(runtime.windows().back());
    ASSERT_NE(window, nullptr);
    if (listed.empty() || listed.back() != window->title())
      listed.push_back(window->title());
    if (closed && window != closed && closed->visible())
      closedShownWhileOthersList = true;
    if (reads != kRequestAtRead)
      return;
    closed = window;
    if (!GetParam().namedOnTheStart)
      for (const TempFile* waiting : {&first, &second})
        runtime.openDocument(waiting->path().string()); // as a start's hand-over gives them
    QWidget* target = window->widget();
    askToClose(*target, GetParam().byCtrlW);
  });
  runtime.initialiseFramework(&shell::_LateStartup);
  settle();
  ASSERT_NE(closed, nullptr);
  EXPECT_EQ(listed, (std::vector<std::string>{"long.tif", "first.tif", "second.tif"}));
  EXPECT_FALSE(closedShownWhileOthersList) << "the closed window waited for the files after it";
  EXPECT_FALSE(closed->visible());
  EXPECT_LT(closed->LstTags()->rowCount(), kLongFileRows) << "the listing was stopped";
  EXPECT_EQ(windowMenuTextsOfTheBar(), (std::vector<std::string>{"first", "second"}));
  for (const auto& window : runtime.windows()) {
    if (auto list = std::dynamic_pointer_cast<WinList>(window); list && list->wlistfile) {
      EXPECT_EQ(list->LstTags()->rowCount(), 3 + 600 + 2) << list->title() << " listed whole";
    }
  }
  EXPECT_TRUE(dialogs.messages.empty()) << ::testing::PrintToString(dialogs.messages);
}

INSTANTIATE_TEST_SUITE_P(Requests, FilesWaitingTest,
                         ::testing::Values(FilesWaiting{"NamedOnTheStartByCtrlW", true, true},
                                           FilesWaiting{"NamedOnTheStartByTheCloseButton", true, false},
                                           FilesWaiting{"HandedOverByCtrlW", false, true},
                                           FilesWaiting{"HandedOverByTheCloseButton", false, false}),
                         [](const ::testing::TestParamInfo<FilesWaiting>& info) {
                           return std::string(info.param.name);
                         });

} // namespace
