#include "platform/core/TextOutputStream.h"

#include "platform/core/FileSizeLimit.h"
#include "platform/core/PlatformErrors.h"
#include "support/FolderFiles.h"
#include "support/TiffBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
  std::signal(SIGXFSZ, SIG_DFL); // as a program starts, whatever tests of this process did before
  platform::letWritesPastTheFileSizeLimitFail(); // as the application's start does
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

// Writes a report as the application would with SIGXFSZ as a program starts with it, and ends the child
// process: 0 when the writer left that disposition alone.
[[noreturn]] void writeAndTellTheSizeLimitSignal(const fs::path& target) {
  std::signal(SIGXFSZ, SIG_DFL);
  std::unique_ptr<TextOutputStream> stream = TextOutputStream::create(FileReference(target));
  stream->writeLine("report");
  stream->close();
  struct sigaction after {};
  ::sigaction(SIGXFSZ, nullptr, &after);
  std::exit(after.sa_handler == SIG_DFL ? 0 : 1);
}

TEST_F(TextOutputStreamTest, LeavesTheSizeLimitSignalToTheProgramsStart) {
  EXPECT_EXIT(writeAndTellTheSizeLimitSignal(folder() / "report.txt"), ::testing::ExitedWithCode(0), "");
}

struct CreationMaskCase {
  std::string name;
  mode_t mask;
  mode_t permissions; // of the new report
  friend void PrintTo(const CreationMaskCase& c, std::ostream* os) { *os << c.name; }
};

class ANewReportTest : public TextOutputStreamTest, public ::testing::WithParamInterface<CreationMaskCase> {
protected:
  void SetUp() override { m_savedMask = ::umask(GetParam().mask); }
  void TearDown() override { ::umask(m_savedMask); }

private:
  mode_t m_savedMask = 0;
};

TEST_P(ANewReportTest, GetsThePermissionsThatTheFileCreationMaskLetsThrough) {
  const fs::path target = folder() / "report.txt";
  writeReport(target, "new");
  struct stat made {};
  ASSERT_EQ(::stat(target.c_str(), &made), 0) << std::strerror(errno);
  EXPECT_EQ(made.st_mode & 07777, GetParam().permissions) << std::oct << (made.st_mode & 07777);
  EXPECT_EQ(fileBytes(target), "new\n");
}

INSTANTIATE_TEST_SUITE_P(Masks, ANewReportTest,
                         ::testing::Values(CreationMaskCase{"OthersMayNotWrite", 022, 0644},
                                           CreationMaskCase{"TheOwnerAlone", 077, 0600},
                                           CreationMaskCase{"TheGroupMayWrite", 002, 0664}),
                         [](const auto& info) { return info.param.name; });

// An id that no one here logs in as, the usual unprivileged one.
constexpr uid_t kUnprivilegedUser = 65534;
constexpr gid_t kUnprivilegedGroup = 65534;

struct OwnerCase {
  std::string name;
  uid_t owner;
  gid_t group;
  friend void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }
};

class AReplacedFileOfAnotherOwnerTest : public TextOutputStreamTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(AReplacedFileOfAnotherOwnerTest, KeepsItsOwnerAndGroup) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "only a privileged process may give a file to another user";
  const fs::path target = folder() / "report.txt";
  writeFile(target, "an earlier report\n");
  ASSERT_EQ(::chown(target.c_str(), GetParam().owner, GetParam().group), 0) << std::strerror(errno);
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0) << std::strerror(errno);
  writeReport(target, "new");
  struct stat after {};
  ASSERT_EQ(::stat(target.c_str(), &after), 0) << std::strerror(errno);
  EXPECT_EQ(after.st_uid, GetParam().owner);
  EXPECT_EQ(after.st_gid, GetParam().group);
  EXPECT_EQ(after.st_mode & 07777, 0640u) << std::oct << (after.st_mode & 07777);
  EXPECT_EQ(fileBytes(target), "new\n");
}

INSTANTIATE_TEST_SUITE_P(
    Owners, AReplacedFileOfAnotherOwnerTest,
    ::testing::Values(OwnerCase{"AnotherUsersAndGroups", kUnprivilegedUser, kUnprivilegedGroup},
                      OwnerCase{"AnotherUsersInTheWritersGroup", kUnprivilegedUser, 0},
                      OwnerCase{"TheWritersInAnotherGroup", 0, kUnprivilegedGroup}),
    [](const auto& info) { return info.param.name; });

TEST_F(TextOutputStreamTest, WhatIsNoRegularFileIsNotReplaced) {
  const struct {
    const char* name;
    void (*make)(const fs::path&);
  } kinds[] = {
      {"fifo", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno); }},
      {"folder", [](const fs::path& path) { fs::create_directory(path); }},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const fs::path target = folder() / kind.name;
    kind.make(target);
    const fs::file_type type = fs::symlink_status(target).type();
    const std::set<std::string> entriesBefore = folderEntries(folder());
    EXPECT_THROW(writeReport(target, "report"), platform::NotARegularFileException);
    EXPECT_EQ(fs::symlink_status(target).type(), type);
    EXPECT_EQ(folderEntries(folder()), entriesBefore);
  }
}

// Each name in the folder with what it holds: a file's bytes, a link's text or its kind.
std::map<std::string, std::string> folderContents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink())
      contents[name] = "link to " + fs::read_symlink(entry.path()).string();
    else if (entry.is_regular_file())
      contents[name] = "file of " + fileBytes(entry.path());
    else
      contents[name] = "kind " + std::to_string(static_cast<int>(entry.status().type()));
  }
  return contents;
}

// What comes to the report's name (report.txt in the folder) while the report is written.
struct ChangeCase {
  std::string name;
  void (*before)(const fs::path& folder);
  void (*meanwhile)(const fs::path& folder);
  friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class ADestinationChangedWhileWrittenTest : public TextOutputStreamTest,
                                            public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ADestinationChangedWhileWrittenTest, StaysAsItBecameAndTheReportFails) {
  GetParam().before(folder());
  std::unique_ptr<TextOutputStream> stream = TextOutputStream::create(FileReference(folder() / "report.txt"));
  stream->writeLine("report");
  GetParam().meanwhile(folder());
  std::map<std::string, std::string> expected = folderContents(folder());
  // Less the report's hidden temporary file, which is all that starts with a dot here.
  std::erase_if(expected, [](const auto& entry) { return entry.first.starts_with('.'); });
  EXPECT_THROW(stream->close(), platform::IOException);
  stream.reset();
  EXPECT_EQ(folderContents(folder()), expected) << "nothing is replaced and no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ADestinationChangedWhileWrittenTest,
    ::testing::Values(
        ChangeCase{"ANewNameTakenByAFifo", [](const fs::path&) {},
                   [](const fs::path& folder) { ASSERT_EQ(::mkfifo((folder / "report.txt").c_str(), 0600), 0); }},
        ChangeCase{"ANewNameTakenByAnotherFile", [](const fs::path&) {},
                   [](const fs::path& folder) { writeFile(folder / "report.txt", "another's report\n"); }},
        ChangeCase{"AReplacedFileSwappedForAnother",
                   [](const fs::path& folder) { writeFile(folder / "report.txt", "an earlier report\n"); },
                   [](const fs::path& folder) {
                     writeFile(folder / "other.txt", "another's report\n");
                     fs::rename(folder / "other.txt", folder / "report.txt");
                   }},
        ChangeCase{"ALinkTurnedElsewhere",
                   [](const fs::path& folder) {
                     writeFile(folder / "a.txt", "an earlier report\n");
                     fs::create_symlink("a.txt", folder / "report.txt");
                   },
                   [](const fs::path& folder) {
                     writeFile(folder / "b.txt", "another's report\n");
                     fs::remove(folder / "report.txt");
                     fs::create_symlink("b.txt", folder / "report.txt");
                   }}),
    [](const auto& info) { return info.param.name; });

// How a child process that saves a report ends.
enum ChildExit : int { kSaved = 0, kSaveFailed = 1, kCannotDropPrivileges = 2 };

// Saves a report of one line to the target in a child process, which first becomes the writer
// (when becomeWriter gives false, it ends as kCannotDropPrivileges); gives back the child's status.
int saveInChild(const fs::path& target, const std::string& line, const std::function<bool()>& becomeWriter) {
  const pid_t child = ::fork();
  if (child < 0)
    return -1;
  if (child == 0) {
    if (!becomeWriter())
      ::_exit(kCannotDropPrivileges);
    try {
      std::unique_ptr<TextOutputStream> stream = TextOutputStream::create(FileReference(target));
      stream->writeLine(line);
      stream->close();
    } catch (const platform::IOException& error) {
      std::fprintf(stderr, "IOException: %s\n", error.what());
      ::_exit(kSaveFailed);
    }
    ::_exit(kSaved);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child ? status : -1;
}

// A folder that its user may write and search but not read cannot be opened to make the new name
// last through a power cut; the report goes there all the same. A privileged process passes every
// permission check, so the save is made in a child that has dropped to an unprivileged user.
TEST(WriteOnlyFolderTest, TakesTheReportAndKeepsNoTemporaryFile) {
  std::string name = (fs::temp_directory_path() / "brantwell-write-only-XXXXXX").string();
  ASSERT_NE(::mkdtemp(name.data()), nullptr) << std::strerror(errno);
  const fs::path folder(name);
  const bool dropping = ::geteuid() == 0;
  if (dropping) {
    ASSERT_EQ(::chown(folder.c_str(), kUnprivilegedUser, kUnprivilegedGroup), 0) << std::strerror(errno);
  }
  ASSERT_EQ(::chmod(folder.c_str(), 0300), 0) << std::strerror(errno);
  const fs::path target = folder / "report.txt";

  const int status = saveInChild(target, "report", [&] {
    return !dropping || (::setgroups(0, nullptr) == 0 && ::setgid(kUnprivilegedGroup) == 0 &&
                         ::setuid(kUnprivilegedUser) == 0 && ::geteuid() == kUnprivilegedUser);
  });
  ASSERT_NE(status, -1) << std::strerror(errno);
  ASSERT_EQ(::chmod(folder.c_str(), 0700), 0) << std::strerror(errno);
  const std::set<std::string> entries = folderEntries(folder);
  const std::string written = fileBytes(target);
  fs::remove_all(folder);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended with status " << status;
  if (WEXITSTATUS(status) == kCannotDropPrivileges)
    GTEST_SKIP() << "this process cannot become an unprivileged user";
  EXPECT_EQ(WEXITSTATUS(status), kSaved) << "the save failed (its message is above)";
  EXPECT_EQ(entries, std::set<std::string>{"report.txt"});
  EXPECT_EQ(written, "report\n");
}

// A group of the writer's other than its own: the replaced file's group.
constexpr gid_t kSharedGroup = 65533;

struct GroupCase {
  std::string name;
  bool writersOwnFile; // otherwise another user's file, whose owner the writer may not keep
  friend void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }
};

class AReplacedFileInAGroupOfTheWritersTest : public ::testing::TestWithParam<GroupCase> {};

// An unprivileged writer may give a file any group of its own but no other owner: the replaced
// file's group stays even where its owner cannot. A privileged process may do both, so the save is
// made in a child that has dropped to an unprivileged user who belongs to the file's group.
TEST_P(AReplacedFileInAGroupOfTheWritersTest, KeepsThatGroup) {
  const bool dropping = ::geteuid() == 0;
  uid_t writer = ::geteuid();
  gid_t ownGroup = ::getegid();
  gid_t sharedGroup = kSharedGroup;
  if (!dropping) {
    if (!GetParam().writersOwnFile)
      GTEST_SKIP() << "only a privileged process may make a file that belongs to another user";
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    const auto other = std::find_if(groups.begin(), groups.end(), [&](gid_t group) { return group != ownGroup; });
    if (other == groups.end())
      GTEST_SKIP() << "the user belongs to no group besides its own";
    sharedGroup = *other;
  } else {
    writer = kUnprivilegedUser;
    ownGroup = kUnprivilegedGroup;
  }
  std::string name = (fs::temp_directory_path() / "brantwell-group-XXXXXX").string();
  ASSERT_NE(::mkdtemp(name.data()), nullptr) << std::strerror(errno);
  const fs::path folder(name);
  if (dropping) {
    ASSERT_EQ(::chown(folder.c_str(), writer, ownGroup), 0) << std::strerror(errno);
  }
  const fs::path target = folder / "report.txt";
  writeFile(target, "an earlier report\n");
  const uid_t owner = GetParam().writersOwnFile ? writer : 0;
  ASSERT_EQ(::chown(target.c_str(), owner, sharedGroup), 0) << std::strerror(errno);
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0) << std::strerror(errno);

  const int status = saveInChild(target, "new", [&] {
    return !dropping || (::setgroups(1, &sharedGroup) == 0 && ::setgid(ownGroup) == 0 && ::setuid(writer) == 0 &&
                         ::geteuid() == writer);
  });
  ASSERT_NE(status, -1) << std::strerror(errno);
  struct stat after {};
  const int statResult = ::stat(target.c_str(), &after);
  const std::string written = fileBytes(target);
  fs::remove_all(folder);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended with status " << status;
  if (WEXITSTATUS(status) == kCannotDropPrivileges)
    GTEST_SKIP() << "this process cannot become an unprivileged user";
  ASSERT_EQ(WEXITSTATUS(status), kSaved) << "the save failed (its message is above)";
  ASSERT_EQ(statResult, 0);
  EXPECT_EQ(after.st_uid, writer);
  EXPECT_EQ(after.st_gid, sharedGroup);
  EXPECT_EQ(after.st_mode & 07777, 0640u) << std::oct << (after.st_mode & 07777);
  EXPECT_EQ(written, "new\n");
}

INSTANTIATE_TEST_SUITE_P(Owners, AReplacedFileInAGroupOfTheWritersTest,
                         ::testing::Values(GroupCase{"TheWritersOwnFile", true},
                                           GroupCase{"AnotherUsersFile", false}),
                         [](const auto& info) { return info.param.name; });

} // namespace
