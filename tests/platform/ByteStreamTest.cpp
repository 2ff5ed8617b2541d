/*
 * Tests ByteStream reading of a file opened read-only from a TempFile. The reads cover every
 * integer width in either byte order, and a read that runs past the end throws and leaves the
 * position where it was. The tests also check that open failures are told apart by cause and that
 * a file cut short while it is read is reported with the byte where it ended. Reads must cross the
 * 64 KiB block boundaries and hop between many regions correctly, and bytesRead must count every
 * byte delivered.
 */
#include "platform/core/ByteStream.h"
#include "platform/core/PlatformErrors.h"
#include "support/TiffBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using platform::ByteStream;
using platform::DamagedFileException;
using platform::FileReference;
using platform::IOException;
using testing_support::TempFile;
namespace fs = std::filesystem;

namespace {

// Eight bytes with the high bit set in some of them, so the signed reads at offset 4 come out
// negative.
const std::vector<std::uint8_t> kBytes{0x01, 0x02, 0x03, 0x04, 0xFF, 0xFE, 0x80, 0x00};

// Expected results for a 16-bit and a 32-bit read at offset 0 and at offset 4, in one byte order.
struct OrderCase {
  bool little;
  std::uint16_t u16;
  std::uint32_t u32;
  std::int16_t i16At4;
  std::int32_t i32At4;
};

class ByteStreamOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ByteStreamOrderTest, ReadsEveryWidthInTheChosenOrder) {
  const OrderCase& c = GetParam();
  TempFile file(kBytes);
  auto stream = ByteStream::openReadOnly(FileReference(file.path()));
  stream->setLittleEndian(c.little);
  EXPECT_EQ(stream->length(), kBytes.size());
  EXPECT_EQ(stream->readUInt16(), c.u16);
  stream->setPosition(0);
  EXPECT_EQ(stream->readUInt32(), c.u32);
  // A read moves the position on by its width.
  EXPECT_EQ(stream->position(), 4u);
  EXPECT_EQ(stream->readInt16(), c.i16At4);
  stream->setPosition(4);
  EXPECT_EQ(stream->readInt32(), c.i32At4);
  stream->setPosition(4);
  // Single-byte reads ignore the byte order: 0xFF, then 0xFE read as signed is -2.
  EXPECT_EQ(stream->readUInt8(), 0xFF);
  EXPECT_EQ(stream->readInt8(), -2);
}

// Little-endian: 01 02 gives 0x0201, and FF FE at offset 4 gives 0xFEFF, which is -257 as an
// int16, while FF FE 80 00 gives 0x0080FEFF. Big-endian gives 0x0102, 0xFFFE (which is -2) and
// 0xFFFE8000.
INSTANTIATE_TEST_SUITE_P(BothOrders, ByteStreamOrderTest,
                         ::testing::Values(OrderCase{true, 0x0201, 0x04030201, -257, 0x0080FEFF},
                                           OrderCase{false, 0x0102, 0x01020304, -2, static_cast<std::int32_t>(0xFFFE8000)}),
                         [](const auto& info) { return info.param.little ? "Little" : "Big"; });

// At 6 only 2 of the 8 bytes remain, so the 4-byte read fails and the position stays at 6. Bytes
// 80 00 read as 0x8000 without setLittleEndian, so the default order is big-endian. The next read
// starts at 8 and has nothing left.
TEST(ByteStreamTest, ReadThatRunsPastTheEndRaisesAndDoesNotMove) {
  TempFile file(kBytes);
  auto stream = ByteStream::openReadOnly(FileReference(file.path()));
  stream->setPosition(6);
  EXPECT_THROW(stream->readUInt32(), DamagedFileException);
  EXPECT_EQ(stream->position(), 6u);
  EXPECT_EQ(stream->readUInt16(), 0x8000); // the two bytes that are there still read
  EXPECT_THROW(stream->readUInt8(), DamagedFileException);
}

// setPosition accepts any value; remaining() is 0 rather than wrapping, and only the read fails.
TEST(ByteStreamTest, PositionPastTheEndIsAllowedUntilTheNextRead) {
  TempFile file(kBytes);
  auto stream = ByteStream::openReadOnly(FileReference(file.path()));
  stream->setPosition(UINT64_MAX - 1); // position + width would overflow 64 bits
  EXPECT_EQ(stream->position(), UINT64_MAX - 1);
  EXPECT_EQ(stream->remaining(), 0u);
  EXPECT_THROW(stream->readUInt32(), DamagedFileException);
  stream->setPosition(1000);
  EXPECT_THROW(stream->readUInt8(), DamagedFileException);
}

// Opening a missing file raises MissingFileException. After close, even a read at a valid position
// raises IOException.
TEST(ByteStreamTest, MissingFileIsANilObjectAndClosedStreamRaises) {
  EXPECT_THROW(ByteStream::openReadOnly(FileReference("/nonexistent/brantwell/none.tif")),
               platform::MissingFileException);
  TempFile file(kBytes);
  auto stream = ByteStream::openReadOnly(FileReference(file.path()));
  stream->close();
  EXPECT_TRUE(stream->isClosed());
  stream->setPosition(0);
  EXPECT_THROW(stream->readUInt8(), IOException);
}

// A path below a regular file also counts as missing. The symlink loop must carry the system's
// ELOOP text. The folder and the FIFO are refused as not regular files; a plain open of a FIFO for
// reading would block until a writer came.
TEST(ByteStreamTest, OpeningNamesTheRealCause) {
  // Only a path that leads nowhere "does not exist"; every other failure says what the system said.
  TempFile file(kBytes);
  const fs::path folder = file.path().parent_path();
  fs::create_symlink(folder / "loop-b", folder / "loop-a");
  fs::create_symlink(folder / "loop-a", folder / "loop-b");
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  struct Case {
    const char* what;
    fs::path path;
    bool missing;
    std::string reason;
  };
  const Case cases[] = {
      {"missing", folder / "none.tif", true, "does not exist"},
      {"below a file", file.path() / "none.tif", true, "does not exist"},
      {"symbolic-link loop", folder / "loop-a", false, std::strerror(ELOOP)},
      {"folder", folder, false, "not a regular file"},
      {"FIFO, without waiting for a writer", folder / "fifo", false, "not a regular file"},
  };
  for (const Case& c : cases) {
    try {
      ByteStream::openReadOnly(FileReference(c.path));
      // Reached only if opening succeeded, which every case here must prevent.
      ADD_FAILURE() << c.what << " opened";
    } catch (const platform::MissingFileException& error) {
      EXPECT_TRUE(c.missing) << c.what << ": " << error.what();
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.what << ": " << error.what();
    } catch (const IOException& error) {
      EXPECT_FALSE(c.missing) << c.what << ": " << error.what();
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.what << ": " << error.what();
    }
  }
}

// With read but no search permission on the folder, the file inside cannot be opened, and the
// failure has to be an IOException that names EACCES, not a missing file. The exit codes tell the
// failures apart: 3 means the rights could not be dropped, 1 the wrong message, 2 another
// PlatformError, and 4 that the open succeeded.
TEST(ByteStreamTest, AFolderThatMayNotBeSearchedIsNoMissingFile) {
  TempFile file(kBytes);
  const fs::path folder = file.path().parent_path();
  fs::permissions(folder, fs::perms::owner_read);
  // In a child process, which gives up the superuser's rights first: folder permissions bind
  // everybody else. It exits with 0 only for the I/O error that names the denied permission.
  EXPECT_EXIT(
      {
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 && ::setresuid(kNobody, kNobody, kNobody) != 0)
          std::_Exit(3);
        try {
          ByteStream::openReadOnly(FileReference(file.path()));
        } catch (const IOException& error) {
          std::_Exit(std::string(error.what()).find(std::strerror(EACCES)) != std::string::npos ? 0 : 1);
        } catch (const platform::PlatformError&) {
          std::_Exit(2);
        }
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(0), "");
  // Gives the folder back its write and search rights, which removing the file inside needs.
  fs::permissions(folder, fs::perms::owner_all);
}

// The first read loads the start of a 200 KiB file, and then the file is cut to 1000 bytes. The
// read at 150 KiB (153600) must say where it met the end and give the original 204800-byte length.
// It must not add the system's text for "no error", because a short read sets no error code.
TEST(ByteStreamTest, AFileThatShrinksWhileItIsReadSaysSo) {
  std::vector<std::uint8_t> bytes(200 * 1024, 0x11);
  TempFile file(bytes);
  auto stream = ByteStream::openReadOnly(FileReference(file.path()));
  EXPECT_EQ(stream->readUInt32(), 0x11111111u);
  fs::resize_file(file.path(), 1000);
  stream->setPosition(150 * 1024);
  try {
    stream->readUInt32();
    ADD_FAILURE() << "read bytes that are gone";
  } catch (const platform::ShortenedFileException& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("at byte 153600: it is shorter than the 204800 bytes"), std::string::npos) << message;
    EXPECT_EQ(message.find("Success"), std::string::npos) << message;
  }
}

// Both cases read into 300 KiB (307200 bytes) that has been cut. A 4-byte read at 153600 goes
// through the block starting at 131072, which now ends at 163840. A 100 KiB read from 102400 goes
// straight to the file and ends at 122880.
TEST(ByteStreamTest, AFileThatShrinksPartWayThroughAReadNamesTheByteWhereItEnded) {
  // The system hands over the bytes before the new end, then nothing: the message names that end,
  // not the start of the read that met it.
  const struct {
    const char* what;
    std::uint64_t readAt;
    std::size_t readSize; // up to a block through the block buffer, larger ones straight from the file
    std::uint64_t shrunkTo;
  } cases[] = {
      {"a block", 150 * 1024, 4, 160 * 1024},
      {"a read larger than a block", 100 * 1024, 100 * 1024, 120 * 1024},
  };
  for (const auto& c : cases) {
    TempFile file(std::vector<std::uint8_t>(300 * 1024, 0x22));
    auto stream = ByteStream::openReadOnly(FileReference(file.path()));
    fs::resize_file(file.path(), c.shrunkTo);
    stream->setPosition(c.readAt);
    std::vector<std::uint8_t> out(c.readSize);
    try {
      stream->readBytes(out);
      ADD_FAILURE() << c.what << ": read bytes that are gone";
    } catch (const platform::ShortenedFileException& error) {
      EXPECT_NE(std::string(error.what()).find("at byte " + std::to_string(c.shrunkTo) +
                                               ": it is shorter than the 307200 bytes"),
                std::string::npos)
          << c.what << ": " << error.what();
    }
  }
}

TEST(ByteStreamTest, ACountThatTheRestOfTheFileCannotHoldIsADamagedFile) {
  TempFile file(kBytes);
  auto stream = ByteStream::openReadOnly(FileReference(file.path()));
  stream->setPosition(2);
  // From position 2 of 8 bytes, exactly 6 remain. A count of 7 is one too many, and 0xFFFFFFFF * 8
  // checks that a huge count is refused rather than overflowing.
  stream->requireRemaining(6); // fits exactly
  for (std::uint64_t bytes : {std::uint64_t{7}, std::uint64_t{0xFFFFFFFF} * 8}) {
    try {
      stream->requireRemaining(bytes);
      ADD_FAILURE() << bytes << " bytes fit";
    } catch (const DamagedFileException& error) {
      EXPECT_STREQ(error.what(), "The entry's values run past the end of the file");
    }
  }
  // A failed check does not move the position.
  EXPECT_EQ(stream->position(), 2u);
}

// 65534 and 65535 straddle the boundary at 65536, and 131070 straddles the one at 131072. Offset
// 10 jumps back to the first block, and 307196 holds the last four bytes of the file.
TEST(ByteStreamTest, ReadsAcrossBufferBlocksOfALargeFile) {
  // Values straddling the 64 KiB block boundary and a jump back must read the bytes at their offsets.
  std::vector<std::uint8_t> bytes(300 * 1024);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
  TempFile file(bytes);
  auto stream = ByteStream::openReadOnly(FileReference(file.path()));
  stream->setLittleEndian(true);
  for (std::uint64_t at : {65534ull, 65535ull, 131070ull, 10ull, 307196ull}) {
    stream->setPosition(at);
    // The top byte is widened to uint32 before the shift by 24, because a uint8 promoted to int
    // and shifted into the sign bit would overflow.
    const std::uint32_t expected = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t{bytes[at + 3]} << 24;
    EXPECT_EQ(stream->readUInt32(), expected) << "at " << at;
  }
  // A 200 KiB read from offset 1000 spans several blocks and is larger than any single block.
  std::vector<std::uint8_t> big(200 * 1024);
  stream->setPosition(1000);
  stream->readBytes(big);
  EXPECT_TRUE(std::equal(big.begin(), big.end(), bytes.begin() + 1000));
  EXPECT_EQ(stream->position(), 1000u + big.size());
}

// Each round starts 4 bytes earlier than the last in every region, so region 8 reads at 8, then 4,
// then 0. Seven regions spread over 1 MiB are visited three times over.
TEST(ByteStreamTest, ReadsHoppingBetweenManyDistantRegionsGiveEachRegionsBytes) {
  // More regions than the stream keeps in memory, visited in turn: every read must come from the
  // file's bytes at its own offset, never from a block kept for another region.
  std::vector<std::uint8_t> bytes(1024 * 1024);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(i * 13 + (i >> 10));
  TempFile file(bytes);
  auto stream = ByteStream::openReadOnly(FileReference(file.path()));
  stream->setLittleEndian(false);
  const std::uint64_t regions[] = {8, 70'000, 300'000, 500'001, 650'000, 900'000, 1024 * 1024 - 4};
  for (int round = 0; round < 3; ++round) {
    for (std::uint64_t region : regions) {
      const std::uint64_t at = region - (region > 4 ? 4u * round : 0u);
      stream->setPosition(at);
      const std::uint32_t expected = std::uint32_t{bytes[at]} << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
      ASSERT_EQ(stream->readUInt32(), expected) << "at " << at << " in round " << round;
    }
  }
}

// The 2-byte read repeats bytes already read and is counted again. The second 102400-byte read
// would end at 204806, past 204800, so it throws and adds nothing; the total is 4 + 2 + 102400.
TEST(ByteStreamTest, CountsEveryByteDeliveredAlsoWhenReadAgain) {
  std::vector<std::uint8_t> bytes(200 * 1024, 0x5A);
  TempFile file(bytes);
  auto stream = ByteStream::openReadOnly(FileReference(file.path()));
  stream->readUInt32();
  stream->setPosition(0);
  stream->readUInt16();
  std::vector<std::uint8_t> big(100 * 1024); // past the block buffer
  stream->readBytes(big);
  EXPECT_THROW(stream->readBytes(big), DamagedFileException); // runs past the end: delivers nothing
  EXPECT_EQ(stream->bytesRead(), 4u + 2u + big.size());
}

} // namespace
