#include "shell/App.h"

#include "platform/core/ListModel.h"
#include "platform/core/PlatformErrors.h"
#include "platform/gui/gate/EventBoundary.h"
#include "platform/gui/runtime/Runtime.h"
#include "shell/Cascade.h"
#include "shell/EventTable.h"
#include "shell/FileTypes1.h"
#include "shell/MenuBar1.h"
#include "shell/WinAbout.h"
#include "shell/WinList.h"
#include "shell/WindowMenuItem.h"
#include "tag_listing/ListingMessages.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace shell {

namespace {

namespace event = platform::gui::application_event;

// The application events the class handles; the platform raises no other on it.
constexpr std::array<std::string_view, 3> kHandledEvents{event::kActivate, event::kEnableMenuItems,
                                                         event::kOpenDocument};

constexpr std::string_view kFileDoesNotExist = "The file does not exist.";
constexpr std::array<std::string_view, 2> kTrimmedEndings{".tif", ".dng"};

bool endsWithIgnoringCase(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() &&
         std::equal(ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                    });
}

// The display name without a ".tif" or ".dng" at its end; at most one ending is cut.
std::string withoutImageEnding(std::string name) {
  for (std::string_view ending : kTrimmedEndings)
    if (endsWithIgnoringCase(name, ending)) {
      name.resize(name.size() - ending.size());
      break;
    }
  return name;
}

// What a listing that an error stopped after its first rows is told as, with what the file is when
// it is no classic TIFF; nothing when it listed no row.
std::string listingStoppedHeadline(const platform::FileReference& file, WinList* window) {
  const platform::ListModel* rows = window ? window->LstTags() : nullptr;
  const std::int64_t listed = rows ? rows->rowCount() : 0;
  if (listed == 0)
    return {};
  std::string headline = tag_listing::listingStoppedHeadline(file.path().string(), listed);
  if (!window->fileKindNote().empty())
    headline.append(" ").append(window->fileKindNote());
  return headline;
}

// How the Open command answers a missing object: a chosen file that is not there is told as a file
// handed over is, naming it; anything else missing as the file that is not there.
std::string fileDoesNotExist(const std::optional<platform::FileReference>& file,
                             const platform::NilObjectException& error) {
  if (file && dynamic_cast<const platform::MissingFileException*>(&error))
    return platform::gui::failureText("Opening " + file->path().string(), error);
  return std::string(kFileDoesNotExist);
}

} // namespace

App& App::instance() {
  auto* app = dynamic_cast<App*>(platform::gui::Runtime::current().application());
  if (!app)
    throw platform::NilObjectException("The application object has not been made");
  return *app;
}

App::App() = default;

bool App::IsEventImplemented(std::string_view eventName) const { return handlesEvent(kHandledEvents, eventName); }

void App::Event_OpenDocument(const platform::FileReference& item) {
  openInNewWindow(item, withoutImageEnding(item.displayName()));
}

void App::Event_EnableMenuItems() {
  const std::shared_ptr<MenuBar1> bar = MenuBar1::instance();
  requireChild(requireChild(*bar, "HelpMenu"), "HelpAboutBrantwell").setEnabled(true);
  requireChild(requireChild(*bar, "FileMenu"), "FileOpen").setEnabled(true);
}

void App::Event_Activate() { setAutoQuit(true); }

bool App::_FileAboutBrantwell_Action() {
  WinAbout::instance()->show();
  return true;
}

bool App::_FileOpen_Action() {
  try {
    OpenTiffFile();
  } catch (const platform::NilObjectException& error) {
    platform::gui::Runtime::current().dialogs().messageBox(fileDoesNotExist(std::nullopt, error));
    return false;
  }
  return true;
}

void App::OpenTiffFile() {
  std::optional<platform::FileReference> file;
  try {
    platform::gui::Runtime& runtime = platform::gui::Runtime::current();
    const std::string filter = runtime.fileTypes().join(FileTypes1::ImageTiff(), FileTypes1::ImageDng());
    file = runtime.dialogs().getOpenFile(filter);
    if (!file)
      return;
    openInNewWindow(*file, file->displayName());
  } catch (const platform::NilObjectException& error) {
    platform::gui::Runtime::current().dialogs().messageBox(fileDoesNotExist(file, error));
  }
}

void App::openInNewWindow(const platform::FileReference& file, const std::string& firstTitle) {
  platform::gui::Runtime& runtime = platform::gui::Runtime::current();
  const std::shared_ptr<WinList> window = platform::gui::makeWindow<WinList>(runtime);
  const CascadePlace place = cascadePlace(mWinID, {window->width(), window->height()}, window->availableScreenArea());
  window->setLeft(place.left);
  window->setTop(place.top);
  window->show();
  window->setTitle(firstTitle);
  mWinID += 1;
  window->wlistfile = file;
  auto item = std::make_unique<WindowMenuItem>(window);
  item->setText(window->title());
  // A first title can be empty (a file named ".tif"); the item must still be there to choose.
  item->setPlaceholder(file.name());
  requireChild(*MenuBar1::instance(), "WindowMenu").append(std::move(item));
  // A closed window leaves the Window menu, and the item's hold on it goes with it.
  window->whenClosed([closed = window.get()] { removeWindowMenuItem(*closed); });
  // Rows listed before a failure stay in the window: the message says that the listing stopped,
  // not that the file could not be opened.
  platform::gui::CommandGate& gate = runtime.commandGate();
  gate.setFailureHeadline([file, listed = std::weak_ptr<WinList>(window)] {
    const std::shared_ptr<WinList> shown = listed.lock();
    return listingStoppedHeadline(file, shown.get());
  });
  // Closing the window, or quitting, stops the listing at once and quietly: nobody waits for its rows.
  gate.letStop(*window->widget());
  window->ListTIFF();
}

} // namespace shell
