// The message that hands file names from one start to the running application: what goes over
// comes back byte for byte, and whatever else arrives is waited for or refused, never trusted.
#include "platform/core/HandOverMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace hand_over = platform::hand_over;
using State = hand_over::Decoded::State;

// Four bytes, most significant first: the form used here for both the name count and each name's
// length.
std::string number(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

// A message header: the mark followed by the number of names.
std::string header(std::uint32_t count) { return std::string(hand_over::kMark) + number(count); }

// Each list must encode, decode to exactly the same names, and leave every shorter prefix, down to
// the empty string, Incomplete rather than Refused, so a receiver keeps waiting. The cases are no
// names, a byte that is not UTF-8, an embedded space and newline, and a name of exactly
// kMaxNameBytes.
TEST(HandOverMessageTest, NamesComeBackByteForByteAndEveryShorterPartWaitsForMore) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"/tmp/scan.tif"},
      {"/home/a/caf\xE9.tif", "/home/a/caf\xC3\xA9.dng"},  // not UTF-8, and UTF-8
      {"/a b/line\nbreak.tif", "/x", std::string(hand_over::kMaxNameBytes, '/')}, // the longest name
  };
  for (const std::vector<std::string>& names : cases) {
    SCOPED_TRACE(names.size());
    // encodeRequest gives no message when the list does not fit the protocol's bounds.
    const std::optional<std::string> message = hand_over::encodeRequest(names);
    ASSERT_TRUE(message);
    const hand_over::Decoded whole = hand_over::decodeRequest(*message);
    ASSERT_EQ(whole.state, State::Complete) << whole.refusal;
    EXPECT_EQ(whole.names, names);
    for (std::size_t length = 0; length < message->size(); ++length)
      ASSERT_EQ(hand_over::decodeRequest(std::string_view(*message).substr(0, length)).state, State::Incomplete)
          << "the first " << length << " bytes";
  }
}

// Each input is refused as early as its bytes allow. The count 0xFFFFFFFF is refused from the
// header alone, and a huge length from its four bytes. A relative name is refused on its first
// byte, and a zero byte before the 8 promised bytes are in. Trailing bytes are refused even when
// they form a second whole message, and no names are given back.
TEST(HandOverMessageTest, WhatIsNotAWholeMessageOfAbsoluteNamesIsRefusedAsSoonAsTheBytesShowIt) {
  struct Case {
    const char* what;
    std::string received;
    std::string refusal;
  };
  const std::string tooLong = "longer than " + std::to_string(hand_over::kMaxMessageBytes) + " bytes";
  const Case cases[] = {
      {"another protocol", "GET / HTTP/1.1\r\n", "not a message that hands files over"},
      {"a wrong first byte", "X", "not a message that hands files over"},
      {"an older mark", "Brantwell open 0\n", "not a message that hands files over"},
      {"more names than the bound holds", header(0xFFFFFFFF), tooLong},
      {"a name longer than the bound", header(1) + number(0x7FFFFFFF) + "/", "a file name longer than 4095 bytes"},
      {"more bytes than the bound", header(1) + number(4) + std::string(hand_over::kMaxMessageBytes, '/'), tooLong},
      {"an empty name", header(1) + number(0), "an empty file name"},
      {"a name the system cannot open, on its length", header(1) + number(hand_over::kMaxNameBytes + 1),
       "a file name longer than 4095 bytes"},
      {"a relative name, on its first byte", header(1) + number(8) + "s", "a file name that is not absolute"},
      {"a zero byte, before the name is whole", header(1) + number(8) + std::string("/a\0b", 4),
       "a file name with a zero byte"},
      {"bytes after the last name", header(1) + number(2) + "/a" + "!", "bytes after the last file name"},
      {"a second message after the first", header(0) + header(0), "bytes after the last file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const hand_over::Decoded decoded = hand_over::decodeRequest(c.received);
    EXPECT_EQ(decoded.state, State::Refused);
    EXPECT_EQ(decoded.refusal, c.refusal);
    // A refusal gives back no names, not even those decoded before the fault.
    EXPECT_TRUE(decoded.names.empty());
  }
}

TEST(HandOverMessageTest, AMessageMayFillTheBoundAndNotPassIt) {
  // Names of the longest kind, and one that takes what room is left.
  std::vector<std::string> fits;
  std::size_t size = header(0).size();
  const std::size_t longest = 4 + hand_over::kMaxNameBytes;
  // Each full-length name costs its 4 length bytes plus kMaxNameBytes, and names are added while
  // one more still fits.
  while (hand_over::kMaxMessageBytes - size >= longest) {
    fits.push_back("/" + std::string(hand_over::kMaxNameBytes - 1, 'a'));
    size += longest;
  }
  // The last name takes the rest: "/" plus rest - 5 letters makes rest - 4 bytes, and with its
  // 4-byte length the message ends exactly at kMaxMessageBytes.
  fits.push_back("/" + std::string(hand_over::kMaxMessageBytes - size - 5, 'b'));
  const std::optional<std::string> message = hand_over::encodeRequest(fits);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->size(), hand_over::kMaxMessageBytes);
  const hand_over::Decoded decoded = hand_over::decodeRequest(*message);
  EXPECT_EQ(decoded.state, State::Complete) << decoded.refusal;

  // One more byte makes the message one byte too long, so it cannot be encoded.
  fits.back().push_back('c');
  EXPECT_FALSE(hand_over::encodeRequest(fits));
  // Each one-byte name costs five bytes with its length, so these names alone nearly fill the
  // bound, and the list must be refused.
  EXPECT_FALSE(hand_over::encodeRequest(std::vector<std::string>(hand_over::kMaxMessageBytes / 5, "/")))
      << "every name costs its length as well";
}

} // namespace
