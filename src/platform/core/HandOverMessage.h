// The message by which a start of the application hands the files named on its command line to the
// application that runs already, and the answer it gets. Names travel as the file system's bytes;
// whatever arrives is checked before anything in it is used.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::hand_over {

// A message is this mark, the number of names (32 bits, most significant byte first), then per name
// its length (32 bits, the same way) and its bytes.
inline constexpr std::string_view kMark = "Brantwell open 1\n";
// What the running application buffers for one message at most: thousands of names.
inline constexpr std::size_t kMaxMessageBytes = std::size_t{1} << 20;
// The longest name the system can open: its path limit counts the closing zero byte as well.
inline constexpr std::size_t kMaxNameBytes = 4096 - 1;

// The answers, each one line: the names were taken, or why the message was not.
inline constexpr std::string_view kAccepted = "ok\n";
inline constexpr std::string_view kRefusedPrefix = "refused: ";
// Why a running application that is on its way out refuses names: it would not open them.
inline constexpr std::string_view kQuitting = "quitting";
// What a start sends back once it has read the acceptance: only then are the names its no more.
// A start that gave up before sends nothing, and the running application opens nothing of it.
inline constexpr std::string_view kReceipt = "taken\n";
// The longest answer a start waits for.
inline constexpr std::size_t kMaxAnswerBytes = 256;

// No names asks the running application to come to the front. Empty when the names do not fit the
// bound of one message.
std::optional<std::string> encodeRequest(const std::vector<std::string>& names);

struct Decoded {
  enum class State { Incomplete, Complete, Refused };
  State state = State::Incomplete;
  std::vector<std::string> names; // when Complete
  std::string refusal;            // why, when Refused
};

// Reads what has arrived so far: a message needs more bytes, is whole, or is refused (not a message
// of this kind, longer than the bound, a name that is empty, not absolute, longer than the system
// can open or holds a zero byte, or bytes after the last name). A refusal is decided as soon as the bytes show it.
Decoded decodeRequest(std::string_view received);

std::string refusalAnswer(std::string_view why);

} // namespace platform::hand_over
