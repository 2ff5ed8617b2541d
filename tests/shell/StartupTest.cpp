/*
 * Checks what the application's start-up leaves behind, with a fresh StartedApp fixture for each
 * test. That covers the App singleton with its version, menu bar and handlers, the registered file
 * types, and the one hidden default tag-list window. It also covers which events each class
 * answers for, auto-quit, the separate menu window and which menu items are enabled. Two more
 * tests start the built program as a child process: with no display it must end with one line and
 * status 1, and under a file-size limit it must keep running.
 */
#include "ShellTestSupport.h"

#include "platform/gui/runtime/MenuDispatch.h"
#include "shell/FileTypes1.h"
#include "shell/MenuBar1.h"

#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using shell::App;
using shell::MenuBar1;
using shell::WinList;

class StartupTest : public shell_testing::StartedApp {};

TEST_F(StartupTest, LeavesNoTagListWindowVisibleAndTheCounterAtZero) {
  // Start-up shows no tag-list window and leaves the window counter at 0. The single window that
  // exists is the default one: untitled, with no file, no reader, and a badcell vector of 1001
  // false entries.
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

// Two calls give the same pointer, which is the runtime's first window, and the count stays at 1,
// so asking for the instance makes no new window.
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
  // Checks the five version numbers; versionText shows "2.0.3", built from major, minor and fix.
  EXPECT_EQ((std::vector<int>{version.major, version.minor, version.fix, version.nonRelease, version.stage}),
            (std::vector<int>{2, 0, 3, 0, 3}));
  EXPECT_EQ(app.versionText(), "2.0.3");
  EXPECT_FALSE(version.longVersion.empty());
  EXPECT_TRUE(version.packageInfo.empty());
  EXPECT_EQ(app.menuBar(), MenuBar1::instance());
  // App itself handles these three commands. Save As is left to the tag-list windows, and Quit has
  // no App handler.
  for (const char* bound : {"FileAboutBrantwell", "FileOpen", "HelpAboutBrantwell"})
    EXPECT_TRUE(app.hasMenuHandler(bound)) << bound;
  EXPECT_FALSE(app.hasMenuHandler("FileSaveAs")) << "Save As belongs to the tag-list windows";
  EXPECT_FALSE(app.hasMenuHandler("FileQuit"));
}

TEST_F(StartupTest, TheFileTypesAreRegisteredBeforeTheApplicationWasMade) {
  // There are exactly three types, and find by name returns the same objects that FileTypes1 hands
  // out.
  EXPECT_EQ(runtime.fileTypes().size(), 3u);
  EXPECT_EQ(runtime.fileTypes().find("image/tiff"), shell::FileTypes1::ImageTiff());
  EXPECT_EQ(runtime.fileTypes().find("image/dng"), shell::FileTypes1::ImageDng());
  EXPECT_EQ(runtime.fileTypes().find("application/text"), shell::FileTypes1::ApplicationText());
}

// One event name, and whether App and a tag-list window each report it as implemented.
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

// EnableMenuItems is the only event both classes answer for; the last six are answered by neither.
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

// Activate is called twice to show that a second call leaves auto-quit on rather than toggling it.
// The toolkit's quit-on-last-window flag is on afterwards as well.
TEST_F(StartupTest, BecomingActiveSwitchesAutoQuitOnAndKeepsItOn) {
  EXPECT_FALSE(App::instance().autoQuit());
  App::instance().Event_Activate();
  App::instance().Event_Activate();
  EXPECT_TRUE(App::instance().autoQuit());
  EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
}

// The test platform has no global menu bar, so the runtime shows the menus in a window of its own.
// Only visible top-level menus count, in the bar's order.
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
  // Recomputes enabling as the menu dispatch does, while no tag-list window is shown.
  platform::gui::Runtime::current().menuDispatch().updateMenuItems();
  MenuBar1& bar = *MenuBar1::instance();
  EXPECT_TRUE(bar.findItem("FileOpen")->enabled());
  EXPECT_TRUE(bar.findItem("FileOpen")->action()->isEnabled());
  EXPECT_TRUE(bar.findItem("HelpAboutBrantwell")->enabled());
  EXPECT_TRUE(bar.findItem("FileAboutBrantwell")->enabled());
  EXPECT_TRUE(bar.findItem("FileQuit")->enabled());
  EXPECT_FALSE(bar.findItem("FileSaveAs")->enabled());
  // Both the item and its QAction are checked, because a disabled QAction is what keeps the
  // shortcut from firing.
  EXPECT_FALSE(bar.findItem("FileSaveAs")->action()->isEnabled()) << "its shortcut must do nothing";
  for (const char* edit : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear"})
    EXPECT_FALSE(bar.findItem(edit)->enabled()) << edit;
}

// The built program started from a shell without a display, as over ssh: one line that says so and
// how to get one, and a failure status; none of the toolkit's own text and no abort.
TEST(ProgramStartTest, WithoutADisplaySaysSoInOneLineAndEndsWithStatus1) {
  // All three variables are removed so the toolkit finds neither an X11 nor a Wayland display, nor
  // a forced platform.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    environment.remove(QString::fromLatin1(variable));
  QProcess start;
  start.setProcessEnvironment(environment);
  start.start(QStringLiteral(BRANTWELL_PROGRAM), {QStringLiteral("sample.tif")});
  // The start gets up to 20 s to end. It must exit normally with code 1, write exactly one newline
  // on standard error, and write nothing on standard output.
  ASSERT_TRUE(start.waitForFinished(20'000)) << "the start did not end";
  EXPECT_EQ(start.exitStatus(), QProcess::NormalExit) << "ended by a signal";
  EXPECT_EQ(start.exitCode(), 1);
  const QString said = QString::fromLocal8Bit(start.readAllStandardError());
  EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << said.toStdString();
  EXPECT_TRUE(said.startsWith(QStringLiteral("Brantwell: there is no display to show windows on")))
      << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("xvfb-run"))) << said.toStdString();
  EXPECT_TRUE(start.readAllStandardOutput().isEmpty());
}

// The built program, started as a user starts it, with a file-size limit as `ulimit -f` sets it.
// The toolkit's debug output goes to a file, so the program's own writes run past the limit as a
// report's would: they must fail, and the program must go on running instead of being ended.
TEST(ProgramStartTest, LetsAWritePastTheFileSizeLimitFailInsteadOfEndingTheProgram) {
  constexpr rlim_t kLimitBytes = 1024; // the start writes many times as much
  constexpr std::chrono::milliseconds kStep{50};
  constexpr int kStartSteps = 400;   // the debug output reaches the limit within 20 s
  constexpr int kRunningSteps = 20;  // and the program still runs 1 s later
  // mkdtemp replaces the XXXXXX in place, so name must be a modifiable buffer. The folder is
  // removed once the child has ended.
  std::string name = (std::filesystem::temp_directory_path() / "brantwell-size-limit-XXXXXX").string();
  ASSERT_NE(::mkdtemp(name.data()), nullptr) << std::strerror(errno);
  const std::filesystem::path folder(name); // private: also the program's own runtime folder
  const std::filesystem::path output = folder / "output.txt";

  // Made before the fork: the child of a process with threads only opens, sets and starts the program.
  std::vector<std::string> settings{"QT_QPA_PLATFORM=offscreen", "QT_LOGGING_RULES=*.debug=true",
                                    // a running application of another test is not found
                                    "XDG_RUNTIME_DIR=" + folder.string()};
  // Inherited values of the three variables are dropped so only the settings above apply.
  // environment then points into settings, which stays alive until execve.
  for (char** variable = environ; *variable; ++variable)
    if (const std::string_view text(*variable); !text.starts_with("QT_QPA_PLATFORM=") &&
                                                !text.starts_with("QT_LOGGING_RULES=") &&
                                                !text.starts_with("XDG_RUNTIME_DIR="))
      settings.emplace_back(text);
  std::vector<char*> environment;
  for (std::string& setting : settings)
    environment.push_back(setting.data());
  environment.push_back(nullptr);
  // execve takes pointers to non-const characters, so the path is copied into an array.
  char program[] = BRANTWELL_PROGRAM;
  char* const arguments[] = {program, nullptr};

  const pid_t child = ::fork();
  ASSERT_GE(child, 0) << std::strerror(errno);
  if (child == 0) {
    // Only the soft limit is lowered; the inherited hard limit is kept.
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = kLimitBytes;
    const int file = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A signal ignored here would stay ignored in the program: it starts with the system's default.
    std::signal(SIGXFSZ, SIG_DFL);
    // Exit codes 126 and 127 mark a failed set-up and a failed execve, and appear as the exit
    // status in the failure message.
    if (file < 0 || ::dup2(file, STDOUT_FILENO) < 0 || ::dup2(file, STDERR_FILENO) < 0 ||
        ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
      ::_exit(126);
    ::execve(program, arguments, environment.data());
    ::_exit(127);
  }
  int status = 0;
  pid_t ended = 0;
  int steps = 0;
  // Polls every 50 ms until the output file reaches the limit, the child ends, or 400 steps (20 s)
  // have passed.
  for (; steps < kStartSteps && (ended = ::waitpid(child, &status, WNOHANG)) == 0; ++steps) {
    struct stat written {};
    if (::stat(output.c_str(), &written) == 0 && static_cast<rlim_t>(written.st_size) >= kLimitBytes)
      break;
    std::this_thread::sleep_for(kStep);
  }
  // A child that is still running then gets 20 more steps (1 s) to end; ended stays 0 only if it
  // runs throughout.
  for (int step = 0; ended == 0 && step < kRunningSteps; ++step) {
    std::this_thread::sleep_for(kStep);
    ended = ::waitpid(child, &status, WNOHANG);
  }
  // A child still running is killed and reaped, so no process is left behind.
  if (ended == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  struct stat written {};
  ::stat(output.c_str(), &written);
  std::filesystem::remove_all(folder);
  // The program must still have been running. Otherwise the message says whether a signal or an
  // exit status ended it, with SIGXFSZ's number for comparison.
  EXPECT_EQ(ended, 0) << "the program ended "
                      << (WIFSIGNALED(status) ? "by signal " + std::to_string(WTERMSIG(status))
                                              : "with status " + std::to_string(WEXITSTATUS(status)))
                      << " (SIGXFSZ is " << SIGXFSZ << ")";
  // Writes past the limit fail, so the output stops at exactly 1024 bytes. steps below 400 shows
  // the output got there before the time ran out.
  EXPECT_EQ(static_cast<rlim_t>(written.st_size), kLimitBytes) << "its output reached the limit and went no further";
  EXPECT_LT(steps, kStartSteps) << "the output never reached the limit";
}

} // namespace
