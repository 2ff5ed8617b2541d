#include "platform/core/TextOutputStream.h"

#include "platform/core/PlatformErrors.h"
#include "support/FolderFiles.h"
#include "support/TiffBuilder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using platform::FileReference;
using platform::TextOutputStream;
using testing_support::fileBytes;
using testing_support::folderEntries;
using testing_support::writeFile;

class TextOutputStreamTest : public ::testing::Test {
protected:
  fs::path folder() const { return placeholder.path().parent_path(); }

  static void writeReport(const fs::path& target, const std::string& line) {
    std::unique_ptr<TextOutputStream> stream = TextOutputStream::create(FileReference(target));
    stream->writeLine(line);
    stream->close();
  }

  testing_support::TempFile placeholder{std::vector<std::uint8_t>{}, "placeholder"};
};

// The file-size limit that `ulimit -f 100` sets.
constexpr rlim_t kSizeLimitBytes = 100 * 1024;

// Writes lines of 1,000 bytes under the limit, in a child process, and ends it: 0 when the writer
// raised an I/O error, which it prints; 1 when the whole report was written.
[[noreturn]] void writeUnderTheSizeLimit(const fs::path& target, int lines) {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = kSizeLimitBytes;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, SIG_DFL); // as a program starts, whatever writers of this process did before
  try {
    std::unique_ptr<TextOutputStream> stream = TextOutputStream::create(FileReference(target));
    const std::string line(1000, 'x');
    for (int i = 0; i < lines; ++i)
      stream->writeLine(line);
    stream->close();
  } catch (const platform::IOException& error) {
    std::fprintf(stderr, "IOException: %s\n", error.what());
    std::exit(0);
  }
  std::fprintf(stderr, "the whole report was written\n");
  std::exit(1);
}

struct SizeLimitCase {
  std::string name;
  int lines;
  const char* earlierReport; // nullptr: the report is new
  friend void PrintTo(const SizeLimitCase& c, std::ostream* os) { *os << c.name; }
};

class WritingPastTheSizeLimitTest : public TextOutputStreamTest, public ::testing::WithParamInterface<SizeLimitCase> {};

TEST_P(WritingPastTheSizeLimitTest, FailsLikeAFullDiskAndLeavesTheFolderAsItWas) {
  const fs::path target = folder() / "report.txt";
  if (GetParam().earlierReport)
    writeFile(target, GetParam().earlierReport);
  const std::set<std::string> entriesBefore = folderEntries(folder());
  // Killed by SIGXFSZ, the child would not exit at all.
  EXPECT_EXIT(writeUnderTheSizeLimit(target, GetParam().lines), ::testing::ExitedWithCode(0),
              std::string("IOException: Cannot write to .*: ") + std::strerror(EFBIG));
  EXPECT_EQ(folderEntries(folder()), entriesBefore) << "no partial or temporary file is left";
  if (GetParam().earlierReport) {
    EXPECT_EQ(fileBytes(target), GetParam().earlierReport);
  }
}

// Lines go to the system in blocks of a MiB: a report under that size fails only when it is closed.
INSTANTIATE_TEST_SUITE_P(Reports, WritingPastTheSizeLimitTest,
                         ::testing::Values(SizeLimitCase{"ANewReportFailingWhenClosed", 200, nullptr},
                                           SizeLimitCase{"AReplacedReportFailingWhileWritten", 3000,
                                                         "an earlier report\n"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TextOutputStreamTest, AReplacedFileLeavesItsPermissionsButNotItsSetIdBits) {
  const fs::path target = folder() / "report.txt";
  writeFile(target, "an earlier report\n");
  ASSERT_EQ(::chmod(target.c_str(), S_ISUID | S_ISGID | S_ISVTX | 0754), 0) << std::strerror(errno);
  struct stat before {};
  ASSERT_EQ(::stat(target.c_str(), &before), 0);
  ASSERT_TRUE(before.st_mode & S_ISUID) << "the test needs a set-user-ID file to replace";
  writeReport(target, "new");
  struct stat after {};
  ASSERT_EQ(::stat(target.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0754u) << std::oct << (after.st_mode & 07777);
  EXPECT_EQ(fileBytes(target), "new\n");
}

// Symbolic links made in the folder; the report is saved under `saved`, and its lines are expected in
// `written` (nothing: the save fails and leaves the folder as it was).
struct LinkCase {
  std::string name;
  std::function<void(const fs::path& folder)> make;
  std::string saved;
  std::string written;
  friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

class SavingThroughALinkTest : public TextOutputStreamTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(SavingThroughALinkTest, TheLinksStayAndTheReportGoesWhereTheyLead) {
  fs::create_directory(folder() / "reports");
  GetParam().make(folder());
  const fs::path saved = folder() / GetParam().saved;
  const fs::path linkText = fs::read_symlink(saved);
  const std::set<std::string> entriesBefore = folderEntries(folder());
  if (GetParam().written.empty()) {
    EXPECT_THROW(writeReport(saved, "report"), platform::IOException);
    EXPECT_EQ(folderEntries(folder()), entriesBefore);
    EXPECT_EQ(folderEntries(folder() / "reports"), std::set<std::string>{});
  } else {
    writeReport(saved, "report");
    EXPECT_EQ(fileBytes(folder() / GetParam().written), "report\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder() / GetParam().written)));
  }
  EXPECT_TRUE(fs::is_symlink(saved));
  EXPECT_EQ(fs::read_symlink(saved), linkText);
}

INSTANTIATE_TEST_SUITE_P(
    Links, SavingThroughALinkTest,
    ::testing::Values(
        LinkCase{"ToAnExistingFile",
                 [](const fs::path& folder) {
                   writeFile(folder / "reports" / "old.txt", "an earlier report\n");
                   fs::create_symlink("reports/old.txt", folder / "link.txt");
                 },
                 "link.txt", "reports/old.txt"},
        LinkCase{"RelativeToAFileNotYetThere",
                 [](const fs::path& folder) { fs::create_symlink("reports/new.txt", folder / "link.txt"); },
                 "link.txt", "reports/new.txt"},
        LinkCase{"AbsoluteToAFileNotYetThere",
                 [](const fs::path& folder) {
                   fs::create_symlink(folder / "reports" / "new.txt", folder / "link.txt");
                 },
                 "link.txt", "reports/new.txt"},
        LinkCase{"ThroughAChainOfLinksToAFileNotYetThere",
                 [](const fs::path& folder) {
                   fs::create_symlink("../chain.txt", folder / "reports" / "first.txt");
                   fs::create_symlink("reports/new.txt", folder / "chain.txt");
                   fs::create_symlink("reports/first.txt", folder / "link.txt");
                 },
                 "link.txt", "reports/new.txt"},
        LinkCase{"IntoAFolderThatIsNotThere",
                 [](const fs::path& folder) { fs::create_symlink("gone/new.txt", folder / "link.txt"); },
                 "link.txt", ""},
        LinkCase{"ThatLoops", [](const fs::path& folder) { fs::create_symlink("link.txt", folder / "link.txt"); },
                 "link.txt", ""}),
    [](const auto& info) { return info.param.name; });

} // namespace
