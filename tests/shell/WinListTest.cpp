/*
 * Tests of the tag-list window, run against a started application. The cases cover the design's
 * layout and how it stretches, the one menu bar that every window shares, and which menu items are
 * enabled for whichever window is in front. They also cover copying cells by key and by Edit >
 * Copy, values longer than the row shows, row and flag colours, what a screen reader hears, and
 * the contrast of the focus frame, the selection and the labels under a default and a dark
 * palette. Most cases build a TIFF with TiffBuilder, open it through listedWindow and reach the
 * list through tableOf. Geometry and pixels are read only after show, activate or settle, because
 * layout and painting run on queued events. The menu bar, the application's auto-quit setting and
 * the application palette are shared between cases, so the cases that change them set them back.
 */
#include "ShellTestSupport.h"

#include "platform/gui/widgets/Contrast.h"
#include "platform/gui/runtime/MenuDispatch.h"
#include "shell/MenuBar1.h"
#include "shell/WinAbout.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

namespace {

using gui_testing::countPixels;
using gui_testing::isDark;
using gui_testing::isRed;
using gui_testing::pixelsChangedBy;
using platform::gui::Color;
using platform::gui::ListBox;
using shell::WinList;
using testing_support::ByteOrder;
using testing_support::Entry;
using testing_support::TiffBuilder;

// The TIFF field type SHORT, a 16-bit unsigned value, used for every entry that these builders
// write.
constexpr std::uint16_t kShort = 3;

// One IFD whose third entry (257 after 258) is out of tag order: rows are the byte order, the
// identifier, the first IFD offset, "Number of tags", the entries 256, 258, 257 and the next offset.
TiffBuilder outOfOrderFile() {
  // header(8) points the first IFD at offset 8, which is where ifd(8, ...) writes it, so the list
  // reads this IFD first.
  TiffBuilder builder(ByteOrder::Little);
  builder.header(8).ifd(8, {Entry{256, kShort, 1, testing_support::ValueField::u16(640)},
                            Entry{258, kShort, 1, testing_support::ValueField::u16(8)},
                            Entry{257, kShort, 1, testing_support::ValueField::u16(480)}});
  return builder;
}
// The list's rows are the byte order, the identifier, the offset, the tag count, entry 256, entry
// 258, entry 257 and the next offset, so row 6 is entry 257, the one that follows the larger 258.
constexpr int kFlaggedRow = 6;

// More rows than the window shows, so that any row can be the first on screen. Entries 257 (row 6)
// and 255 (row 7) are out of tag order: a flagged row of each parity.
TiffBuilder longOutOfOrderFile() {
  // As in outOfOrderFile, rows 0 to 3 are the header and the count, so these four entries land on
  // rows 4 to 7.
  std::vector<Entry> entries{Entry{256, kShort, 1, testing_support::ValueField::u16(640)},
                             Entry{258, kShort, 1, testing_support::ValueField::u16(8)},
                             Entry{257, kShort, 1, testing_support::ValueField::u16(480)},
                             Entry{255, kShort, 1, testing_support::ValueField::u16(1)}};
  // Tags 300 to 339 add 40 ascending entries, 44 entries in all. With the four leading rows and
  // the next-offset row that makes 49 rows, and only rows 6 and 7 break the order.
  for (std::uint16_t tag = 300; tag < 340; ++tag)
    entries.push_back(Entry{tag, kShort, 1, testing_support::ValueField::u16(tag)});
  TiffBuilder builder(ByteOrder::Little);
  builder.header(8).ifd(8, entries);
  return builder;
}
// Row 6 is entry 257 and row 7 is entry 255, which follows 257 and so is out of order too.
constexpr int kFlaggedEvenRow = 6;
constexpr int kFlaggedOddRow = 7;

// A dark desktop's palette: light text on dark ground and a saturated highlight.
QPalette darkPalette() {
  // Only the roles that the list and the labels may read are set; the highlight stays saturated so
  // that a selection shows against the dark ground.
  QPalette palette;
  const QColor ground(45, 45, 45);
  for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::AlternateBase})
    palette.setColor(role, ground);
  palette.setColor(QPalette::Base, QColor(30, 30, 30));
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                         QPalette::HighlightedText, QPalette::BrightText})
    palette.setColor(role, Qt::white);
  palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
  return palette;
}

constexpr double kVisibleContrast = 3.0;  // the least contrast that a mark or a large text must have
constexpr double kBodyTextContrast = 4.5; // the least that body text must have

// Each case runs inside an application that has already started, and the cases use its runtime,
// its dialogs and the helpers settle and activate unqualified.
class WinListTest : public shell_testing::StartedApp {};

TEST_F(WinListTest, ANewWindowHasTheDesignSizesListAndLabel) {
  auto window = platform::gui::makeWindow<WinList>(platform::gui::Runtime::current());
  window->show();
  settle();
  EXPECT_EQ(window->title(), "Untitled");
  EXPECT_EQ(window->contentArea()->size(), QSize(800, 494));
  platform::gui::RowView& table = tableOf(*window);
  EXPECT_EQ(table.geometry(), QRect(0, 0, 800, 474));
  // The label sits 200 pixels in from each side, so its width is 800 − 2 × 200 = 400.
  EXPECT_EQ(window->StaticText1().widget()->geometry(), QRect(200, 474, 400, 20));
  EXPECT_EQ(window->StaticText1().text(), "Copyright \u00A9 2025 The Brantwell authors");
  EXPECT_EQ(static_cast<QLabel*>(window->StaticText1().widget())->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);

  QStringList heads;
  std::vector<int> widths;
  // Header texts and widths are read through the header's model, in the order the columns are
  // shown.
  for (int column = 0; column < table.header()->count(); ++column) {
    heads << table.header()->model()->headerData(column, Qt::Horizontal).toString();
    widths.push_back(table.columnWidth(column));
  }
  EXPECT_EQ(heads, (QStringList{"Address", "Tag", "Type", "Count", "Value/Offset", "Identification", "Value"}));
  widths.pop_back(); // the last column takes the rest of the width
  // The six fixed widths add up to 470, so on the 800-pixel list the last column gets the
  // remaining width.
  EXPECT_EQ(widths, (std::vector<int>{70, 50, 50, 50, 70, 180}));
  EXPECT_EQ(table.rowCount(), 0);
  EXPECT_EQ(table.font().pixelSize(), 10) << "the unit of the design's positions and sizes";
}

TEST_F(WinListTest, ResizingTheWindowStretchesTheListAndKeepsTheLabelOnTheBottomEdge) {
  auto window = platform::gui::makeWindow<WinList>(platform::gui::Runtime::current());
  window->show();
  settle();
  QWidget* frame = window->widget();
  // Growing the frame by 100 each way must add exactly 100 to the content area, because the
  // frame's borders do not change.
  frame->resize(frame->width() + 100, frame->height() + 100);
  settle();
  EXPECT_EQ(window->contentArea()->size(), QSize(900, 594));
  EXPECT_EQ(tableOf(*window).geometry(), QRect(0, 0, 900, 574));
  // The label keeps its 200-pixel margins: 900 − 400 = 500 wide, on the new bottom edge at 594 −
  // 20 = 574.
  EXPECT_EQ(window->StaticText1().widget()->geometry(), QRect(200, 574, 500, 20));

  frame->resize(100, 100);
  settle();
  // A request for 100 by 100 is held at the minimum, so the label becomes 700 − 400 = 300 wide at
  // y = 400 − 20.
  EXPECT_EQ(window->contentArea()->size(), QSize(700, 400)) << "the window cannot be made smaller than 700 x 400";
  EXPECT_EQ(window->StaticText1().widget()->geometry(), QRect(200, 380, 300, 20));
}

// Both windows return the same items, so an item that is enabled, disabled or added through one
// window is the same item in the other.
TEST_F(WinListTest, EveryWindowReachesTheSameItemsOfTheOneMenuBar) {
  auto first = platform::gui::makeWindow<WinList>(platform::gui::Runtime::current());
  auto second = platform::gui::makeWindow<WinList>(platform::gui::Runtime::current());
  EXPECT_EQ(first->menuBar(), shell::MenuBar1::instance());
  EXPECT_EQ(first->menuBar(), second->menuBar());
  EXPECT_EQ(&first->FileSaveAs(), &second->FileSaveAs());
  EXPECT_EQ(&first->WindowMenu(), &second->WindowMenu());
  EXPECT_EQ(first->FileQuit().kind(), platform::gui::MenuItemKind::Quit);
  EXPECT_EQ(first->UntitledMenu4().kind(), platform::gui::MenuItemKind::ApplicationMenu);
  EXPECT_EQ(first->UntitledMenu0().text(), "-");
  EXPECT_EQ(first->HelpAboutBrantwell().kind(), platform::gui::MenuItemKind::Plain);
  // Save As is handled by the window itself, while Open has no handler here; the enabling test
  // below relies on that split.
  EXPECT_TRUE(first->hasMenuHandler("FileSaveAs"));
  EXPECT_FALSE(first->hasMenuHandler("FileOpen"));
}

TEST_F(WinListTest, AnItemAddedToTheWindowMenuShowsInEveryWindow) {
  auto first = platform::gui::makeWindow<WinList>(platform::gui::Runtime::current());
  auto second = platform::gui::makeWindow<WinList>(platform::gui::Runtime::current());
  auto entry = std::make_unique<platform::gui::MenuItem>();
  entry->setText("scan");
  // The item is appended through the first window only, and the test then looks for it in the
  // second window's menu bar.
  platform::gui::MenuItem& added = first->WindowMenu().append(std::move(entry));
  QMenuBar* secondBar = menuBarOf(*second);
  ASSERT_NE(secondBar, nullptr);
  QAction* windowMenu = second->WindowMenu().action();
  // The shared Window menu's action must be in the second bar, and the appended item's action in
  // that menu.
  ASSERT_TRUE(secondBar->actions().contains(windowMenu));
  EXPECT_TRUE(windowMenu->menu()->actions().contains(added.action()));
}

TEST_F(WinListTest, WithATagListWindowInFrontOpenSaveAsAndQuitAreEnabled) {
  auto window = platform::gui::makeWindow<WinList>(platform::gui::Runtime::current());
  window->show();
  activate(window->widget());
  // Enabling follows runtime.frontWindow(), so the case first checks that activation made this
  // window the front one.
  EXPECT_EQ(runtime.frontWindow(), window.get());
  for (platform::gui::MenuItem* item : {&window->FileOpen(), &window->FileSaveAs(),
                                        static_cast<platform::gui::MenuItem*>(&window->FileQuit())}) {
    EXPECT_TRUE(item->enabled()) << item->name();
    EXPECT_TRUE(item->action()->isEnabled()) << item->name();
  }
  // No file is listed, so the list has no current cell and Copy stays disabled.
  EXPECT_FALSE(window->EditCopy().enabled());

  // The About window is in front now: it has no handler for Save As, and neither has the application.
  ASSERT_TRUE(shell::App::instance().runMenuHandler("FileAboutBrantwell"));
  // The handler opens the About window last, so windows().back() is that window.
  QWidget* about = runtime.windows().back()->widget();
  activate(about);
  EXPECT_EQ(runtime.frontWindow(), runtime.windows().back().get());
  EXPECT_FALSE(window->FileSaveAs().enabled());
  // The QAction is disabled as well as the item, otherwise its shortcut would still fire.
  EXPECT_FALSE(window->FileSaveAs().action()->isEnabled()) << "so Cmd+S does nothing";
  EXPECT_TRUE(window->FileOpen().enabled());
}

TEST_F(WinListTest, AKeyboardUserCopiesAnyCellOfTheList) {
  // outOfOrderFile gives eight rows; after five Down keys the current row is 4, entry 256.
  auto window = listedWindow(outOfOrderFile());
  activate(window->widget());
  platform::gui::RowView& table = tableOf(*window);
  table.setFocus(Qt::TabFocusReason);
  for (int row = 0; row <= 4; ++row) // the first key takes the first row
    QTest::keyClick(&table, Qt::Key_Down);
  // Five Right keys move the current column from 0 to 5, the Identification column, whose text for
  // tag 256 is the one checked below.
  for (int column = 0; column < 5; ++column)
    QTest::keyClick(&table, Qt::Key_Right);
  QTest::keySequence(&table, QKeySequence::Copy); // the disabled Edit > Copy leaves the key to the list
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Image width"));
}

// An entry whose text holds a line break and a tab: the list shows them escaped, Copy takes them whole.
TiffBuilder describedFile() {
  // Entry 270 has type 2 (ASCII) and count 12: the eleven characters of the text plus its
  // terminating NUL, stored at offset 100.
  TiffBuilder builder(ByteOrder::Little);
  builder.header(8)
      .ifd(8, {Entry{256, kShort, 1, testing_support::ValueField::u16(640)}, Entry{270, 2, 12, 100}})
      .text(100, "two\nlines\tx\0");
  return builder;
}

TEST_F(WinListTest, EditCopyPutsOnTheClipboardWhatCtrlCPutsForEveryCell) {
  auto window = listedWindow(describedFile());
  activate(window->widget());
  platform::gui::RowView& table = tableOf(*window);
  table.setFocus(Qt::TabFocusReason);
  QClipboard& clipboard = *QGuiApplication::clipboard();
  bool sawWholeText = false;
  // Every row and every shown column is tried, so a cell whose shown text and whole text differ is
  // sure to be visited.
  for (int row = 0; row < table.rowCount(); ++row)
    for (const int column : table.shownColumns()) {
      SCOPED_TRACE(::testing::Message() << "row " << row << ", column " << column);
      table.selectRow(row);
      table.setCurrentColumn(column);
      // The clipboard is reset before each copy so that a copy that writes nothing shows up as
      // "before" and not as the previous cell's text.
      clipboard.setText(QStringLiteral("before"));
      QTest::keySequence(&table, QKeySequence::Copy);
      const QString byKey = clipboard.text();
      clipboard.setText(QStringLiteral("before"));
      // Opening the Edit menu lets the menu update its enabling for the current cell, and Copy
      // must then be enabled.
      QMenu* edit = openMenu(*menuBarOf(*window), window->EditMenu());
      ASSERT_NE(edit, nullptr);
      ASSERT_TRUE(window->EditCopy().action()->isEnabled());
      closeMenu(*edit, window->widget());
      window->EditCopy().action()->trigger(); // as a click on it does, once its menu has closed
      EXPECT_EQ(clipboard.text(), byKey);
      // Both ways of copying must give the cell's Whole text form, not the form the row shows.
      EXPECT_EQ(clipboard.text(), table.cellText(row, column, platform::gui::RowView::TextForm::Whole));
      sawWholeText = sawWholeText || clipboard.text() == QStringLiteral("two\nlines\tx");
    }
  EXPECT_TRUE(sawWholeText) << "the description is copied whole, not as the row shows it";
}

// A Make of 5,000 bytes, each letter placed so that no cut of another length gives the same text.
std::string longMake() {
  // With i = 0 the letter is 'a', with i = 1 it is 'h' (7 % 26), and with i = 26 it is 'b' ((182 +
  // 1) % 26 = 1).
  std::string make;
  for (int i = 0; i < 5000; ++i)
    make += static_cast<char>('a' + (i * 7 + i / 26) % 26);
  return make;
}

TEST_F(WinListTest, ALongValueShowsItsFirst4096BytesAndCopyAndTheReportTakeItWhole) {
  const std::string make = longMake();
  TiffBuilder builder(ByteOrder::Little);
  builder.header(8)
      .ifd(8, {Entry{256, kShort, 1, testing_support::ValueField::u16(640)}, Entry{271, 2, 5001, 100}})
      .text(100, make + '\0');
  auto window = listedWindow(builder);
  activate(window->widget());
  platform::gui::RowView& table = tableOf(*window);
  // Rows 0 to 3 are the header and the count and row 4 is tag 256, so tag 271 is on row 5, with
  // its name in column 5 and its value in column 6.
  constexpr int kMakeRow = 5;
  constexpr int kValueColumn = 6;
  ASSERT_EQ(table.cellText(kMakeRow, kValueColumn - 1), QStringLiteral("Make"));

  // The shown text is the first 4,096 letters followed by the single character U+2026, 4,097
  // characters in all.
  const QString onScreen = QString::fromLatin1(make.substr(0, 4096)) + QChar(0x2026);
  EXPECT_EQ(table.cellText(kMakeRow, kValueColumn).size(), 4096 + 1) << "4,096 bytes and the ellipsis";
  EXPECT_EQ(table.cellText(kMakeRow, kValueColumn), onScreen) << "the row shows the first 4,096 bytes";
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&table);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->tableInterface()->cellAt(kMakeRow, kValueColumn)->text(QAccessible::Name), onScreen)
      << "a screen reader reads what the row shows";

  table.setFocus(Qt::TabFocusReason);
  table.selectRow(kMakeRow);
  table.setCurrentColumn(kValueColumn);
  QTest::keySequence(&table, QKeySequence::Copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(make)) << "Copy takes the whole value";

  // The temporary file only provides a folder that can be written to; the report is written beside
  // it and removed after it is read.
  const testing_support::TempFile folder{std::vector<std::uint8_t>{}, "placeholder"};
  const std::filesystem::path report = folder.path().parent_path() / "long-make.txt";
  // The queued answer becomes the file that the Save As dialog returns, so the save runs without
  // user input.
  dialogs.saveAnswers.push_back(platform::FileReference(report));
  ASSERT_TRUE(window->_FileSaveAs_Action());
  std::ifstream written(report, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  std::filesystem::remove(report);
  // The report line for tag 271 holds the name and the full 5,000-letter value between tabs and
  // ends with a newline.
  EXPECT_NE(bytes.find("\tMake\t" + make + "\n"), std::string::npos) << "the report writes the whole value";
}

// Which window is in front when the Edit menu opens, and whether Copy can be chosen then.
struct CopyFront {
  const char* name;
  bool tagList;       // else the About window, or with no window the menu window
  // The About window is in front; this is used only when tagList is false.
  bool about;
  bool currentCell;   // the list has one
  // Whether Copy must be enabled; every other Edit item must be disabled in every case.
  bool copyEnabled;
};

TEST_F(WinListTest, EditCopyCanBeChosenOnlyInATagListWindowWithACurrentCell) {
  const CopyFront fronts[] = {
      {"the menu window", false, false, false, false},
      {"the About window", false, true, false, false},
      {"a tag-list window with a current cell", true, false, true, true},
      {"a tag-list window without one", true, false, false, false},
  };
  shell::App::instance().setAutoQuit(false); // the menu window comes back between the cases
  for (const CopyFront& front : fronts) {
    SCOPED_TRACE(front.name);
    std::shared_ptr<WinList> window;
    // With neither flag set, the menu window is the one that is activated.
    QWidget* shown = runtime.menuWindow();
    if (front.tagList) {
      window = listedWindow(outOfOrderFile());
      if (front.currentCell)
        tableOf(*window).selectRow(4);
      shown = window->widget();
    } else if (front.about) {
      ASSERT_TRUE(shell::App::instance().runMenuHandler("FileAboutBrantwell"));
      shown = runtime.windows().back()->widget();
    }
    ASSERT_NE(shown, nullptr);
    activate(shown);
    // Because the menu bar is shared, the Edit menu reached through any tag-list window is the one
    // that the front window shows.
    platform::gui::MenuItem& edit = shell::WinList::instance()->EditMenu();
    // Opening the Edit menu on the shown window's own bar makes the items update their enabling
    // for that window.
    if (QMenuBar* bar = shown->findChild<QMenuBar*>()) {
      QMenu* popup = openMenu(*bar, edit);
      ASSERT_NE(popup, nullptr);
      closeMenu(*popup, shown);
    } else {
      platform::gui::Runtime::current().menuDispatch().updateMenuItems(); // the About window shows no menus: only their shortcuts work
    }
    for (std::size_t i = 0; i < edit.count(); ++i) {
      platform::gui::MenuItem& item = edit.item(i);
      if (item.isSeparator())
        continue;
      // An item is expected to be enabled only when it is EditCopy and the case allows Copy.
      const bool expected = item.name() == "EditCopy" && front.copyEnabled;
      EXPECT_EQ(item.enabled(), expected) << item.name();
      EXPECT_EQ(item.action()->isEnabled(), expected) << item.name();
    }
    // Each window opened by a case is closed before the next case, so that the menu window is back
    // in front for the case after it.
    if (window)
      window->close();
    else if (front.about)
      runtime.windows().back()->close();
    settle();
  }
}

TEST_F(WinListTest, TheMenuWindowStandsInOnlyWhileNoTagListWindowIsOpen) {
  // With no tag-list window open yet, the menu window is the one that is shown.
  QWidget* menuWindow = runtime.menuWindow();
  ASSERT_TRUE(menuWindow->isVisible());
  auto window = platform::gui::makeWindow<WinList>(platform::gui::Runtime::current());
  window->show();
  EXPECT_FALSE(menuWindow->isVisible());
  // Auto-quit is turned off so that closing this window leaves the application running and the
  // menu window can come back.
  shell::App::instance().setAutoQuit(false);
  window->close();
  settle();
  EXPECT_TRUE(menuWindow->isVisible()) << "the menus stay reachable";

  auto last = platform::gui::makeWindow<WinList>(platform::gui::Runtime::current());
  last->show();
  // With auto-quit on, closing the last window ends the application and no menu window is shown.
  shell::App::instance().setAutoQuit(true);
  last->close();
  settle();
  EXPECT_FALSE(menuWindow->isVisible()) << "closing the last window quits; nothing is shown in its place";
}

TEST_F(WinListTest, RowsArePaintedWhiteAndPaleGreenAndOnlyAFlaggedTagCellRed) {
  auto window = listedWindow(outOfOrderFile());
  // Eight rows: four header rows, three entries and the next offset.
  ASSERT_EQ(window->LstTags()->rowCount(), 8);
  ASSERT_TRUE(window->isBadRow(kFlaggedRow));
  const QImage image = window->widget()->grab().toImage();

  // Column 3 of the first two rows holds no text: its pixels are the background alone.
  EXPECT_EQ(image.pixelColor(cellRect(*window, 0, 3).center()), QColor(255, 255, 255));
  // Rows alternate between white and pale green (232, 255, 232), starting with white on row 0.
  EXPECT_EQ(image.pixelColor(cellRect(*window, 1, 3).center()), QColor(232, 255, 232));
  EXPECT_EQ(image.pixelColor(cellRect(*window, 2, 3).center()), QColor(255, 255, 255));

  // Every cell of every row is scanned, so red anywhere other than the flagged Tag cell fails the
  // test.
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 7; ++column) {
      const int red = countPixels(image, cellRect(*window, row, column), isRed);
      if (row == kFlaggedRow && column == 1)
        EXPECT_GT(red, 0) << "the flagged row's Tag cell";
      else
        EXPECT_EQ(red, 0) << "row " << row << ", column " << column;
    }
  // These two cells prove that the absence of red is not simply the absence of text: their text is
  // dark.
  EXPECT_GT(countPixels(image, cellRect(*window, 4, 1), isDark), 0) << "an unflagged Tag cell is black";
  EXPECT_GT(countPixels(image, cellRect(*window, kFlaggedRow, 5), isDark), 0) << "the flagged row's name is black";
}

TEST_F(WinListTest, AScreenReaderHearsWhichFileTheListShowsAndWhichTagsAreOutOfOrder) {
  auto window = listedWindow(outOfOrderFile());
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&tableOf(*window));
  ASSERT_NE(list, nullptr);
  // The list's accessible name is built from the listed file's name.
  EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Tags of listed.tif"));
  QAccessibleTableInterface* rows = list->tableInterface();
  ASSERT_EQ(rows->rowCount(), 8);
  // Only the flagged row's Tag cell carries a description; every other cell's description must be
  // empty.
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 7; ++column)
      EXPECT_EQ(rows->cellAt(row, column)->text(QAccessible::Description),
                row == kFlaggedRow && column == 1 ? QStringLiteral("out of tag order") : QString())
          << "row " << row << ", column " << column;
}

struct PaintCase {
  // The row and column are 64-bit so that rows far past any list can be passed to the handlers.
  std::int64_t row;
  std::int64_t column;
  // When set, the row is marked bad with setBadRow before painting.
  bool flagged;
  // The colour that the background handler must fill the whole canvas with.
  Color background;
  // The colour that the text handler must leave set on the surface.
  Color text;
  std::string note; // what the colour says, for those who do not see it
};

class WinListPaintTest : public shell_testing::StartedApp, public ::testing::WithParamInterface<PaintCase> {};

// The handlers are called directly on a 40 by 20 canvas, with no file listed.
TEST_P(WinListPaintTest, TheHandlersChooseColoursByRowColumnAndFlagAndLetTheListGoOn) {
  const PaintCase& c = GetParam();
  auto window = platform::gui::makeWindow<WinList>(platform::gui::Runtime::current());
  if (c.flagged)
    window->setBadRow(c.row, true);
  QImage canvas(40, 20, QImage::Format_RGB32);
  QPainter painter(&canvas);
  platform::gui::Graphics surface(painter, 40, 20, Color{9, 9, 9});
  ListBox& list = window->controlAs<ListBox>("LstTags");
  // Returning false lets the list go on with its own painting after the handler.
  EXPECT_FALSE(window->LstTags_CellBackgroundPaint(list, surface, c.row, c.column));
  painter.end();
  // Both corners are checked so that the fill must cover the whole canvas and not only a part of
  // it.
  EXPECT_EQ(canvas.pixelColor(0, 0), QColor(c.background.red, c.background.green, c.background.blue));
  EXPECT_EQ(canvas.pixelColor(39, 19), QColor(c.background.red, c.background.green, c.background.blue));
  // A stale note is set first, so a handler that leaves the note alone fails the check below.
  surface.setNote("left from another cell");
  EXPECT_FALSE(window->LstTags_CellTextPaint(list, surface, c.row, c.column, 3, 12));
  EXPECT_EQ(surface.drawColor(), c.text);
  EXPECT_EQ(surface.note(), c.note);
}

constexpr Color kWhite{255, 255, 255};
constexpr Color kGreen{232, 255, 232};
constexpr Color kRed{255, 0, 0};
constexpr Color kBlack{0, 0, 0};
constexpr const char* kOutOfOrder = "out of tag order";

// Even rows are white and odd rows green; a flag only turns the Tag column (column 1) red and adds
// the note. Rows 1000 and 5001 lie far past any list, yet they still follow parity and flag.
INSTANTIATE_TEST_SUITE_P(Cells, WinListPaintTest,
                         ::testing::Values(PaintCase{0, 0, false, kWhite, kBlack, ""},
                                           PaintCase{1, 6, false, kGreen, kBlack, ""},
                                           PaintCase{2, 1, false, kWhite, kBlack, ""},
                                           PaintCase{7, 1, true, kGreen, kRed, kOutOfOrder},
                                           PaintCase{7, 0, true, kGreen, kBlack, ""},
                                           PaintCase{7, 2, true, kGreen, kBlack, ""},
                                           PaintCase{1000, 1, true, kWhite, kRed, kOutOfOrder},
                                           PaintCase{5001, 1, false, kGreen, kBlack, ""}),
                         [](const auto& info) {
                           // For example, row 7, column 1, flagged gives "Row7Column1Flagged".
                           return "Row" + std::to_string(info.param.row) + "Column" +
                                  std::to_string(info.param.column) + (info.param.flagged ? "Flagged" : "");
                         });

} // namespace

namespace {

enum class Palette { Default, Dark };

using RowKind = std::tuple<Palette, int, bool>; // the palette, the row, whether it is selected

// The name takes the row's parity, not its number, so row 10 gives "EvenRow" and row 11 "OddRow".
std::string rowName(const RowKind& kind) {
  return std::string(std::get<Palette>(kind) == Palette::Default ? "DefaultPalette" : "DarkPalette") +
         (std::get<int>(kind) % 2 != 0 ? "OddRow" : "EvenRow");
}
std::string frameCaseName(const ::testing::TestParamInfo<RowKind>& info) {
  return rowName(info.param) + (std::get<bool>(info.param) ? "Selected" : "Unselected");
}

// Each case lists the 49-row file, applies the dark palette to this window only when asked, and
// activates the window.
class WinListFrameTest : public shell_testing::StartedApp,
                         public ::testing::WithParamInterface<RowKind> {
protected:
  std::shared_ptr<WinList> openedWindow() {
    auto window = listedWindow(longOutOfOrderFile());
    if (std::get<Palette>(GetParam()) == Palette::Dark)
      window->widget()->setPalette(darkPalette());
    activate(window->widget());
    return window;
  }
};

// The focus frame must stand out as much as a two-pixel line of 3:1 around the cell would, whatever
// the row's colour, selected or not.
TEST_P(WinListFrameTest, TheFocusFrameChangesAsManyPixelsAsATwoPixelLineAroundTheCellByThreeToOne) {
  // Rows 10 and 11 give one white and one green row under each palette, with the row selected and
  // unselected.
  const auto [palette, row, selected] = GetParam();
  auto window = openedWindow();
  platform::gui::RowView& table = tableOf(*window);
  // The list must have keyboard focus before the key below, because the frame is drawn only for a
  // current cell in a focused list.
  table.setFocus(Qt::OtherFocusReason);
  if (selected)
    table.selectRow(row);
  else
    table.verticalScrollBar()->setValue(row); // without a selection the frame is on the first row on screen
  QTest::keyClick(&table, Qt::Key_Right);    // chooses the cell: the frame shows
  settle();
  ASSERT_EQ(table.currentColumn(), 1);
  // The cell is row 10 or 11 in column 1; a null rectangle would mean that the row is not on
  // screen.
  const QRect cell = table.cellRect(row, 1);
  ASSERT_FALSE(cell.isNull());
  const QImage framed = table.viewport()->grab().toImage().copy(cell);
  // Taking focus away removes the frame, so the two grabs differ only by the frame.
  table.clearFocus();
  settle();
  const QImage plain = table.viewport()->grab().toImage().copy(cell);
  // A line two pixels thick along the four sides: for a cell of 50 by 20 that is 2 × (100 + 40) =
  // 280 pixels.
  const int twoPixelLine = 2 * (2 * cell.width() + 2 * cell.height());
  EXPECT_GE(pixelsChangedBy(framed, plain, kVisibleContrast), twoPixelLine);
}

INSTANTIATE_TEST_SUITE_P(RowKinds, WinListFrameTest,
                         ::testing::Combine(::testing::Values(Palette::Default, Palette::Dark),
                                            ::testing::Values(10, 11), ::testing::Bool()),
                         frameCaseName);

std::string selectionCaseName(const ::testing::TestParamInfo<RowKind>& info) {
  return rowName(info.param) + (std::get<bool>(info.param) ? "Focused" : "InAWindowBehind");
}

// The same parameters and window as the frame test, but the bool now chooses between a focused
// list and a window behind another one.
class WinListSelectionTest : public WinListFrameTest {};

// A selected row must be found at a glance, also while the user works in another window, and its
// text must stay readable on it: red as the flag's colour needs, black as body text needs.
TEST_P(WinListSelectionTest, TheSelectedRowStandsOutByThreeToOneAndItsRedAndBlackTextStayReadable) {
  const auto [palette, row, focused] = GetParam();
  auto window = openedWindow();
  platform::gui::RowView& table = tableOf(*window);
  // Rows 6 and 7 are the flagged ones, so each case has red Tag text to check on the selection.
  ASSERT_TRUE(window->isBadRow(row));
  const auto grabRows = [&] {
    settle();
    return table.viewport()->grab().toImage();
  };
  QImage selected;
  QImage unselected;
  QWidget front; // a window in front of the list's, as while the user works elsewhere
  // A click selects the row and a Ctrl+click on the same cell deselects it, so both grabs are
  // taken with the list focused and no row is left selected.
  if (focused) {
    const QPoint at = table.cellRect(row, 0).center();
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, at);
    selected = grabRows();
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    unselected = grabRows();
    ASSERT_TRUE(table.hasFocus());
  } else {
    // A separate window is activated so that the list's window is behind it while the row is
    // selected.
    front.setGeometry(900, 600, 100, 100);
    front.show();
    activate(&front);
    ASSERT_FALSE(window->widget()->isActiveWindow());
    unselected = grabRows();
    table.selectRow(row);
    selected = grabRows();
  }
  ASSERT_EQ(table.selectedRow(), focused ? -1 : row);

  const QList<int> columns = table.shownColumns();
  // The area runs from the first shown column to the last and is grown by one pixel to the right
  // and below.
  const QRect whole = table.cellRect(row, columns.front()).united(table.cellRect(row, columns.back())).adjusted(0, 0, 1, 1);
  EXPECT_GE(pixelsChangedBy(selected.copy(whole), unselected.copy(whole), kVisibleContrast), 2 * whole.width())
      << "the selection changes as many pixels as two lines along the row would";

  struct Text {
    int column;
    bool (*colour)(QColor);
    double least;
  };
  // The Tag column's text must be red and reach 3:1; the name column's text must be dark and reach
  // 4.5:1.
  for (const Text& text : {Text{1, gui_testing::isRed, kVisibleContrast}, Text{5, isDark, kBodyTextContrast}}) {
    const QRect cell = table.cellRect(row, text.column);
    const QPoint groundAt(cell.right() - 1, cell.center().y()); // no text reaches there
    // The text is where the unselected cell differs from its ground; on the selected row it must stand
    // out from the selection's ground.
    double strongest = 1;
    QColor shown;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x) {
        // Pixels that differ from the ground by less than 2:1 in the unselected image count as
        // ground, which leaves out the pale edges of anti-aliased glyphs.
        if (platform::gui::contrastRatio(unselected.pixelColor(x, y), unselected.pixelColor(groundAt)) < 2)
          continue;
        const double ratio = platform::gui::contrastRatio(selected.pixelColor(x, y), selected.pixelColor(groundAt));
        if (ratio > strongest) {
          strongest = ratio;
          shown = selected.pixelColor(x, y);
        }
      }
    EXPECT_TRUE(text.colour(shown)) << "column " << text.column;
    EXPECT_GE(strongest, text.least) << "column " << text.column << ": the text against the selected row";
  }
}

INSTANTIATE_TEST_SUITE_P(FlaggedRows, WinListSelectionTest,
                         ::testing::Combine(::testing::Values(Palette::Default, Palette::Dark),
                                            ::testing::Values(kFlaggedEvenRow, kFlaggedOddRow), ::testing::Bool()),
                         selectionCaseName);

class WinListLabelsTest : public shell_testing::StartedApp, public ::testing::WithParamInterface<Palette> {};

// The labels keep the design's black text: whatever the desktop's palette, each must be read on its ground.
TEST_P(WinListLabelsTest, EveryLabelOfBothWindowsReadsByFourAndAHalfToOne) {
  // The destructor puts the palette back even when an assertion ends the case early, so later
  // cases see the palette they started with.
  struct DesktopPalette { // the desktop's palette for this test only
    QPalette before = QApplication::palette();
    ~DesktopPalette() { QApplication::setPalette(before); }
  } desktop;
  if (GetParam() == Palette::Dark)
    QApplication::setPalette(darkPalette());
  // The text colour is taken as the pixel with the highest contrast against the corner pixel (1,
  // 1); it must be dark and reach 4.5:1.
  const auto check = [](const char* what, platform::gui::Label& label) {
    const QImage shown = gui_testing::onScreen(label.widget());
    const QColor ground = shown.pixelColor(1, 1); // the text is centred: the corner is ground
    double strongest = 1;
    QColor text;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (const double ratio = platform::gui::contrastRatio(shown.pixelColor(x, y), ground); ratio > strongest) {
          strongest = ratio;
          text = shown.pixelColor(x, y);
        }
    EXPECT_TRUE(isDark(text)) << what << ": the design's black text";
    EXPECT_GE(strongest, kBodyTextContrast) << what;
  };
  auto window = platform::gui::makeWindow<WinList>(platform::gui::Runtime::current());
  window->show();
  activate(window->widget());
  check("the tag-list window's copyright line", window->StaticText1());

  ASSERT_TRUE(shell::App::instance().runMenuHandler("FileAboutBrantwell"));
  // The About window opened by the handler is the one that instance() returns.
  std::shared_ptr<shell::WinAbout> about = shell::WinAbout::instance();
  activate(about->widget());
  check("the About window's name", about->StaticText1());
  check("the About window's copyright line", about->StaticText2());
  check("the About window's version", about->TxtVersion());
  check("the About window's description", about->StaticText4());
}

// The case names are built from the palette alone, as DefaultPalette or DarkPalette.
INSTANTIATE_TEST_SUITE_P(Palettes, WinListLabelsTest, ::testing::Values(Palette::Default, Palette::Dark),
                         [](const auto& info) {
                           return std::string(info.param == Palette::Default ? "DefaultPalette" : "DarkPalette");
                         });

} // namespace
