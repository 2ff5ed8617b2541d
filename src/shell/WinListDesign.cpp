// The tag-list window's look: its design, its two controls and the colours of its rows.
#include "platform/gui/runtime/Runtime.h"
#include "shell/AppInfo.h"
#include "shell/MenuBar1.h"
#include "shell/WinList.h"
#include "tag_listing/ListColumns.h"

#include <functional>
#include <string>
#include <string_view>

namespace shell {

namespace {

using platform::gui::Anchors;
using platform::gui::Color;

// The 800 by 494 design size is what the controls' places assume: the list takes 800 by 474 and
// the label takes the 20 pixels below it.
constexpr platform::gui::WindowDesign kWindowDesign{
    .width = 800,
    .height = 494,
    .minWidth = 700,
    .minHeight = 400,
    .maxWidth = 32000,
    .maxHeight = 32000,
    .kind = platform::gui::WindowKind::Document,
    .title = "Untitled",
    .closeButton = true,
    .minimizeButton = true,
    .maximizeButton = true,
    .fullScreenButton = false,
    .resizable = true,
    .visible = false, // the creator shows it once it is placed
    .menuBarVisible = true,
};

constexpr int kSystemFontSize = 10;

// Anchored on all four sides, the list grows and shrinks with the window and keeps the 20-pixel
// strip at the bottom for the label.
constexpr platform::gui::ListBoxDesign kLstTagsDesign{
    .control = {.left = 0,
                .top = 0,
                .width = 800,
                .height = 474,
                .anchors = Anchors{.left = true, .top = true, .right = true, .bottom = true},
                .fontSize = kSystemFontSize},
    .columnCount = tag_listing::kListColumnCount,
    .columnWidths = "70,50,50,50,70,180",
    .initialValue = tag_listing::kListColumnHeadsText,
    .hasHeading = true,
    .gridLines = true,
    .verticalScrollBar = true,
    .horizontalScrollBar = false,
    .columnsResizable = true,
};

// Anchored left, right and bottom but not top, the label stays on the bottom edge and widens with
// the window. An x of 200 and a width of 400 centre it in the 800-pixel design.
constexpr platform::gui::LabelDesign kStaticText1Design{
    .control = {.left = 200,
                .top = 474,
                .width = 400,
                .height = 20,
                .anchors = Anchors{.left = true, .top = false, .right = true, .bottom = true},
                .fontSize = kSystemFontSize},
    .text = kCopyrightLine,
    .alignment = platform::gui::TextAlignment::Center,
    .textColor = Color{0, 0, 0},
    .transparent = false,
    .selectable = false,
};

constexpr Color kOddRowBackground{232, 255, 232};
constexpr Color kEvenRowBackground{255, 255, 255};
constexpr Color kBadTagText{255, 0, 0};
constexpr Color kText{0, 0, 0};
// What the red of a flagged Tag cell tells those who see it, for those who do not.
constexpr std::string_view kBadTagNote = "out of tag order";

} // namespace

// Every tag-list window uses the one shared menu bar, which is set before the design is applied.
void WinList::Layout() {
  setMenuBar(MenuBar1::instance());
  applyDesign(kWindowDesign);
}

void WinList::CreateControls() { _CreateControls0(); }

void WinList::_CreateControls0() {
  using platform::gui::Label;
  using platform::gui::ListBox;
  platform::gui::Runtime& runtime = platform::gui::Runtime::current();
  // The list is registered before its design and paint handlers are set, since controlAs finds it
  // by this name.
  registerControl("LstTags", std::make_unique<ListBox>(*this, runtime.listRefresh(), runtime.commandGate()));
  controlAs<ListBox>("LstTags").applyDesign(kLstTagsDesign);
  // Both paint handlers are bound to this window, which holds the control they paint.
  controlAs<ListBox>("LstTags").setCellBackgroundPaint(std::bind_front(&WinList::LstTags_CellBackgroundPaint, this));
  controlAs<ListBox>("LstTags").setCellTextPaint(std::bind_front(&WinList::LstTags_CellTextPaint, this));
  registerControl("StaticText1", std::make_unique<Label>(*this));
  controlAs<Label>("StaticText1").applyDesign(kStaticText1Design);
}

platform::ListModel* WinList::LstTags() {
  auto* list = dynamic_cast<platform::gui::ListBox*>(control("LstTags"));
  return list ? &list->rows() : nullptr;
}

platform::gui::Label& WinList::StaticText1() { return controlAs<platform::gui::Label>("StaticText1"); }

bool WinList::LstTags_CellBackgroundPaint(platform::gui::ListBox&, platform::gui::Graphics& g, std::int64_t row,
                                          std::int64_t) {
  // row % 2 is 1 for odd rows, so row 3 gets the odd background and row 4 the even one. The whole
  // cell is filled from 0,0 to the graphics' width and height.
  g.setDrawColor(row % 2 != 0 ? kOddRowBackground : kEvenRowBackground);
  g.fillRect(0, 0, g.width(), g.height());
  return false;
}

bool WinList::LstTags_CellTextPaint(platform::gui::ListBox&, platform::gui::Graphics& g, std::int64_t row,
                                    std::int64_t column, std::int64_t, std::int64_t) {
  // Only the Tag cell of a flagged row turns red; the other cells of that row keep black text.
  const bool bad = isBadRow(row) && column == tag_listing::kTagColumn; // rows past the flags read as not flagged
  g.setDrawColor(bad ? kBadTagText : kText);
  // Every cell gets a note, empty when it is not flagged, so the red is never the only sign.
  g.setNote(bad ? std::string(kBadTagNote) : std::string());
  return false;
}

} // namespace shell
