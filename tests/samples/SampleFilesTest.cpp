// Real files from the shared sample collection: every one lists to an end, and the main chain of
// each classic TIFF agrees with what tiffdump reads from it.
#include "platform/core/PlatformErrors.h"
#include "support/HeadlessWindow.h"
#include "support/Listing.h"
#include "tag_listing/ListingMessages.h"
#include "tag_listing/TiffListing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::HeadlessWindow;

// Tests run from the project root; CI puts a copy of shared/ beside the clone.
const fs::path kSampleRoot = "../shared/samples";

struct Sample {
  std::string path; // relative to kSampleRoot
  std::string magic;
  std::string exercises;
  // Damaged or not classic TIFF: an error of the platform may end the listing.
  bool mayFail() const { return has("MALFORMED") || has("BIGTIFF"); }
  // A file as its maker wrote it, whole: its listing must run to the end.
  bool mustComplete() const { return !mayFail() && !has("TRUNCATED"); }
  bool has(const std::string& word) const { return exercises.find(word) != std::string::npos; }
};

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');)
    fields.push_back(field);
  return fields;
}

std::vector<Sample> readManifest() {
  std::ifstream in(kSampleRoot / "MANIFEST.tsv");
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = splitTabs(line);
  auto column = [&](const std::string& name) {
    const auto it = std::find(header.begin(), header.end(), name);
    if (it == header.end())
      throw std::runtime_error("MANIFEST.tsv has no column " + name);
    return static_cast<std::size_t>(it - header.begin());
  };
  const std::size_t pathColumn = column("path"), magicColumn = column("magic"), exercisesColumn = column("exercises");
  std::vector<Sample> samples;
  while (std::getline(in, line)) {
    const std::vector<std::string> fields = splitTabs(line);
    if (fields.size() <= std::max({pathColumn, magicColumn, exercisesColumn}))
      continue;
    samples.push_back({fields[pathColumn], fields[magicColumn], fields[exercisesColumn]});
  }
  return samples;
}

struct Listed {
  std::unique_ptr<HeadlessWindow> window;
  std::optional<std::string> platformError;
};

Listed listSample(const Sample& sample) {
  Listed listed{std::make_unique<HeadlessWindow>(), std::nullopt};
  listed.window->wlistfile = platform::FileReference(kSampleRoot / sample.path);
  try {
    listed.window->ListTIFF();
  } catch (const platform::PlatformError& error) {
    listed.platformError = error.what();
  }
  return listed;
}

// One directory of the main chain, as far as it was read.
struct EntryKey {
  std::uint64_t tag, type, count;
  bool operator==(const EntryKey&) const = default;
};
struct Directory {
  std::uint64_t offset = 0;
  std::uint64_t declaredEntries = 0;
  std::vector<EntryKey> entries;
};

std::ostream& operator<<(std::ostream& out, const EntryKey& e) {
  return out << "tag " << e.tag << " type " << e.type << " count " << e.count;
}

// The main chain in the listing's rows; Exif and GPS walks in between are passed over.
std::vector<Directory> mainChainOfListing(const platform::ListModel& list) {
  using namespace testing_support;
  std::vector<Directory> chain;
  bool atDirectoryHead = false; // the next "Number of tags" row opens a main-chain directory
  bool inSubDirectory = false;
  for (std::int64_t row = 0; row < list.rowCount(); ++row) {
    const std::string name = list.cell(row, kIdentificationColumn);
    if (inSubDirectory) {
      inSubDirectory = name != "End Exif IFD" && name != "End GPS IFD";
    } else if (name == "First IFD offset" || name == "Next IFD offset") {
      atDirectoryHead = true;
    } else if (name == "Number of tags" && atDirectoryHead) {
      atDirectoryHead = false;
      if (list.cell(row, kValueColumn).empty())
        break; // the count itself could not be read
      chain.push_back({std::stoull(std::string(list.cell(row, kAddressColumn)), nullptr, 16),
                       std::stoull(std::string(list.cell(row, kValueColumn))), {}});
    } else if (name == "Number of tags") {
      inSubDirectory = true;
    } else if (!chain.empty() && !atDirectoryHead) {
      if (list.cell(row, kTagColumn).empty())
        break; // the entry that stopped the listing
      chain.back().entries.push_back({std::stoull(std::string(list.cell(row, kTagColumn))),
                                      std::stoull(std::string(list.cell(row, kTypeColumn))),
                                      std::stoull(std::string(list.cell(row, kCountColumn)))});
    }
  }
  return chain;
}

std::string readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool tiffdumpAvailable() { return std::system("command -v tiffdump > /dev/null 2>&1") == 0; }

// A whole number as tiffdump prints it, decimal or "0x" hexadecimal; nothing when it is none.
std::optional<std::uint64_t> number(std::string_view text) {
  const bool hex = text.starts_with("0x");
  if (hex)
    text.remove_prefix(2);
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, hex ? 16 : 10);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

// The number in the last "(...)" of the text, and the text before it, without the space.
std::optional<std::uint64_t> takeLastParenthesis(std::string_view& text) {
  const std::size_t open = text.rfind(" (");
  if (open == std::string_view::npos || !text.ends_with(')'))
    return std::nullopt;
  const auto value = number(text.substr(open + 2, text.size() - open - 3));
  text = text.substr(0, open);
  return value;
}

// The fields of an entry line before its values: "Name (tag) TYPE (code) count", where an unknown
// tag or type shows as "number (0xhex)". Read from the right, since a name may hold spaces.
std::optional<EntryKey> parseEntryFields(std::string_view fields) {
  const std::size_t countStart = fields.rfind(' ');
  if (countStart == std::string_view::npos)
    return std::nullopt;
  const auto count = number(fields.substr(countStart + 1));
  fields = fields.substr(0, countStart);
  const auto type = takeLastParenthesis(fields);
  const std::size_t typeName = fields.rfind(' ');
  if (typeName == std::string_view::npos)
    return std::nullopt;
  fields = fields.substr(0, typeName);
  const auto tag = takeLastParenthesis(fields);
  if (!count || !type || !tag || fields.empty())
    return std::nullopt;
  return EntryKey{*tag, *type, *count};
}

// The main chain as tiffdump prints it: "Directory N: offset X (0x..) next Y (0x..)" heads, each
// followed by one line per entry. A directory it could not read whole is reported on stderr,
// "Could only read N of M entries in directory at offset X", with its full count.
std::vector<Directory> mainChainOfTiffdump(const fs::path& file) {
  const fs::path out = fs::temp_directory_path() / ("brantwell-tiffdump-" + std::to_string(::getpid()) + ".out");
  const fs::path err = fs::temp_directory_path() / ("brantwell-tiffdump-" + std::to_string(::getpid()) + ".err");
  const std::string command = "tiffdump '" + file.string() + "' > '" + out.string() + "' 2> '" + err.string() + "'";
  (void)std::system(command.c_str()); // damaged files end with status 1 after what it could read
  std::stringstream stdoutText(readWhole(out)), stderrText(readWhole(err));
  fs::remove(out);
  fs::remove(err);

  std::vector<Directory> chain;
  for (std::string line; std::getline(stdoutText, line);) {
    unsigned long long offset = 0;
    if (std::sscanf(line.c_str(), "Directory %*u: offset %llu ", &offset) == 1) {
      chain.push_back({offset, 0, {}});
      continue;
    }
    if (chain.empty() || line.empty())
      continue;
    const std::optional<EntryKey> entry = parseEntryFields(std::string_view(line).substr(0, line.find('<')));
    if (!entry) {
      ADD_FAILURE() << "unread tiffdump line: " << line;
      continue;
    }
    chain.back().entries.push_back(*entry);
  }
  std::map<std::uint64_t, std::uint64_t> declared;
  for (std::string line; std::getline(stderrText, line);) {
    const std::size_t at = line.find("Could only read ");
    unsigned long long count = 0, offset = 0;
    if (at != std::string::npos &&
        std::sscanf(line.c_str() + at, "Could only read %*u of %llu entries in directory at offset %llu", &count,
                    &offset) == 2)
      declared[offset] = count;
  }
  for (Directory& d : chain)
    d.declaredEntries = declared.contains(d.offset) ? declared[d.offset] : d.entries.size();
  return chain;
}

class SampleFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!fs::exists(kSampleRoot / "MANIFEST.tsv"))
      GTEST_SKIP() << "no sample collection at " << kSampleRoot;
    samples = readManifest();
    ASSERT_FALSE(samples.empty());
  }
  std::vector<Sample> samples;
};

TEST_F(SampleFilesTest, EveryFileListsToAnEnd) {
  const std::vector<std::string> stopMessages = {std::string(tag_listing::kReadFailedMessage),
                                                 std::string(tag_listing::kTooManyBadTagsMessage),
                                                 tag_listing::tooManyRowsMessage(tag_listing::ListingLimits{})};
  for (const Sample& sample : samples) {
    SCOPED_TRACE(sample.path);
    const Listed listed = listSample(sample);
    const HeadlessWindow& w = *listed.window;
    EXPECT_EQ(w.title, fs::path(sample.path).filename().string());
    ASSERT_GE(w.list.rowCount(), 1);
    ASSERT_LE(w.messages.size(), 1u);
    if (!w.fileKindNote().empty()) {
      // A file whose header is no classic TIFF header (a BigTIFF) is told as what it is, however its
      // rows end, and nothing else is said of it.
      EXPECT_EQ(w.messages, std::vector<std::string>{tag_listing::listingStoppedHeadline(
                                                         (kSampleRoot / sample.path).string(), w.list.rowCount()) +
                                                     " " + w.fileKindNote()});
      EXPECT_FALSE(listed.platformError.has_value()) << *listed.platformError;
    } else if (!w.messages.empty()) {
      EXPECT_NE(std::find(stopMessages.begin(), stopMessages.end(), w.messages.front()), stopMessages.end())
          << w.messages.front();
      EXPECT_FALSE(listed.platformError.has_value()) << *listed.platformError;
    }
    if (listed.platformError) {
      EXPECT_TRUE(sample.mayFail()) << *listed.platformError;
    } else {
      EXPECT_TRUE(w.ReadFile && w.ReadFile->isClosed()) << "a listing that ends closes its stream";
    }
    if (sample.mustComplete()) {
      EXPECT_TRUE(w.messages.empty()) << w.messages.front();
      EXPECT_EQ(w.list.cell(w.list.lastIndex(), testing_support::kIdentificationColumn), "Next IFD offset");
    }
  }
}

TEST_F(SampleFilesTest, MainChainMatchesTiffdump) {
  if (!tiffdumpAvailable())
    GTEST_SKIP() << "tiffdump is not on PATH";
  int compared = 0;
  for (const Sample& sample : samples) {
    // The listing reads every file as classic TIFF, so a BigTIFF's directories are elsewhere.
    if (sample.magic != "42")
      continue;
    SCOPED_TRACE(sample.path);
    const Listed listed = listSample(sample);
    const bool ranToEnd = !listed.platformError && listed.window->messages.empty();
    const std::vector<Directory> ours = mainChainOfListing(listed.window->list);
    const std::vector<Directory> theirs = mainChainOfTiffdump(kSampleRoot / sample.path);
    ASSERT_FALSE(theirs.empty());
    if (ranToEnd) {
      EXPECT_EQ(ours.size(), theirs.size());
    }
    ASSERT_LE(ours.size(), theirs.size());
    for (std::size_t d = 0; d < ours.size(); ++d) {
      SCOPED_TRACE("directory " + std::to_string(d));
      EXPECT_EQ(ours[d].offset, theirs[d].offset);
      EXPECT_EQ(ours[d].declaredEntries, theirs[d].declaredEntries);
      // Only the directory where a stopped listing stopped may hold fewer entries.
      if (ranToEnd || d + 1 < ours.size()) {
        EXPECT_EQ(ours[d].entries.size(), theirs[d].entries.size());
      }
      const std::size_t common = std::min(ours[d].entries.size(), theirs[d].entries.size());
      EXPECT_EQ(ours[d].entries.size(), common) << "the listing has entries that tiffdump does not";
      for (std::size_t e = 0; e < common; ++e)
        EXPECT_EQ(ours[d].entries[e], theirs[d].entries[e]) << "entry " << e;
    }
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

} // namespace
