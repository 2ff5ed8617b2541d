// Every argument after the program's name names a file, also one that the toolkit would read as an
// option of its own: the built application, started while a running one listens on this display,
// hands each argument over as a file name and ends. An empty argument names no file and is left out.
#include "HandOverTestSupport.h"

#include "platform/gui/handover/HandOverServer.h"
#include "platform/gui/handover/InstanceEndpoint.h"

#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::gui::HandOverServer;
using platform::gui::InstanceEndpoint;

struct OptionLikeNames {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<std::string> handedOver = arguments; // the names that reach the running application
  friend void PrintTo(const OptionLikeNames& c, std::ostream* os) { *os << c.name; }
};

class OptionLikeNamesTest : public ::testing::TestWithParam<OptionLikeNames> {};

TEST_P(OptionLikeNamesTest, AreHandedOverAsFileNames) {
  const gui_testing::PrivateTemporaryFolder temporary; // where the endpoint is, and the start's folder
  std::string why;
  const std::optional<InstanceEndpoint> endpoint = InstanceEndpoint::forThisDisplay("Brantwell", why);
  ASSERT_TRUE(endpoint) << why;
  std::vector<std::vector<std::string>> delivered;
  HandOverServer running([&](const std::vector<std::string>& names) { delivered.push_back(names); });
  ASSERT_TRUE(running.listen(*endpoint));

  QStringList arguments;
  std::vector<std::string> expected;
  const std::filesystem::path folder = std::filesystem::canonical(temporary.path());
  for (const std::string& argument : GetParam().arguments)
    arguments << QString::fromStdString(argument);
  for (const std::string& name : GetParam().handedOver)
    expected.push_back((folder / name).string());
  // The start inherits the toolkit's platform and the display from the environment, as this test does.
  QProcess start;
  start.setWorkingDirectory(QString::fromStdString(folder.string()));
  start.start(QStringLiteral(BRANTWELL_PROGRAM), arguments);
  ASSERT_TRUE(start.waitForStarted(5000)) << start.errorString().toStdString();
  const bool ended = QTest::qWaitFor([&] { return start.state() == QProcess::NotRunning; }, 20000);
  if (!ended)
    start.kill();
  ASSERT_TRUE(ended) << "the start did not end";
  QCoreApplication::processEvents();
  EXPECT_EQ(start.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(start.exitCode(), 0) << start.readAllStandardError().toStdString();
  EXPECT_EQ(delivered, std::vector<std::vector<std::string>>{expected});
}

INSTANTIATE_TEST_SUITE_P(
    TheToolkitsOptions, OptionLikeNamesTest,
    ::testing::Values(OptionLikeNames{"Reverse", {"-reverse"}}, OptionLikeNames{"ReverseTwoDashes", {"--reverse"}},
                      OptionLikeNames{"Title", {"-title", "x.tif"}},
                      OptionLikeNames{"WindowTitle", {"-qwindowtitle", "x.tif"}},
                      OptionLikeNames{"Style", {"-style", "x.tif"}}, OptionLikeNames{"StyleJoined", {"-style=x.tif"}},
                      OptionLikeNames{"StyleSheet", {"-stylesheet", "x.tif"}},
                      OptionLikeNames{"Session", {"-session", "x.tif"}},
                      OptionLikeNames{"Platform", {"-platform", "x.tif"}},
                      OptionLikeNames{"PlatformTheme", {"-platformtheme", "x.tif"}},
                      OptionLikeNames{"Plugin", {"-plugin", "x.tif"}},
                      OptionLikeNames{"Display", {"-display", "y.tif"}},
                      OptionLikeNames{"Geometry", {"-geometry", "x.tif"}},
                      OptionLikeNames{"WindowGeometry", {"-qwindowgeometry", "x.tif"}},
                      OptionLikeNames{"Icon", {"-icon", "x.tif"}}, OptionLikeNames{"Name", {"-name", "x.tif"}},
                      OptionLikeNames{"WidgetCount", {"-widgetcount"}}, OptionLikeNames{"NoGrab", {"-nograb"}},
                      OptionLikeNames{"Sync", {"-sync"}},
                      OptionLikeNames{"AmongFiles", {"a.tif", "-reverse", "b.tif", "-title", "c.tif"}}),
    [](const ::testing::TestParamInfo<OptionLikeNames>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    EmptyNames, OptionLikeNamesTest,
    ::testing::Values(OptionLikeNames{"BeforeAFile", {"", "x.tif"}, {"x.tif"}},
                      OptionLikeNames{"AmongFiles", {"a.tif", "", "", "b.tif", ""}, {"a.tif", "b.tif"}}),
    [](const ::testing::TestParamInfo<OptionLikeNames>& info) { return std::string(info.param.name); });

} // namespace
