#include "ShellTestSupport.h"

#include "platform/gui/MenuDispatch.h"
#include "shell/WinAbout.h"

namespace {

using shell::App;
using shell::WinAbout;

class AboutTest : public shell_testing::StartedApp {
protected:
  std::vector<std::shared_ptr<WinAbout>> aboutWindows() const {
    std::vector<std::shared_ptr<WinAbout>> found;
    for (const auto& window : runtime.windows())
      if (auto about = std::dynamic_pointer_cast<WinAbout>(window))
        found.push_back(about);
    return found;
  }
};

TEST_F(AboutTest, BothAboutCommandsShowOneWindowWithTheVersionText) {
  EXPECT_TRUE(App::instance().runMenuHandler("FileAboutBrantwell"));
  EXPECT_TRUE(App::instance().runMenuHandler("HelpAboutBrantwell"));
  const std::vector<std::shared_ptr<WinAbout>> shown = aboutWindows();
  ASSERT_EQ(shown.size(), 1u);
  const WinAbout& about = *shown.front();
  EXPECT_TRUE(about.visible());
  EXPECT_EQ(about.title(), "Untitled");
  EXPECT_EQ(shown.front()->TxtVersion().text(), "2.0.3");
  EXPECT_EQ(shown.front()->StaticText1().text(), "Brantwell");
  EXPECT_EQ(shown.front()->StaticText4().text(), "A program to list the tags in a TIFF file.");
  EXPECT_EQ(about.contentArea()->size(), QSize(480, 200));
  EXPECT_EQ(shell::WinList::instance()->WindowMenu().count(), 0u) << "About adds nothing to the Window menu";
}

TEST_F(AboutTest, TheWindowCannotBeResized) {
  App::instance().runMenuHandler("FileAboutBrantwell");
  WinAbout& about = *aboutWindows().front();
  settle();
  about.widget()->resize(900, 700);
  settle();
  EXPECT_EQ(about.contentArea()->size(), QSize(480, 200));
}

TEST_F(AboutTest, AfterItIsClosedAboutShowsAWindowWithTheVersionTextAgain) {
  App::instance().runMenuHandler("FileAboutBrantwell");
  aboutWindows().front()->close();
  settle();
  EXPECT_TRUE(aboutWindows().empty());
  App::instance().runMenuHandler("HelpAboutBrantwell");
  ASSERT_EQ(aboutWindows().size(), 1u);
  EXPECT_TRUE(aboutWindows().front()->visible());
  EXPECT_EQ(aboutWindows().front()->TxtVersion().text(), "2.0.3");
}

} // namespace
