/*
 * Builds and parses the message that hands file names over: a mark, a four-byte count, then for
 * each name a four-byte length and its bytes, all numbers most significant byte first.
 * decodeRequest may be called on the bytes received so far. It returns a default Decoded while
 * they are still an unfinished but valid beginning, and Refused with a reason once they can never
 * become valid. Otherwise it returns Complete with the names. refusalAnswer builds the reply that
 * is sent for a refusal.
 */
#include "platform/core/HandOverMessage.h"

#include <algorithm>
#include <cstdint>

namespace platform::hand_over {

namespace {

constexpr std::size_t kNumberBytes = 4; // the count and every length
constexpr std::size_t kHeaderBytes = kMark.size() + kNumberBytes;

// Writes the number with its most significant byte first, so 0x01020304 gives the bytes 01 02 03
// 04.
void appendNumber(std::string& out, std::uint32_t number) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>((number >> shift) & 0xFFu));
}

// The caller has made sure that four bytes are there.
std::uint32_t readNumber(std::string_view bytes, std::size_t at) {
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < kNumberBytes; ++i)
    number = (number << 8) | static_cast<unsigned char>(bytes[at + i]);
  return number;
}

Decoded refused(std::string why) {
  Decoded decoded;
  decoded.state = Decoded::State::Refused;
  decoded.refusal = std::move(why);
  return decoded;
}

Decoded tooLong() { return refused("longer than " + std::to_string(kMaxMessageBytes) + " bytes"); }

} // namespace

// Sizes the whole message before building any of it, and gives nullopt when it would pass
// kMaxMessageBytes.
std::optional<std::string> encodeRequest(const std::vector<std::string>& names) {
  std::size_t size = kHeaderBytes;
  for (const std::string& name : names) {
    const std::size_t room = kMaxMessageBytes - size; // size never passes the bound
    // Room is tested before it is subtracted from, so the unsigned arithmetic cannot wrap.
    if (room < kNumberBytes || name.size() > room - kNumberBytes)
      return std::nullopt;
    size += kNumberBytes + name.size();
  }
  std::string message;
  message.reserve(size);
  message.append(kMark);
  appendNumber(message, static_cast<std::uint32_t>(names.size())); // fewer than the bound's bytes
  for (const std::string& name : names) {
    appendNumber(message, static_cast<std::uint32_t>(name.size()));
    message.append(name);
  }
  return message;
}

Decoded decodeRequest(std::string_view received) {
  if (received.size() > kMaxMessageBytes)
    return tooLong();
  // Only the part of the mark that has arrived is compared, so a partial mark still counts as a
  // valid beginning.
  const std::size_t markArrived = std::min(received.size(), kMark.size());
  if (received.substr(0, markArrived) != kMark.substr(0, markArrived))
    return refused("not a message that hands files over");
  // The count has not fully arrived yet, so the caller waits for more bytes.
  if (received.size() < kHeaderBytes)
    return {};
  const std::uint32_t count = readNumber(received, kMark.size());
  // Every name takes its length and at least one byte.
  if (count > (kMaxMessageBytes - kHeaderBytes) / (kNumberBytes + 1))
    return tooLong();
  std::vector<std::string> names;
  std::size_t at = kHeaderBytes; // never past the bytes received
  for (std::uint32_t i = 0; i < count; ++i) {
    // The next name's length has not fully arrived yet.
    if (received.size() - at < kNumberBytes)
      return {};
    const std::uint32_t length = readNumber(received, at);
    at += kNumberBytes;
    if (length == 0)
      return refused("an empty file name");
    if (length > kMaxNameBytes)
      return refused("a file name longer than " + std::to_string(kMaxNameBytes) + " bytes");
    // Checked before at is advanced by the length, so at plus length can never pass the bound.
    if (length > kMaxMessageBytes - at)
      return tooLong();
    const std::string_view name = received.substr(at, length); // as far as it has arrived
    // These checks run on the part of the name received so far, so a bad name is refused before
    // the rest of it comes.
    if (!name.empty() && name.front() != '/')
      return refused("a file name that is not absolute");
    if (name.find('\0') != std::string_view::npos)
      return refused("a file name with a zero byte");
    // Only after those checks does a short name mean waiting for more bytes.
    if (name.size() < length)
      return {};
    names.emplace_back(name);
    at += length;
  }
  // Bytes past the last counted name make the whole message invalid.
  if (received.size() > at)
    return refused("bytes after the last file name");
  Decoded decoded;
  decoded.state = Decoded::State::Complete;
  decoded.names = std::move(names);
  return decoded;
}

// The reply is the refusal prefix, then the reason, then a newline that ends it.
std::string refusalAnswer(std::string_view why) {
  std::string answer(kRefusedPrefix);
  answer.append(why);
  answer.push_back('\n');
  return answer;
}

} // namespace platform::hand_over
