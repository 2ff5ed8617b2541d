/*
 * Runs the tag-list window's behaviour: it reuses the window the platform holds, finds menu items
 * by name on the window's menu bar and enables Edit Copy only while the list has a current cell.
 * It also saves the listed rows as a tab-separated text report. Save As asks for a file and
 * refuses, with a message box, both the listed file itself and targets that are not regular files.
 * It then writes a head and one line per row. setTitle and showMessage serve the listing that
 * fills the window.
 */
#include "shell/WinList.h"

#include "platform/core/BackgroundTask.h"
#include "platform/core/PlatformErrors.h"
#include "platform/core/ReportDestination.h"
#include "platform/core/TextOutputStream.h"
#include "platform/gui/runtime/Runtime.h"
#include "platform/gui/widgets/GuiErrors.h"
#include "shell/EventTable.h"
#include "shell/ReportTarget.h"

#include <array>
#include <functional>

namespace shell {

namespace {

namespace event = platform::gui::window_event;

// The window events the class handles; the platform raises no other on it.
constexpr std::array<std::string_view, 4> kHandledEvents{
    event::kAddMenuHandlers,
    event::kCreateControls,
    event::kEnableMenuItems,
    event::kLayout,
};

// Prefixed to the title for the list's accessible name, so a title of scan.tif gives "Tags of
// scan.tif".
constexpr std::string_view kListNamePrefix = "Tags of ";
// The save dialog filters on this type and proposes the window's title with the suffix appended,
// so scan.tif becomes scan.tif.txt.
constexpr std::string_view kReportFilter = "application/text";
constexpr std::string_view kReportSuffix = ".txt";
// The report's own heads: the Value/Offset column is shortened there, unlike the list's head.
constexpr std::string_view kReportHeads[] = {"Address", "Tag", "Type", "Count", "V/Off.", "Identification", "Value"};

} // namespace

std::shared_ptr<WinList> WinList::instance() {
  if (auto held = platform::gui::Runtime::current().sharedWindow(kClassName))
    return std::static_pointer_cast<WinList>(held);
  return platform::gui::makeWindow<WinList>(platform::gui::Runtime::current());
}

WinList::WinList() = default;

WinList::~WinList() = default;

bool WinList::IsEventImplemented(std::string_view eventName) const { return handlesEvent(kHandledEvents, eventName); }

// Looks the item up anywhere in the menu bar's tree. Raises NilObjectException when the bar or the
// item is missing, and IllegalCastException when the item is not an Item.
template <class Item> Item& WinList::menuItem(std::string_view name) const {
  const std::shared_ptr<platform::gui::MenuBar>& bar = menuBar();
  if (!bar)
    throw platform::NilObjectException("The window has no menu bar");
  platform::gui::MenuItem* found = bar->findItem(name);
  if (!found)
    throw platform::NilObjectException("The menu bar has no item named " + std::string(name));
  Item* item = dynamic_cast<Item*>(found);
  if (!item)
    throw platform::gui::IllegalCastException("The menu item " + std::string(name) + " is of another kind");
  return *item;
}

using platform::gui::ApplicationMenuItem;
using platform::gui::MenuItem;
using platform::gui::QuitMenuItem;

MenuItem& WinList::HelpMenu() { return menuItem<MenuItem>("HelpMenu"); }
MenuItem& WinList::HelpAboutBrantwell() { return menuItem<MenuItem>("HelpAboutBrantwell"); }
MenuItem& WinList::UntitledMenu3() { return menuItem<MenuItem>("UntitledMenu3"); }
MenuItem& WinList::WindowMenu() { return menuItem<MenuItem>("WindowMenu"); }
MenuItem& WinList::EditMenu() { return menuItem<MenuItem>("EditMenu"); }
ApplicationMenuItem& WinList::UntitledMenu4() { return menuItem<ApplicationMenuItem>("UntitledMenu4"); }
MenuItem& WinList::UntitledMenu5() { return menuItem<MenuItem>("UntitledMenu5"); }
MenuItem& WinList::EditClear() { return menuItem<MenuItem>("EditClear"); }
MenuItem& WinList::EditPaste() { return menuItem<MenuItem>("EditPaste"); }
MenuItem& WinList::EditCopy() { return menuItem<MenuItem>("EditCopy"); }
MenuItem& WinList::EditCut() { return menuItem<MenuItem>("EditCut"); }
MenuItem& WinList::UntitledMenu0() { return menuItem<MenuItem>("UntitledMenu0"); }
MenuItem& WinList::EditUndo() { return menuItem<MenuItem>("EditUndo"); }
MenuItem& WinList::FileMenu() { return menuItem<MenuItem>("FileMenu"); }
MenuItem& WinList::UntitledMenu6() { return menuItem<MenuItem>("UntitledMenu6"); }
QuitMenuItem& WinList::FileQuit() { return menuItem<QuitMenuItem>("FileQuit"); }
MenuItem& WinList::UntitledMenu1() { return menuItem<MenuItem>("UntitledMenu1"); }
MenuItem& WinList::FileSaveAs() { return menuItem<MenuItem>("FileSaveAs"); }
MenuItem& WinList::FileOpen() { return menuItem<MenuItem>("FileOpen"); }
ApplicationMenuItem& WinList::FileAboutBrantwell() { return menuItem<ApplicationMenuItem>("FileAboutBrantwell"); }
MenuItem& WinList::UntitledMenu2() { return menuItem<MenuItem>("UntitledMenu2"); }

void WinList::AddMenuHandlers(platform::gui::Window& window) {
  // The handlers are bound to the window passed in, which must itself be a tag-list window.
  auto* list = dynamic_cast<WinList*>(&window);
  if (!list)
    throw platform::gui::IllegalCastException("Menu handlers of a tag-list window given another window");
  addMenuHandler("FileSaveAs", std::bind_front(&WinList::_FileSaveAs_Action, list));
  addMenuHandler("EditCopy", std::bind_front(&WinList::_EditCopy_Action, list));
}

void WinList::Event_EnableMenuItems() {
  FileOpen().setEnabled(true);
  FileQuit().setEnabled(true);
  // The handler makes Copy choosable in every tag-list window; it has something to take only where
  // the list has a current cell.
  const platform::gui::RowView* view = listView();
  EditCopy().setEnabled(view && view->hasCurrentCell());
}

platform::gui::RowView* WinList::listView() const {
  // Null both when no control is named LstTags and when that control is not a ListBox.
  auto* list = dynamic_cast<platform::gui::ListBox*>(control("LstTags"));
  return list ? list->view() : nullptr;
}

bool WinList::_EditCopy_Action() {
  if (platform::gui::RowView* view = listView())
    view->copyCurrentCell();
  // Returns true even when the window has no list view, in which case nothing is copied.
  return true;
}

bool WinList::_FileSaveAs_Action() {
  const std::string title = this->title();
  const char tab = '\t';
  const std::optional<platform::FileReference> file =
      platform::gui::Runtime::current().dialogs().getSaveFile(kReportFilter, title + std::string(kReportSuffix));
  // Cancelling the dialog ends the action without writing anything.
  if (!file)
    return true;
  // Decided once: the file that the refusal looks at is the file that the writer replaces.
  platform::ReportDestination destination = platform::reportDestination(*file);
  // With no listed file, or with nothing yet at the destination, there is no refusal and saving
  // goes on.
  if (const std::optional<std::string> refusal = reportTargetRefusal(destination, wlistfile)) {
    platform::gui::Runtime::current().dialogs().messageBox(*refusal);
    return true;
  }
  // Checked before the report stream is made, so a window without a list raises before anything is
  // written.
  platform::ListModel* list = LstTags();
  if (!list)
    throw platform::NilObjectException("The window has no list LstTags");
  std::unique_ptr<platform::TextOutputStream> report;
  try {
    // destination is moved into the writer and must not be used after this.
    report = platform::TextOutputStream::create(*file, std::move(destination));
  } catch (const platform::NotARegularFileException&) {
    // A refusal, not a failure: told in a sentence of its own, as the refusal of the listed file is.
    platform::gui::Runtime::current().dialogs().messageBox(notARegularFileRefusal(*file));
    return true;
  }
  // The report opens with the title and a one-space line before the heads.
  report->writeLine("File: " + title);
  report->writeLine(" ");
  std::string line;
  // Joins the seven heads with one tab between each and none at either end.
  for (std::string_view head : kReportHeads) {
    if (!line.empty())
      line += tab;
    line += head;
  }
  report->writeLine(line);
  // The last row is asked anew on every pass; the list is the window's own and stays while it lives.
  for (std::int64_t row = 0; row <= list->lastIndex(); ++row) {
    // Cleared for each row, since appendRow adds the row's tab-separated cells to what line
    // already holds.
    line.clear();
    list->appendRow(line, row, tab);
    report->writeLine(line);
    platform::yieldOrStop();
  }
  report->close();
  return true;
}

void WinList::setTitle(const std::string& title) {
  platform::gui::Window::setTitle(title);
  // A screen reader names the list by what it lists, as the title tells the eye.
  if (auto* list = dynamic_cast<platform::gui::ListBox*>(control("LstTags")))
    list->setAccessibleName(std::string(kListNamePrefix) + title);
}

void WinList::showMessage(const std::string& message) {
  // The box is tied to this window's widget, unlike the Save As refusals, which pass none.
  platform::gui::Runtime::current().dialogs().messageBox(message, widget());
}

} // namespace shell
