// Turns a cell's bytes into the text the screen shows, so that no file can break a row's look.
#pragma once

#include <cstddef>
#include <string_view>

#include <QString>

namespace platform::gui {

// Longer cells are cut here and end in an ellipsis: a column shows a line, never megabytes.
inline constexpr std::size_t kMaxDisplayBytes = 4096;

// UTF-8 where the bytes are valid UTF-8, byte for byte (Latin-1) otherwise; control, line-separator
// and format characters become visible escapes ("\t", "\n", "\r", "\xHH", "\u{HHHH}").
QString displayText(std::string_view bytes);

} // namespace platform::gui
