#include "ShellTestSupport.h"

#include "platform/gui/app/MenuDispatch.h"
#include "shell/FileTypes1.h"
#include "shell/MenuBar1.h"

#include <QMenuBar>

namespace {

using shell::App;
using shell::MenuBar1;
using shell::WinList;

class StartupTest : public shell_testing::StartedApp {};

TEST_F(StartupTest, LeavesNoTagListWindowVisibleAndTheCounterAtZero) {
  EXPECT_EQ(App::instance().mWinID, 0);
  EXPECT_TRUE(visibleTagLists().empty());
  ASSERT_EQ(runtime.windows().size(), 1u) << "only the hidden default window exists";
  auto defaultWindow = std::dynamic_pointer_cast<WinList>(runtime.windows().front());
  ASSERT_NE(defaultWindow, nullptr);
  EXPECT_FALSE(defaultWindow->wlistfile.has_value());
  EXPECT_EQ(defaultWindow->ReadFile, nullptr);
  EXPECT_EQ(defaultWindow->badcell, std::vector<bool>(1001, false));
  EXPECT_EQ(defaultWindow->title(), "Untitled");
}

TEST_F(StartupTest, TheDefaultWindowIsTheSharedInstanceAndIsMadeOnce) {
  const std::shared_ptr<WinList> first = WinList::instance();
  const std::shared_ptr<WinList> second = WinList::instance();
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, runtime.windows().front());
  EXPECT_EQ(runtime.windows().size(), 1u);
}

TEST_F(StartupTest, TheApplicationHasItsVersionDataMenuBarAndHandlers) {
  const App& app = App::instance();
  const platform::gui::VersionData& version = app.version();
  EXPECT_EQ((std::vector<int>{version.major, version.minor, version.fix, version.nonRelease, version.stage}),
            (std::vector<int>{2, 0, 3, 0, 3}));
  EXPECT_EQ(app.versionText(), "2.0.3");
  EXPECT_FALSE(version.longVersion.empty());
  EXPECT_TRUE(version.packageInfo.empty());
  EXPECT_EQ(app.menuBar(), MenuBar1::instance());
  for (const char* bound : {"FileAboutBrantwell", "FileOpen", "HelpAboutBrantwell"})
    EXPECT_TRUE(app.hasMenuHandler(bound)) << bound;
  EXPECT_FALSE(app.hasMenuHandler("FileSaveAs")) << "Save As belongs to the tag-list windows";
  EXPECT_FALSE(app.hasMenuHandler("FileQuit"));
}

TEST_F(StartupTest, TheFileTypesAreRegisteredBeforeTheApplicationWasMade) {
  EXPECT_EQ(runtime.fileTypes().size(), 3u);
  EXPECT_EQ(runtime.fileTypes().find("image/tiff"), shell::FileTypes1::ImageTiff());
  EXPECT_EQ(runtime.fileTypes().find("image/dng"), shell::FileTypes1::ImageDng());
  EXPECT_EQ(runtime.fileTypes().find("application/text"), shell::FileTypes1::ApplicationText());
}

struct EventCase {
  const char* event;
  bool app;
  bool tagList;
};

class EventQueryTest : public shell_testing::StartedApp, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventQueryTest, EachClassAnswersForTheEventsItHandles) {
  EXPECT_EQ(App::instance().IsEventImplemented(GetParam().event), GetParam().app) << GetParam().event;
  EXPECT_EQ(WinList::instance()->IsEventImplemented(GetParam().event), GetParam().tagList) << GetParam().event;
}

INSTANTIATE_TEST_SUITE_P(Events, EventQueryTest,
                         ::testing::Values(EventCase{"OpenDocument", true, false}, EventCase{"Activate", true, false},
                                           EventCase{"EnableMenuItems", true, true}, EventCase{"Layout", false, true},
                                           EventCase{"CreateControls", false, true},
                                           EventCase{"AddMenuHandlers", false, true}, EventCase{"Paint", false, false},
                                           EventCase{"Open", false, false}, EventCase{"Close", false, false},
                                           EventCase{"CancelClose", false, false},
                                           EventCase{"NewDocument", false, false},
                                           EventCase{"Deactivate", false, false}),
                         [](const auto& info) { return std::string(info.param.event); });

TEST_F(StartupTest, BecomingActiveSwitchesAutoQuitOnAndKeepsItOn) {
  EXPECT_FALSE(App::instance().autoQuit());
  App::instance().Event_Activate();
  App::instance().Event_Activate();
  EXPECT_TRUE(App::instance().autoQuit());
  EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
}

TEST_F(StartupTest, WithoutAGlobalMenuBarTheApplicationShowsItsMenusInAWindowOfItsOwn) {
  QWidget* menuWindow = runtime.menuWindow();
  ASSERT_NE(menuWindow, nullptr);
  EXPECT_TRUE(menuWindow->isVisible());
  auto* bar = menuWindow->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QStringList shown;
  for (QAction* menu : bar->actions())
    if (menu->isVisible())
      shown << menu->text();
  EXPECT_EQ(shown, (QStringList{"&File", "&Edit", "Window", "Help"}));
}

TEST_F(StartupTest, OpenIsReachableWithNoTagListWindowAndSaveAsIsNot) {
  platform::gui::Runtime::current().menuDispatch().updateMenuItems();
  MenuBar1& bar = *MenuBar1::instance();
  EXPECT_TRUE(bar.findItem("FileOpen")->enabled());
  EXPECT_TRUE(bar.findItem("FileOpen")->action()->isEnabled());
  EXPECT_TRUE(bar.findItem("HelpAboutBrantwell")->enabled());
  EXPECT_TRUE(bar.findItem("FileAboutBrantwell")->enabled());
  EXPECT_TRUE(bar.findItem("FileQuit")->enabled());
  EXPECT_FALSE(bar.findItem("FileSaveAs")->enabled());
  EXPECT_FALSE(bar.findItem("FileSaveAs")->action()->isEnabled()) << "its shortcut must do nothing";
  for (const char* edit : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear"})
    EXPECT_FALSE(bar.findItem(edit)->enabled()) << edit;
}

} // namespace
