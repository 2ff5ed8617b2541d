#include "ShellTestSupport.h"

#include "platform/gui/app/MenuDispatch.h"
#include "shell/MenuBar1.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>

namespace {

using gui_testing::countPixels;
using gui_testing::isDark;
using gui_testing::isRed;
using platform::gui::Color;
using platform::gui::ListBox;
using shell::WinList;
using testing_support::ByteOrder;
using testing_support::Entry;
using testing_support::TiffBuilder;

constexpr std::uint16_t kShort = 3;

// One IFD whose third entry (257 after 258) is out of tag order: rows are the byte order, the
// identifier, the first IFD offset, "Number of tags", the entries 256, 258, 257 and the next offset.
TiffBuilder outOfOrderFile() {
  TiffBuilder builder(ByteOrder::Little);
  builder.header(8).ifd(8, {Entry{256, kShort, 1, testing_support::ValueField::u16(640)},
                            Entry{258, kShort, 1, testing_support::ValueField::u16(8)},
                            Entry{257, kShort, 1, testing_support::ValueField::u16(480)}});
  return builder;
}
constexpr int kFlaggedRow = 6;

class WinListTest : public shell_testing::StartedApp {};

TEST_F(WinListTest, ANewWindowHasTheDesignSizesListAndLabel) {
  auto window = platform::gui::makeWindow<WinList>(platform::gui::Runtime::current());
  window->show();
  settle();
  EXPECT_EQ(window->title(), "Untitled");
  EXPECT_EQ(window->contentArea()->size(), QSize(800, 494));
  platform::gui::RowView& table = tableOf(*window);
  EXPECT_EQ(table.geometry(), QRect(0, 0, 800, 474));
  EXPECT_EQ(window->StaticText1().widget()->geometry(), QRect(200, 474, 400, 20));
  EXPECT_EQ(window->StaticText1().text(), "Copyright \u00A9 2025 The Brantwell authors");
  EXPECT_EQ(static_cast<QLabel*>(window->StaticText1().widget())->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);

  QStringList heads;
  std::vector<int> widths;
  for (int column = 0; column < table.header()->count(); ++column) {
    heads << table.header()->model()->headerData(column, Qt::Horizontal).toString();
    widths.push_back(table.columnWidth(column));
  }
  EXPECT_EQ(heads, (QStringList{"Address", "Tag", "Type", "Count", "Value/Offset", "Identification", "Value"}));
  widths.pop_back(); // the last column takes the rest of the width
  EXPECT_EQ(widths, (std::vector<int>{70, 50, 50, 50, 70, 180}));
  EXPECT_EQ(table.rowCount(), 0);
  EXPECT_EQ(table.font().pixelSize(), 10) << "the unit of the design's positions and sizes";
}

TEST_F(WinListTest, ResizingTheWindowStretchesTheListAndKeepsTheLabelOnTheBottomEdge) {
  auto window = platform::gui::makeWindow<WinList>(platform::gui::Runtime::current());
  window->show();
  settle();
  QWidget* frame = window->widget();
  frame->resize(frame->width() + 100, frame->height() + 100);
  settle();
  EXPECT_EQ(window->contentArea()->size(), QSize(900, 594));
  EXPECT_EQ(tableOf(*window).geometry(), QRect(0, 0, 900, 574));
  EXPECT_EQ(window->StaticText1().widget()->geometry(), QRect(200, 574, 500, 20));

  frame->resize(100, 100);
  settle();
  EXPECT_EQ(window->contentArea()->size(), QSize(700, 400)) << "the window cannot be made smaller than 700 x 400";
  EXPECT_EQ(window->StaticText1().widget()->geometry(), QRect(200, 380, 300, 20));
}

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
  EXPECT_TRUE(first->hasMenuHandler("FileSaveAs"));
  EXPECT_FALSE(first->hasMenuHandler("FileOpen"));
}

TEST_F(WinListTest, AnItemAddedToTheWindowMenuShowsInEveryWindow) {
  auto first = platform::gui::makeWindow<WinList>(platform::gui::Runtime::current());
  auto second = platform::gui::makeWindow<WinList>(platform::gui::Runtime::current());
  auto entry = std::make_unique<platform::gui::MenuItem>();
  entry->setText("scan");
  platform::gui::MenuItem& added = first->WindowMenu().append(std::move(entry));
  QMenuBar* secondBar = menuBarOf(*second);
  ASSERT_NE(secondBar, nullptr);
  QAction* windowMenu = second->WindowMenu().action();
  ASSERT_TRUE(secondBar->actions().contains(windowMenu));
  EXPECT_TRUE(windowMenu->menu()->actions().contains(added.action()));
}

TEST_F(WinListTest, WithATagListWindowInFrontOpenSaveAsAndQuitAreEnabled) {
  auto window = platform::gui::makeWindow<WinList>(platform::gui::Runtime::current());
  window->show();
  activate(window->widget());
  EXPECT_EQ(runtime.frontWindow(), window.get());
  for (platform::gui::MenuItem* item : {&window->FileOpen(), &window->FileSaveAs(),
                                        static_cast<platform::gui::MenuItem*>(&window->FileQuit())}) {
    EXPECT_TRUE(item->enabled()) << item->name();
    EXPECT_TRUE(item->action()->isEnabled()) << item->name();
  }
  EXPECT_FALSE(window->EditCopy().enabled());

  // The About window is in front now: it has no handler for Save As, and neither has the application.
  ASSERT_TRUE(shell::App::instance().runMenuHandler("FileAboutBrantwell"));
  QWidget* about = runtime.windows().back()->widget();
  activate(about);
  EXPECT_EQ(runtime.frontWindow(), runtime.windows().back().get());
  EXPECT_FALSE(window->FileSaveAs().enabled());
  EXPECT_FALSE(window->FileSaveAs().action()->isEnabled()) << "so Cmd+S does nothing";
  EXPECT_TRUE(window->FileOpen().enabled());
}

TEST_F(WinListTest, AKeyboardUserCopiesAnyCellOfTheList) {
  auto window = listedWindow(outOfOrderFile());
  activate(window->widget());
  platform::gui::RowView& table = tableOf(*window);
  table.setFocus(Qt::TabFocusReason);
  for (int row = 0; row <= 4; ++row) // the first key takes the first row
    QTest::keyClick(&table, Qt::Key_Down);
  for (int column = 0; column < 5; ++column)
    QTest::keyClick(&table, Qt::Key_Right);
  QTest::keySequence(&table, QKeySequence::Copy); // the disabled Edit > Copy leaves the key to the list
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Image width"));
}

TEST_F(WinListTest, TheMenuWindowStandsInOnlyWhileNoTagListWindowIsOpen) {
  QWidget* menuWindow = runtime.menuWindow();
  ASSERT_TRUE(menuWindow->isVisible());
  auto window = platform::gui::makeWindow<WinList>(platform::gui::Runtime::current());
  window->show();
  EXPECT_FALSE(menuWindow->isVisible());
  shell::App::instance().setAutoQuit(false);
  window->close();
  settle();
  EXPECT_TRUE(menuWindow->isVisible()) << "the menus stay reachable";

  auto last = platform::gui::makeWindow<WinList>(platform::gui::Runtime::current());
  last->show();
  shell::App::instance().setAutoQuit(true);
  last->close();
  settle();
  EXPECT_FALSE(menuWindow->isVisible()) << "closing the last window quits; nothing is shown in its place";
}

TEST_F(WinListTest, RowsArePaintedWhiteAndPaleGreenAndOnlyAFlaggedTagCellRed) {
  auto window = listedWindow(outOfOrderFile());
  ASSERT_EQ(window->LstTags()->rowCount(), 8);
  ASSERT_TRUE(window->isBadRow(kFlaggedRow));
  const QImage image = window->widget()->grab().toImage();

  // Column 3 of the first two rows holds no text: its pixels are the background alone.
  EXPECT_EQ(image.pixelColor(cellRect(*window, 0, 3).center()), QColor(255, 255, 255));
  EXPECT_EQ(image.pixelColor(cellRect(*window, 1, 3).center()), QColor(232, 255, 232));
  EXPECT_EQ(image.pixelColor(cellRect(*window, 2, 3).center()), QColor(255, 255, 255));

  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 7; ++column) {
      const int red = countPixels(image, cellRect(*window, row, column), isRed);
      if (row == kFlaggedRow && column == 1)
        EXPECT_GT(red, 0) << "the flagged row's Tag cell";
      else
        EXPECT_EQ(red, 0) << "row " << row << ", column " << column;
    }
  EXPECT_GT(countPixels(image, cellRect(*window, 4, 1), isDark), 0) << "an unflagged Tag cell is black";
  EXPECT_GT(countPixels(image, cellRect(*window, kFlaggedRow, 5), isDark), 0) << "the flagged row's name is black";
}

TEST_F(WinListTest, AScreenReaderHearsWhichFileTheListShowsAndWhichTagsAreOutOfOrder) {
  auto window = listedWindow(outOfOrderFile());
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&tableOf(*window));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Tags of listed.tif"));
  QAccessibleTableInterface* rows = list->tableInterface();
  ASSERT_EQ(rows->rowCount(), 8);
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 7; ++column)
      EXPECT_EQ(rows->cellAt(row, column)->text(QAccessible::Description),
                row == kFlaggedRow && column == 1 ? QStringLiteral("out of tag order") : QString())
          << "row " << row << ", column " << column;
}

struct PaintCase {
  std::int64_t row;
  std::int64_t column;
  bool flagged;
  Color background;
  Color text;
  std::string note; // what the colour says, for those who do not see it
};

class WinListPaintTest : public shell_testing::StartedApp, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(WinListPaintTest, TheHandlersChooseColoursByRowColumnAndFlagAndLetTheListGoOn) {
  const PaintCase& c = GetParam();
  auto window = platform::gui::makeWindow<WinList>(platform::gui::Runtime::current());
  if (c.flagged)
    window->setBadRow(c.row, true);
  QImage canvas(40, 20, QImage::Format_RGB32);
  QPainter painter(&canvas);
  platform::gui::Graphics surface(painter, 40, 20, Color{9, 9, 9});
  ListBox& list = window->controlAs<ListBox>("LstTags");
  EXPECT_FALSE(window->LstTags_CellBackgroundPaint(list, surface, c.row, c.column));
  painter.end();
  EXPECT_EQ(canvas.pixelColor(0, 0), QColor(c.background.red, c.background.green, c.background.blue));
  EXPECT_EQ(canvas.pixelColor(39, 19), QColor(c.background.red, c.background.green, c.background.blue));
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
                           return "Row" + std::to_string(info.param.row) + "Column" +
                                  std::to_string(info.param.column) + (info.param.flagged ? "Flagged" : "");
                         });

} // namespace
