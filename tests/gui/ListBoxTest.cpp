/*
 * Drives a ListBox inside a ListWindow through its RowView, with clicks, keys, grabs and screen
 * captures. ListBoxTest gives each test a fresh runtime and window; rows added through the window
 * reach the view only once the event loop runs or the list refresh falls due. Some tests step the
 * refresh's clock with SteppedClock and pass the yield point by hand to trace when new rows show.
 * Others compare the viewport's own repaint with what the window last flushed, or measure the
 * focus frame as the pixels that change by at least 3:1 when focus leaves.
 */
#include "GuiTestSupport.h"
#include "ListWindow.h"

#include "platform/core/BackgroundTask.h"
#include "platform/core/PlatformErrors.h"
#include "platform/gui/list/ListBox.h"
#include "platform/gui/list/ListRefresh.h"
#include "platform/gui/widgets/Window.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using gui_testing::countPixels;
using gui_testing::ListWindow;
using gui_testing::onScreen;
using gui_testing::passYieldPoint;
using gui_testing::pixelsChangedBy;
using platform::gui::Color;
using platform::gui::Graphics;
using platform::gui::ListBox;
using platform::gui::ListRefresh;
using namespace std::chrono_literals;

class ListBoxTest : public gui_testing::RuntimeTest {
protected:
  // makeWindow builds the window on the current runtime, which the base class has already made,
  // since base members are built before this initialiser runs.
  ListBoxTest() : window(platform::gui::makeWindow<ListWindow>(platform::gui::Runtime::current())) {}

  void addRows(int count) {
    // The generator ignores the row index, so every added row gets the same text.
    window->addRows(count, [](std::int64_t) { return "cell"; });
  }

  // The rows, in a shown window in front.
  platform::gui::RowView* showActiveWithRows(int count) {
    addRows(count);
    window->show();
    // activate waits until the window is exposed and active, so keys and focus frames behave as
    // they do for a user.
    activate(window->widget());
    return window->list().view();
  }
  // Makes the window as high as it takes for the rows' viewport to be that high.
  void setViewportHeight(int pixels) {
    QWidget* frame = window->widget();
    // Only the window can be resized, so it grows by what the viewport lacks: with a viewport of
    // 200 pixels and 230 wanted, the window grows by 30.
    frame->resize(frame->width(), frame->height() + pixels - window->list().view()->viewport()->height());
    settle();
  }

  // rowCount is what the view has been told of, which lags the model until a refresh.
  int shownRows() const { return window->list().view()->rowCount(); }
  bool waiting() { return runtime.listRefresh().isWaiting(window->list()); }

  std::shared_ptr<ListWindow> window;
};

TEST_F(ListBoxTest, TheDesignGivesHeadersWidthsAndColumns) {
  platform::gui::RowView* view = window->list().view();
  EXPECT_EQ(view->header()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("One"));
  EXPECT_EQ(view->header()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Three"));
  EXPECT_EQ(view->columnWidth(0), 60);
  EXPECT_EQ(view->columnWidth(1), 80);
  EXPECT_TRUE(view->header()->stretchLastSection());
  EXPECT_FALSE(view->isColumnHidden(2));
  EXPECT_TRUE(view->isColumnHidden(3)) << "the rows' further columns are not shown";
}

TEST_F(ListBoxTest, OneRowAtATimeIsSelectedByClickOrKey) {
  addRows(50);
  window->show();
  settle();
  platform::gui::RowView* view = window->list().view();
  EXPECT_EQ(view->selectedRow(), -1) << "no row needs to be selected";
  // cellRect is in viewport coordinates, so its centre is where a click lands inside that cell.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(2, 1).center());
  EXPECT_EQ(view->selectedRow(), 2);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(4, 0).center());
  EXPECT_EQ(view->selectedRow(), 4) << "the selection moves; it does not grow";
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(view->selectedRow(), 5);
  QTest::keyClick(view, Qt::Key_End);
  EXPECT_EQ(view->selectedRow(), 49);
  // cellRect is null for a row off screen, so a non-null rect means End scrolled row 49 into view.
  EXPECT_FALSE(view->cellRect(49, 0).isNull()) << "the row taken by a key is scrolled into view";
  EXPECT_GT(view->firstShownRow(), 0);
  QTest::keyClick(view, Qt::Key_Home);
  EXPECT_EQ(view->selectedRow(), 0);
  EXPECT_EQ(view->firstShownRow(), 0);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, view->cellRect(0, 0).center());
  EXPECT_EQ(view->selectedRow(), -1) << "Ctrl takes the selected row out";
}

TEST_F(ListBoxTest, TheViewReadsTheCellsAsTheRowShowsThemAndWhole) {
  ListBox& list = window->list();
  list.rows().addRow("0000");
  list.rows().setCell(0, 2, "Caf\xE9\tbar");
  list.rows().redraw();
  settle();
  platform::gui::RowView* view = list.view();
  using Form = platform::gui::RowView::TextForm;
  // The default form is what the row shows, with the lone 0xE9 read as Latin-1 and the tab
  // escaped; Whole keeps the tab.
  EXPECT_EQ(view->cellText(0, 2), QStringLiteral("Caf\u00E9\\tbar"));
  EXPECT_EQ(view->cellText(0, 2, Form::Whole), QStringLiteral("Caf\u00E9\tbar"));
  EXPECT_EQ(view->cellText(0, 0), QStringLiteral("0000"));
  // An unset cell reads as empty, as do an out-of-range column and row -1.
  EXPECT_EQ(view->cellText(0, 1), QString());
  list.rows().addRow("000C");
  EXPECT_EQ(view->cellText(1, 0), QString()) << "a row the view has not been told of has no text yet";
  EXPECT_EQ(view->cellText(0, 7), QString());
  EXPECT_EQ(view->cellText(-1, 0), QString());
}

TEST_F(ListBoxTest, CopyTakesTheTextOfTheClickedCell) {
  addRows(3);
  window->show();
  settle();
  platform::gui::RowView* view = window->list().view();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(1, 1).center());
  QTest::keySequence(view, QKeySequence::Copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("cell"));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(2, 0).center());
  QTest::keySequence(view, QKeySequence::Copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("row"));
}

TEST_F(ListBoxTest, TheKeyboardMovesTheCurrentCellAndCopyTakesItWhole) {
  addRows(2);
  ListBox& list = window->list();
  // Longer than the screen's cut, so the row shows it with an ellipsis (checked below) while Copy
  // must give every character.
  const std::string value = "first\x01line\n" + std::string(70'000, 'v');
  list.rows().setCell(1, 2, value);
  addRows(1);
  window->show();
  settle();
  platform::gui::RowView* view = list.view();
  view->setFocus();
  // The first Down takes row 0 and the second row 1.
  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Down);
  ASSERT_EQ(view->selectedRow(), 1);
  EXPECT_EQ(view->currentColumn(), 0);
  QTest::keyClick(view, Qt::Key_Right);
  QTest::keySequence(view, QKeySequence::Copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("cell"));
  // Two Rights from column 1 stop at column 2, the last shown; column 3 is hidden.
  QTest::keyClick(view, Qt::Key_Right);
  QTest::keyClick(view, Qt::Key_Right);
  EXPECT_EQ(view->currentColumn(), 2) << "the hidden columns after the last shown one are not reached";
  QTest::keySequence(view, QKeySequence::Copy);
  // The value is ASCII with a control and a newline, so Latin-1 decoding gives exactly what
  // wholeText keeps.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(value)) << "the whole cell, not the screen's cut";
  EXPECT_TRUE(view->cellText(1, 2).endsWith(QChar(0x2026)));
  QTest::keyClick(view, Qt::Key_Left);
  QTest::keyClick(view, Qt::Key_Left);
  QTest::keyClick(view, Qt::Key_Left);
  EXPECT_EQ(view->currentColumn(), 0);
  QTest::keySequence(view, QKeySequence::Copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("row"));
}

TEST_F(ListBoxTest, AListReachedByTheKeyboardFramesItsCurrentCell) {
  addRows(3);
  window->show();
  settle();
  platform::gui::RowView* view = window->list().view();
  view->selectRow(1);
  view->clearFocus();
  settle();
  const auto crop = [&](const QImage& image, int column) { return image.copy(view->cellRect(1, column)); };
  // Row 1 is selected but without focus here, so any difference in the next picture is the frame.
  const QImage before = view->viewport()->grab().toImage();
  // As after Tab: focus that the keyboard has moved shows the frame at once.
  view->window()->setAttribute(Qt::WA_KeyboardFocusChange);
  view->setFocus(Qt::TabFocusReason);
  settle();
  const QImage framed = view->viewport()->grab().toImage();
  EXPECT_NE(crop(framed, 0), crop(before, 0)) << "the current cell is framed";
  EXPECT_EQ(crop(framed, 1), crop(before, 1)) << "only the current cell";
  EXPECT_EQ(framed.copy(view->cellRect(2, 0)), before.copy(view->cellRect(2, 0))) << "only the current row";
  QTest::keyClick(view, Qt::Key_Right);
  settle();
  const QImage moved = view->viewport()->grab().toImage();
  EXPECT_EQ(crop(moved, 0), crop(before, 0));
  EXPECT_NE(crop(moved, 1), crop(before, 1)) << "the frame goes with the current cell";
}

// How a cell is first chosen in a list that has not been reached by Tab: focus that came otherwise
// shows no frame until then, and after it the frame must show which cell Copy takes.
struct ChoosingCase {
  std::string name;
  std::function<void(platform::gui::RowView*)> choose; // leaves row 1, column 0 current
  friend void PrintTo(const ChoosingCase& c, std::ostream* os) { *os << c.name; }
};

class ListBoxFramingTest : public ListBoxTest, public ::testing::WithParamInterface<ChoosingCase> {};

TEST_P(ListBoxFramingTest, TheCurrentCellIsFramedFromTheFirstClickOrKeyOn) {
  addRows(3);
  window->show();
  activate(window->widget());
  platform::gui::RowView* view = window->list().view();
  const auto grab = [&] {
    settle();
    return view->viewport()->grab().toImage();
  };
  const auto crop = [&](const QImage& image, int column) { return image.copy(view->cellRect(1, column)); };
  // Both ways leave row 1, column 0 current, so the next grab is the reference picture for the
  // moves below.
  GetParam().choose(view);
  ASSERT_EQ(view->selectedRow(), 1);
  ASSERT_EQ(view->currentColumn(), 0);
  const QImage chosen = grab();

  QTest::keyClick(view, Qt::Key_Right);
  QTest::keyClick(view, Qt::Key_Right);
  ASSERT_EQ(view->currentColumn(), 2);
  const QImage moved = grab();
  EXPECT_NE(crop(moved, 0), crop(chosen, 0)) << "the frame leaves the first column";
  EXPECT_NE(crop(moved, 2), crop(chosen, 2)) << "and comes to the third";

  QTest::keyClick(view, Qt::Key_Left);
  QTest::keyClick(view, Qt::Key_Left);
  // Whole-image equality: moving the frame away and back must leave no trace anywhere in the
  // viewport.
  EXPECT_EQ(grab(), chosen) << "back where it was, the picture is the first one";

  view->clearFocus();
  EXPECT_NE(crop(grab(), 0), crop(chosen, 0)) << "the frame is the focus's: without it, none";
}

INSTANTIATE_TEST_SUITE_P(
    Choosing, ListBoxFramingTest,
    ::testing::Values(ChoosingCase{"Click",
                                   [](platform::gui::RowView* view) {
                                     QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                                       view->cellRect(1, 0).center());
                                   }},
                      ChoosingCase{"Keys",
                                   [](platform::gui::RowView* view) {
                                     view->setFocus(Qt::OtherFocusReason);
                                     QTest::keyClick(view, Qt::Key_Down); // the first key takes the first row
                                     QTest::keyClick(view, Qt::Key_Down);
                                   }}),
    [](const auto& info) { return info.param.name; });

// Counts the pixels in which the screen capture and a fresh repaint differ; a size mismatch counts
// every pixel. The repaint is converted to RGB32, the format onScreen returns, so raw pixel values
// can be compared.
int differingPixels(const QImage& shown, const QImage& fresh) {
  const QImage repainted = fresh.convertToFormat(QImage::Format_RGB32);
  if (shown.size() != repainted.size())
    return shown.width() * shown.height();
  int count = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) != repainted.pixel(x, y))
        ++count;
  return count;
}

// After each step, the flushed window must match a repaint from scratch; any difference is paint a
// change left behind, such as a frame not erased.
TEST_F(ListBoxTest, TheScreenShowsTheFrameWhereAFreshRepaintDrawsItAfterEveryChange) {
  addRows(20);
  window->show();
  activate(window->widget());
  platform::gui::RowView* view = window->list().view();
  QWidget* rows = view->viewport();
  const auto click = [&](int row, int column, Qt::KeyboardModifiers modifiers = {}) {
    return [=] { QTest::mouseClick(rows, Qt::LeftButton, modifiers, view->cellRect(row, column).center()); };
  };
  const auto toolUnselects = [&](int row) {
    // Unselects through the accessibility table interface, as an assistive tool would, not through
    // mouse or keys.
    return [=] { QAccessible::queryAccessibleInterface(view)->tableInterface()->unselectRow(row); };
  };
  const auto focusOut = [&] { view->clearFocus(); };
  const auto focusIn = [&] { view->setFocus(Qt::OtherFocusReason); };
  const std::vector<std::pair<std::string, std::function<void()>>> steps{
      {"a click", click(3, 1)},
      {"Ctrl+click on the selected row", click(3, 1, Qt::ControlModifier)},
      {"the focus going out", focusOut},
      {"the focus coming back", focusIn},
      {"another click", click(5, 1)},
      {"a tool's unselect", toolUnselects(5)},
      {"a click on the first row on screen", click(0, 0)},
      {"Right", [&] { QTest::keyClick(view, Qt::Key_Right); }},
      {"the focus going out from a selected row", focusOut},
      {"the focus coming back to it", focusIn},
      {"a key that selects far off", [&] { QTest::keyClick(view, Qt::Key_PageDown); }},
      {"Ctrl+click on the row the key took", [&] { click(view->selectedRow(), 1, Qt::ControlModifier)(); }},
      {"a key after the selection was taken out", [&] { QTest::keyClick(view, Qt::Key_Down); }},
  };
  // The steps build on one another: the Ctrl+click takes out the row the click before selected,
  // and the later focus steps leave and reach a selected row.
  for (const auto& [name, step] : steps) {
    step();
    settle();
    EXPECT_EQ(differingPixels(onScreen(rows), rows->grab().toImage()), 0) << "after " << name;
  }
}

constexpr double kFrameContrast = 3.0; // the least a focus mark must change its pixels by

// As many pixels as a two-pixel line around the cell has: what the focus frame must change.
int twoPixelLine(const QRect& cell) { return 2 * (2 * cell.width() + 2 * cell.height()); }

// The frame's pixels in a cell: those that the focus going out changes by 3:1, as the screen shows it.
int framePixels(platform::gui::RowView* view, const QRect& cell) {
  // Captured from the screen, not grabbed, so the frame is measured as last flushed.
  const QImage framed = onScreen(view->viewport()).copy(cell);
  // A local settle, since the fixture's is protected and this is a free function.
  const auto settle = [] {
    for (int pass = 0; pass < 3; ++pass)
      QCoreApplication::processEvents();
  };
  view->clearFocus();
  settle();
  const QImage plain = onScreen(view->viewport()).copy(cell);
  // Focus is given back, so the frame is there again for the caller.
  view->setFocus(Qt::OtherFocusReason);
  settle();
  // For a cell of 100 by 20 pixels, twoPixelLine asks for 2 × (200 + 40) = 480 pixels changed by
  // at least 3:1.
  return pixelsChangedBy(framed, plain, kFrameContrast);
}

TEST_F(ListBoxTest, ACtrlClickThatTakesTheSelectionOutKeepsTheCurrentCellForTheNextKey) {
  platform::gui::RowView* view = showActiveWithRows(60);
  QWidget* rows = view->viewport();
  view->verticalScrollBar()->setValue(5); // the first row on screen is not the list's first
  settle();
  QTest::mouseClick(rows, Qt::LeftButton, {}, view->cellRect(9, 1).center());
  // The Ctrl click on the same cell takes the selection out but leaves (9, 1) current, which the
  // frame and the next key rely on.
  QTest::mouseClick(rows, Qt::LeftButton, Qt::ControlModifier, view->cellRect(9, 1).center());
  settle();
  ASSERT_EQ(view->selectedRow(), -1);
  EXPECT_EQ(view->currentColumn(), 1);
  const QRect clicked = view->cellRect(9, 1);
  EXPECT_GE(framePixels(view, clicked), twoPixelLine(clicked)) << "the frame stays on the clicked cell";
  EXPECT_EQ(framePixels(view, view->cellRect(5, 1)), 0) << "and does not go to the first row on screen";
  EXPECT_EQ(view->firstShownRow(), 5);

  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(view->selectedRow(), 10) << "the next key moves on from the clicked cell";
  EXPECT_EQ(view->currentColumn(), 1);

  QTest::mouseClick(rows, Qt::LeftButton, Qt::ControlModifier, view->cellRect(10, 1).center());
  QTest::keyClick(view, Qt::Key_Up);
  EXPECT_EQ(view->selectedRow(), 9) << "and back";
}

TEST_F(ListBoxTest, AClickOnTheRowPartlyShownAtTheBottomBringsItWhollyIntoViewWithItsWholeFrame) {
  platform::gui::RowView* view = showActiveWithRows(100);
  QWidget* rows = view->viewport();
  // With rows of 20 pixels, wanted is 130: rows 0 to 5 fill 120 and row 6 shows its top 10.
  const int wanted = 6 * view->rowHeight() + view->rowHeight() / 2; // the viewport ends half-way through row 6
  setViewportHeight(wanted);
  ASSERT_EQ(rows->height(), wanted);
  const QRect cut = view->cellRect(6, 1);
  ASSERT_GT(cut.bottom(), rows->rect().bottom());

  // Two pixels above the viewport's bottom lands in the shown part of row 6.
  const QPoint at(cut.center().x(), rows->height() - 2);
  QTest::mousePress(rows, Qt::LeftButton, {}, at);
  // The hand shakes by a pixel before it lets go: the row that has come under it is not taken.
  QMouseEvent shake(QEvent::MouseMove, QPointF(at + QPoint(1, 0)), rows->mapToGlobal(QPointF(at + QPoint(1, 0))),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  // A one-pixel move with the button held; if the press scrolled row 6 into view, another row lies
  // under the pointer now and must not be taken.
  QCoreApplication::sendEvent(rows, &shake);
  QTest::mouseRelease(rows, Qt::LeftButton, {}, at + QPoint(1, 0));
  settle();
  ASSERT_EQ(view->selectedRow(), 6);
  const QRect cell = view->cellRect(6, 1);
  EXPECT_TRUE(rows->rect().contains(cell)) << "the clicked row is shown whole";
  // Row 6 whole needs one row scrolled: rows 1 to 6 fill 120 of the 130 pixels in the example
  // above.
  EXPECT_EQ(view->firstShownRow(), 1);
  EXPECT_GE(framePixels(view, cell), twoPixelLine(cell)) << "its frame has all four sides";
}

// A page is the rows shown whole: Page Down and Page Up move the selection by that many, and the row
// they take is shown whole.
TEST_F(ListBoxTest, PageDownAndPageUpMoveTheSelectionByTheRowsShownWhole) {
  platform::gui::RowView* view = showActiveWithRows(100);
  QWidget* rows = view->viewport();
  const int rowHeight = view->rowHeight();
  // Exactly 8 rows, 8 and a half, and 3 pixels short of 11, so a row shown in part is never
  // counted in the page.
  for (const int height : {8 * rowHeight, 8 * rowHeight + rowHeight / 2, 11 * rowHeight - 3}) {
    SCOPED_TRACE(::testing::Message() << "a viewport of " << height << " pixels, rows of " << rowHeight);
    setViewportHeight(height);
    view->verticalScrollBar()->setValue(20);
    view->selectRow(20);
    settle();
    ASSERT_EQ(rows->height(), height);
    int page = 0; // the rows shown whole, with their grid line
    // A row counts when its cell and the grid line below it fit in the viewport; rows off screen
    // or shown in part do not.
    for (int row = 20; row < 40; ++row)
      if (const QRect cell = view->cellRect(row, 0); !cell.isNull() && rows->rect().contains(cell.adjusted(0, 0, 0, 1)))
        ++page;
    // A floor that the count found the rows shown, before the keys are judged by it.
    ASSERT_GE(page, 7);

    QTest::keyClick(view, Qt::Key_PageDown);
    // With 8 whole rows, Page Down from 20 takes 28, then 36, and two Page Ups return to 20.
    EXPECT_EQ(view->selectedRow(), 20 + page);
    EXPECT_TRUE(rows->rect().contains(view->cellRect(20 + page, 0))) << "the row taken is shown whole";
    QTest::keyClick(view, Qt::Key_PageDown);
    EXPECT_EQ(view->selectedRow(), 20 + 2 * page);
    QTest::keyClick(view, Qt::Key_PageUp);
    QTest::keyClick(view, Qt::Key_PageUp);
    EXPECT_EQ(view->selectedRow(), 20);
    EXPECT_TRUE(rows->rect().contains(view->cellRect(20, 0)));
  }
}

TEST_F(ListBoxTest, ALongLoopShowsNewRowsAtMostEveryInterval) {
  window->show();
  settle();
  gui_testing::SteppedClock clock(runtime.listRefresh()); // the interval starts now
  addRows(5);
  // The clock is read once per kPassesPerClockRead passes of the yield point, the only moment a
  // refresh can fall due.
  passYieldPoint(ListRefresh::kPassesPerClockRead);
  EXPECT_EQ(shownRows(), 0) << "too soon after the last refresh";
  // One millisecond short of the interval the rows still wait; the next millisecond makes the
  // refresh due.
  clock.advance(ListRefresh::kInterval - 1ms);
  passYieldPoint(ListRefresh::kPassesPerClockRead);
  EXPECT_EQ(shownRows(), 0) << "still too soon";
  EXPECT_TRUE(waiting());
  clock.advance(1ms);
  passYieldPoint(ListRefresh::kPassesPerClockRead);
  EXPECT_EQ(shownRows(), 5);
  EXPECT_FALSE(waiting());

  addRows(2);
  // The time is counted from the refresh that showed 5 rows, not from when the 2 new rows came.
  clock.advance(ListRefresh::kInterval - 1ms);
  passYieldPoint(ListRefresh::kPassesPerClockRead);
  EXPECT_EQ(shownRows(), 5) << "the interval starts again at each refresh";
  clock.advance(1ms);
  passYieldPoint(ListRefresh::kPassesPerClockRead);
  EXPECT_EQ(shownRows(), 7);
}

TEST_F(ListBoxTest, ALongLoopShowsAllItsRowsAtEachRefresh) {
  window->show();
  settle();
  gui_testing::SteppedClock clock(runtime.listRefresh());
  const auto refreshInLoop = [&] {
    clock.advance(ListRefresh::kInterval);
    passYieldPoint(ListRefresh::kPassesPerClockRead);
  };
  addRows(100);
  refreshInLoop();
  EXPECT_EQ(shownRows(), 100);
  addRows(100'000);
  refreshInLoop();
  EXPECT_EQ(shownRows(), 100'100) << "the view keeps nothing per row, so it can take them all";
  EXPECT_FALSE(waiting());
  // Once the loop ends the count must not change: nothing is left waiting.
  settle(); // the loop has ended
  EXPECT_EQ(shownRows(), 100'100);
}

TEST_F(ListBoxTest, AfterARefreshLongerThanTheIntervalTheLoopGetsAsLongBeforeTheNext) {
  // Painting long cells can take longer than the interval; the loop must not be left without time.
  window->show();
  settle();
  gui_testing::SteppedClock clock(runtime.listRefresh());
  const int readsBefore = clock.reads();
  // The read right after this one is the refresh falling due; advancing the clock during it makes
  // that refresh appear to take 100 ms.
  clock.onRead([&](int read) {
    if (read == readsBefore + 1) // the refresh that is due now takes 100 ms
      clock.advance(100ms);
  });
  addRows(1);
  clock.advance(ListRefresh::kInterval);
  passYieldPoint(ListRefresh::kPassesPerClockRead);
  EXPECT_EQ(shownRows(), 1);
  addRows(1);
  // After the 100 ms refresh, 50 ms is too short and 100 ms is enough: the wait after a refresh is
  // at least as long as the refresh took.
  clock.advance(50ms);
  passYieldPoint(ListRefresh::kPassesPerClockRead);
  EXPECT_EQ(shownRows(), 1) << "the interval has passed, but not as long as the refresh took";
  clock.advance(50ms);
  passYieldPoint(ListRefresh::kPassesPerClockRead);
  EXPECT_EQ(shownRows(), 2);
}

TEST_F(ListBoxTest, TheYieldPointReadsTheClockOnlyEverySoManyPasses) {
  gui_testing::SteppedClock clock(runtime.listRefresh());
  addRows(1);
  const int readsBefore = clock.reads();
  // Ten times kPassesPerClockRead passes read the clock exactly ten times.
  passYieldPoint(10 * ListRefresh::kPassesPerClockRead);
  EXPECT_EQ(clock.reads() - readsBefore, 10);
}

TEST_F(ListBoxTest, TheRowThatWasLastIsRepaintedWithTheCellsWrittenAfterItsRedraw) {
  std::vector<std::int64_t> painted; // rows whose cells were painted, once per row
  // Consecutive cells of one row add it once, so the vector lists rows in the order they were
  // painted.
  window->list().setCellBackgroundPaint([&](ListBox&, Graphics&, std::int64_t row, std::int64_t) {
    if (painted.empty() || painted.back() != row)
      painted.push_back(row);
    return false;
  });
  addRows(3);
  window->show();
  settle();
  platform::ListModel& rows = window->list().rows();
  platform::gui::RowView* view = window->list().view();
  // The listing writes the last row's cells after it has asked for the row to be shown.
  painted.clear();
  // Row 2 gets a cell after the redraw that showed it, so the next redraw must repaint row 2 as
  // well as the new row 3.
  rows.setCell(2, 2, "late");
  rows.addRow("new");
  rows.redraw();
  settle();
  EXPECT_EQ(painted, (std::vector<std::int64_t>{2, 3})) << "the row that was last and the new one";
  EXPECT_EQ(view->cellText(2, 2), QStringLiteral("late"));

  painted.clear();
  rows.setCell(3, 1, "filled");
  rows.redraw();
  settle();
  EXPECT_EQ(painted, (std::vector<std::int64_t>{3})) << "without new rows, the last row";
  EXPECT_EQ(view->cellText(3, 1), QStringLiteral("filled"));
}

TEST_F(ListBoxTest, RowsAddedBelowTheScreenCostTheViewNoRepaint) {
  addRows(100);
  window->show();
  settle();
  // Counts Paint events reaching the viewport: rows below the shown area must cause none.
  gui_testing::EventCounter counter{QEvent::Paint};
  window->list().view()->viewport()->installEventFilter(&counter);
  addRows(1000);
  settle();
  EXPECT_EQ(shownRows(), 1100);
  EXPECT_EQ(counter.count, 0);

  // Scrolled to the bottom, the next row added lands on screen.
  window->list().view()->scrollToRow(1099);
  settle();
  counter.count = 0;
  addRows(1);
  settle();
  EXPECT_GT(counter.count, 0) << "a row added on screen shows";
}

TEST_F(ListBoxTest, DraggingPastTheEdgesOfTheRowsScrollsThem) {
  addRows(200);
  window->show();
  settle();
  platform::gui::RowView* view = window->list().view();
  QWidget* rows = view->viewport();
  // A move with the left button held, sent straight to the viewport so no real pointer is needed.
  const auto dragTo = [&](int y) {
    QMouseEvent move(QEvent::MouseMove, QPointF(10, y), rows->mapToGlobal(QPointF(10, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rows, &move);
  };
  QTest::mousePress(rows, Qt::LeftButton, {}, view->cellRect(0, 0).center());
  for (int step = 0; step < 30; ++step)
    dragTo(rows->height() + 5);
  EXPECT_GE(view->firstShownRow(), 30) << "below the rows, each move scrolls on";
  EXPECT_FALSE(view->cellRect(view->selectedRow(), 0).isNull());
  const int lowest = view->firstShownRow();
  for (int step = 0; step < 10; ++step)
    dragTo(-5);
  // Upwards, each move scrolls exactly one row, and the selection follows the top row.
  EXPECT_EQ(view->firstShownRow(), lowest - 10) << "above them, back up";
  EXPECT_EQ(view->selectedRow(), view->firstShownRow());
  QTest::mouseRelease(rows, Qt::LeftButton, {}, QPoint(10, 5));
}

TEST_F(ListBoxTest, ScrollingPaintsOnlyTheRowsThatComeIntoView) {
  int cellsPainted = 0;
  window->list().setCellBackgroundPaint([&](ListBox&, Graphics&, std::int64_t, std::int64_t) {
    ++cellsPainted;
    return false;
  });
  addRows(200);
  window->show();
  settle();
  platform::gui::RowView* view = window->list().view();
  view->selectRow(5); // else the focus frame on the first row on screen would repaint all
  settle();
  cellsPainted = 0;
  // Scrolling one row brings one row in at the bottom and may finish the row shown in part before
  // it: at most 2 rows of 3 shown columns.
  view->verticalScrollBar()->setValue(1);
  settle();
  EXPECT_GT(cellsPainted, 0);
  EXPECT_LE(cellsPainted, 2 * 3) << "the row that comes into view, and the one partly shown before it";
  EXPECT_TRUE(view->cellRect(0, 0).isNull()) << "a row scrolled off has no place on screen";
}

TEST_F(ListBoxTest, ARowPartlyShownAtTheBottomIsPaintedAndHasItsCells) {
  // Every cell of a painted row is filled with this colour, which the count below looks for
  // exactly.
  constexpr Color kMarked{255, 0, 255};
  std::set<std::int64_t> painted;
  window->list().setCellBackgroundPaint([&](ListBox&, Graphics& g, std::int64_t row, std::int64_t) {
    painted.insert(row);
    g.setDrawColor(kMarked);
    g.fillRect(0, 0, g.width(), g.height());
    return false;
  });
  addRows(100);
  window->show();
  settle();
  platform::gui::RowView* view = window->list().view();
  QWidget* rows = view->viewport();
  // The viewport ends half-way through a row.
  const int rowHeight = view->rowHeight();
  const int wanted = 6 * rowHeight + rowHeight / 2;
  setViewportHeight(wanted);
  ASSERT_EQ(rows->height(), wanted);
  const int partial = 6;

  const QRect cell = view->cellRect(partial, 1);
  ASSERT_FALSE(cell.isNull()) << "a row partly shown is on screen";
  EXPECT_LT(cell.top(), rows->height());
  EXPECT_GE(cell.bottom(), rows->height());
  EXPECT_TRUE(view->cellRect(partial + 1, 1).isNull()) << "the row below it is not";
  // The last pixel line belongs to the row shown in part, and the shown range ends with it.
  EXPECT_EQ(view->rowAt(rows->height() - 1), partial);
  EXPECT_EQ(view->shownRows().last, partial);

  painted.clear();
  // The grab repaints the viewport, calling the handler for each row shown.
  const QImage image = rows->grab().toImage();
  EXPECT_TRUE(painted.contains(partial));
  EXPECT_FALSE(painted.contains(partial + 1));
  const QRect visible = cell.intersected(rows->rect());
  const int marked = countPixels(image, visible, [](QColor c) { return c == QColor(255, 0, 255); });
  // More than half of the shown part of row 6 must carry the handler's fill.
  EXPECT_GT(marked, visible.width() * visible.height() / 2) << "its part on screen is painted, not left blank";

  painted.clear();
  view->selectRow(partial);
  settle();
  EXPECT_TRUE(painted.contains(partial)) << "a change to the row repaints it";
}

TEST_F(ListBoxTest, WithoutAHeaderTheRowsBeginAtTheTopAndTheLastColumnStillStretches) {
  window->list().view()->setHeaderShown(false);
  addRows(3);
  window->show();
  settle();
  platform::gui::RowView* view = window->list().view();
  // With the header hidden, the viewport starts just inside the frame.
  EXPECT_EQ(view->viewport()->geometry().top(), view->frameWidth());
  // A header as long as the viewport means the last column stretches to fill it, and it still does
  // after the window widens by 100.
  EXPECT_EQ(view->header()->length(), view->viewport()->width());
  window->widget()->resize(window->widget()->width() + 100, window->widget()->height());
  settle();
  EXPECT_EQ(view->header()->length(), view->viewport()->width());
}

TEST_F(ListBoxTest, RowsGrowWithTheirFont) {
  platform::gui::RowView* view = window->list().view();
  const int before = view->rowHeight();
  QFont larger = view->font();
  // Three times the pixel size gives a clear difference in row height.
  larger.setPixelSize(3 * QFontInfo(larger).pixelSize());
  view->setFont(larger);
  EXPECT_GE(view->rowHeight(), QFontMetrics(larger).height()) << "a row holds a line of its font";
  EXPECT_GT(view->rowHeight(), before);
}

TEST_F(ListBoxTest, TheSelectionStaysWhileRowsComeAndGoesWithThem) {
  addRows(10);
  window->show();
  settle();
  platform::gui::RowView* view = window->list().view();
  view->selectRow(2);
  addRows(5);
  settle();
  EXPECT_EQ(view->selectedRow(), 2);
  // Unlike added rows, which wait for the event loop, removal reaches the view at once.
  window->list().rows().removeAllRows();
  EXPECT_EQ(view->rowCount(), 0) << "at once: the view must never read rows that are gone";
  EXPECT_EQ(view->selectedRow(), -1);
  addRows(1);
  settle();
  EXPECT_EQ(view->rowCount(), 1);
  // The selection is not brought back when rows return.
  EXPECT_EQ(view->selectedRow(), -1);
}

TEST_F(ListBoxTest, RowsAreShownOnceTheEventLoopRunsAgain) {
  addRows(3);
  // Rows added while the event loop has not run are not yet in the view.
  EXPECT_EQ(window->list().view()->rowCount(), 0);
  settle();
  EXPECT_EQ(window->list().view()->rowCount(), 3);
}

TEST_F(ListBoxTest, TheListDrawsTheTextInTheColourTheTextHandlerSet) {
  ListBox& list = window->list();
  list.setCellBackgroundPaint([](ListBox&, Graphics& g, std::int64_t, std::int64_t) {
    g.setDrawColor(Color{255, 255, 0});
    g.fillRect(0, 0, g.width(), g.height());
    return false;
  });
  list.setCellTextPaint([](ListBox&, Graphics& g, std::int64_t, std::int64_t column, std::int64_t, std::int64_t) {
    g.setDrawColor(Color{0, 0, 255});
    return column == 0; // true: the handler has drawn all of the cell, so the list draws no text
  });
  addRows(1);
  window->show();
  settle();
  // Both cells get the yellow background; only column 1, where the handler returned false, gets
  // the list's text in the blue it set.
  const QImage image = window->widget()->grab().toImage();
  const QPoint viewport = list.view()->viewport()->mapTo(window->widget(), QPoint(0, 0));
  const QRect drawn = list.view()->cellRect(0, 1).translated(viewport);
  const QRect silent = list.view()->cellRect(0, 0).translated(viewport);
  auto blue = [](QColor c) { return c.blue() > 200 && c.red() < 90 && c.green() < 90; };
  EXPECT_GT(countPixels(image, drawn, blue), 0);
  EXPECT_EQ(countPixels(image, silent, blue), 0);
  EXPECT_EQ(image.pixelColor(silent.center()), QColor(255, 255, 0));
}

TEST_F(ListBoxTest, AFailingPaintHandlerIsDroppedAndReportedOnce) {
  window->list().setCellBackgroundPaint([](ListBox&, Graphics&, std::int64_t, std::int64_t) -> bool {
    throw platform::OutOfBoundsException("no such colour");
  });
  addRows(2);
  window->show();
  settle();
  // Two grabs would call the handler again, yet only one message may come.
  window->widget()->grab();
  window->widget()->grab();
  settle();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  // The message joins a fixed line, a blank line and the exception's text.
  EXPECT_EQ(dialogs.messages[0],
            "Painting the background of a list cell failed.\n\nOut of bounds: no such colour.");
}

} // namespace
