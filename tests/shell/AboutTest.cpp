/*
 * Tests the About window that the File and Help menu handlers open. Each test starts from the
 * StartedApp fixture, runs a menu handler on App::instance(), and finds the window by filtering
 * runtime.windows() for WinAbout. The tests check that only one About window exists at a time,
 * that it keeps a fixed 480 × 200 content area and adds no Window menu entry, and that the
 * application's shortcuts still work while it is in front. They also check what accessibility
 * tools read from it and that Escape and Ctrl+W release it. The last two tests show that closing
 * the About window quits the application only after Event_Activate has run.
 */
#include "ShellTestSupport.h"

#include "platform/gui/runtime/MenuDispatch.h"
#include "shell/WinAbout.h"

#include <QAccessible>
#include <QKeySequence>
#include <QTimer>

#include <chrono>
#include <functional>

namespace {

using shell::App;
using shell::WinAbout;

class AboutTest : public shell_testing::StartedApp {
protected:
  // Collects every open About window by downcasting each runtime window; the result is empty when
  // none is open. Each call builds a fresh vector, so a test must call it again after a close to
  // see the change.
  std::vector<std::shared_ptr<WinAbout>> aboutWindows() const {
    std::vector<std::shared_ptr<WinAbout>> found;
    for (const auto& window : runtime.windows())
      if (auto about = std::dynamic_pointer_cast<WinAbout>(window))
        found.push_back(about);
    return found;
  }
};

// Runs the event loop until the application quits or the time is up; true when it quit.
bool quitsWithin(std::chrono::milliseconds limit, const std::function<void()>& action) {
  // Scheduling the action with a zero delay makes it run inside exec() below; a quit issued before
  // exec() starts could not end that loop.
  QTimer::singleShot(0, action);
  bool timedOut = false;
  QTimer guard; // ends with this call, so it cannot fire into a later test
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    timedOut = true;
    // The guard ends the loop with code 1 and marks the timeout, so a quit that never comes fails
    // the test instead of hanging it.
    QCoreApplication::exit(1);
  });
  guard.start(limit);
  QApplication::exec();
  return !timedOut;
}

// Upper bound on how long a quit may take before quitsWithin reports failure.
constexpr std::chrono::seconds kQuitLimit{5};

TEST_F(AboutTest, BothAboutCommandsShowOneWindowWithTheVersionText) {
  EXPECT_TRUE(App::instance().runMenuHandler("FileAboutBrantwell"));
  EXPECT_TRUE(App::instance().runMenuHandler("HelpAboutBrantwell"));
  const std::vector<std::shared_ptr<WinAbout>> shown = aboutWindows();
  // Both commands were run, so a count of 1 shows the second command reused the first window
  // rather than opening another.
  ASSERT_EQ(shown.size(), 1u);
  const WinAbout& about = *shown.front();
  EXPECT_TRUE(about.visible());
  EXPECT_EQ(about.title(), "Untitled");
  EXPECT_EQ(shown.front()->TxtVersion().text(), "2.0.3");
  EXPECT_EQ(shown.front()->StaticText1().text(), "Brantwell");
  EXPECT_EQ(shown.front()->StaticText4().text(), "A program to list the tags in a TIFF file.");
  EXPECT_EQ(about.contentArea()->size(), QSize(480, 200));
  // Only About is open here, so a count of zero shows it did not add itself to the Window menu.
  EXPECT_EQ(shell::WinList::instance()->WindowMenu().count(), 0u) << "About adds nothing to the Window menu";
}

TEST_F(AboutTest, TheWindowCannotBeResized) {
  App::instance().runMenuHandler("FileAboutBrantwell");
  WinAbout& about = *aboutWindows().front();
  // Settling before the resize lets the window finish its first layout, and settling after lets
  // the resize request be processed, so the size check sees the final state.
  settle();
  about.widget()->resize(900, 700);
  settle();
  EXPECT_EQ(about.contentArea()->size(), QSize(480, 200));
}

TEST_F(AboutTest, AfterItIsClosedAboutShowsAWindowWithTheVersionTextAgain) {
  App::instance().runMenuHandler("FileAboutBrantwell");
  aboutWindows().front()->close();
  settle();
  // The closed window must be gone from the runtime's list, so the next command has to build a new
  // window rather than show the old one.
  EXPECT_TRUE(aboutWindows().empty());
  App::instance().runMenuHandler("HelpAboutBrantwell");
  ASSERT_EQ(aboutWindows().size(), 1u);
  EXPECT_TRUE(aboutWindows().front()->visible());
  EXPECT_EQ(aboutWindows().front()->TxtVersion().text(), "2.0.3");
}

TEST_F(AboutTest, TheMenuShortcutsWorkWhileTheAboutWindowIsInFront) {
  App::instance().runMenuHandler("FileAboutBrantwell");
  WinAbout& about = *aboutWindows().front();
  // With no menu bar of its own, the About window's key presses can only reach the application's
  // menu items.
  ASSERT_EQ(about.menuBar(), nullptr) << "the About window has no menu bar of its own";
  activate(about.widget());
  ASSERT_EQ(runtime.frontWindow(), &about);
  QTest::keyClick(about.widget(), Qt::Key_O, Qt::ControlModifier);
  // The fixture records open-file requests in dialogs.openFilters, so one entry proves Ctrl+O ran
  // the open command.
  EXPECT_EQ(dialogs.openFilters.size(), 1u) << "Ctrl+O asked for a file";
  // Ctrl+Q ends the event loop, so it has to be sent from inside quitsWithin.
  EXPECT_TRUE(quitsWithin(kQuitLimit, [&] { QTest::keyClick(about.widget(), Qt::Key_Q, Qt::ControlModifier); }))
      << "Ctrl+Q quits";
}

// The texts of the interface and of everything below it that tools read as static text.
QStringList staticTexts(QAccessibleInterface& top) {
  // Walks the accessibility tree depth first: a child's text comes before the texts of that
  // child's own children. Null children are skipped.
  QStringList texts;
  for (int i = 0; i < top.childCount(); ++i) {
    QAccessibleInterface* child = top.child(i);
    if (!child)
      continue;
    if (child->role() == QAccessible::StaticText)
      texts << child->text(QAccessible::Name);
    texts << staticTexts(*child);
  }
  return texts;
}

TEST_F(AboutTest, ToolsFindTheAboutWindowAsADialogWithItsTitleAndItsTexts) {
  ASSERT_TRUE(App::instance().runMenuHandler("FileAboutBrantwell"));
  WinAbout& about = *aboutWindows().front();
  QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(about.widget());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->role(), QAccessible::Dialog) << "a screen reader reads a dialog's texts as it opens";
  EXPECT_EQ(dialog->text(QAccessible::Name), QStringLiteral("Untitled"));
  QStringList texts = staticTexts(*dialog);
  // Both lists are sorted, so this comparison ignores order; the description check below covers
  // order. StaticText2's text is read from the window itself rather than written out here.
  texts.sort();
  QStringList shown{QStringLiteral("Brantwell"), QStringLiteral("2.0.3"),
                    QStringLiteral("A program to list the tags in a TIFF file."),
                    QString::fromStdString(about.StaticText2().text())};
  shown.sort();
  EXPECT_EQ(texts, shown);
  // A screen reader reads, as a dialog opens, only its labels of three words or more, then its
  // description: that tells every text, in the order the texts stand.
  EXPECT_EQ(dialog->text(QAccessible::Description),
            QStringLiteral("Brantwell 2.0.3 A program to list the tags in a TIFF file. ") +
                QString::fromStdString(about.StaticText2().text()));

  // The role check on the tag-list window shows that the Dialog role belongs to About alone.
  QAccessibleInterface* tagList = QAccessible::queryAccessibleInterface(shell::WinList::instance()->widget());
  ASSERT_NE(tagList, nullptr);
  EXPECT_EQ(tagList->role(), QAccessible::Window) << "a tag-list window stays a window";
}

TEST_F(AboutTest, EscapeAndCtrlWCloseTheAboutWindowAsItsCloseButtonDoes) {
  // Each key combination gets a fresh About window in the same test. SCOPED_TRACE labels any
  // failure with the key's text.
  const QKeyCombination keys[] = {Qt::Key_Escape, Qt::ControlModifier | Qt::Key_W};
  for (const QKeyCombination key : keys) {
    SCOPED_TRACE(QKeySequence(key).toString().toStdString());
    ASSERT_TRUE(App::instance().runMenuHandler("HelpAboutBrantwell"));
    // A weak_ptr keeps the test from owning the window, so expired() below shows that nothing else
    // still holds it after the key closes it.
    const std::weak_ptr<WinAbout> about = aboutWindows().front();
    activate(about.lock()->widget());
    QTest::keyClick(about.lock()->widget(), key.key(), key.keyboardModifiers());
    settle();
    EXPECT_TRUE(aboutWindows().empty()) << "the platform has let go of it";
    EXPECT_TRUE(about.expired());
  }
}

// Opens a small file in a tag-list window, then the About window; the file lives as long as the result.
testing_support::TempFile openWithAbout() {
  testing_support::TempFile file = testing_support::TiffBuilder(testing_support::ByteOrder::Little)
                                       .header(8)
                                       .ifd(8, {testing_support::Entry{256, 3, 1, 64}})
                                       .write("scan.tif");
  App::instance().Event_OpenDocument(platform::FileReference(file.path()));
  App::instance().runMenuHandler("FileAboutBrantwell");
  return file;
}

TEST_F(AboutTest, OnceActiveTheApplicationQuitsWhenTheAboutWindowIsItsLastWindow) {
  // Marking the application active first is what turns on quitting after the last window closes.
  App::instance().Event_Activate();
  const testing_support::TempFile file = openWithAbout();
  settle();
  std::shared_ptr<shell::WinList> tagList = visibleTagLists().front();
  tagList->close();
  settle();
  EXPECT_TRUE(visibleTagLists().empty());
  // Either no menu window exists or it stays hidden; if it were shown, the application would keep
  // running after About closes.
  EXPECT_TRUE(runtime.menuWindow() == nullptr || !runtime.menuWindow()->isVisible())
      << "the menu window does not come back to keep the application running";
  WinAbout& about = *aboutWindows().front();
  EXPECT_TRUE(quitsWithin(kQuitLimit, [&] { about.close(); })) << "closing About, the last window, quits";
}

TEST_F(AboutTest, BeforeItWasActiveTheApplicationKeepsItsMenusReachable) {
  const testing_support::TempFile file = openWithAbout();
  visibleTagLists().front()->close();
  settle();
  // Event_Activate never ran in this test, so the application must keep a visible menu window once
  // the tag list is gone.
  ASSERT_NE(runtime.menuWindow(), nullptr);
  EXPECT_TRUE(runtime.menuWindow()->isVisible()) << "without auto-quit the menus must stay on screen";
}

} // namespace
