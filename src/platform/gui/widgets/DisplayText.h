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

// A cell's whole text as the list holds it and a report writes it, for Copy: decoded as
// displayText decodes, but neither cut nor escaped.
QString wholeText(std::string_view bytes);

// A file's name, as a title or a menu shows it: decoded as the system decodes file names (byte for
// byte where the system cannot decode it) and escaped like a cell, so that no name can reorder or
// hide what is shown.
QString displayFileName(std::string_view name);

} // namespace platform::gui
