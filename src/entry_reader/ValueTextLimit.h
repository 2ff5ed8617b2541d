// The bound on the text one entry's value may take, shared by the reader and the listing's forms.
#pragma once

#include "platform/core/NumberText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace entry_reader {

// A damaged or hostile count can ask for billions of values; a value text stops growing here (far
// beyond what a real file's text or list takes) and then says how much there was.
inline constexpr std::size_t kMaxValueTextBytes = 64 * 1024;

// Whether a value text has reached the bound and takes no further values.
inline bool valueTextFull(const std::string& text) { return text.size() >= kMaxValueTextBytes; }

// Ends a text that was cut at the bound with a mark of how much there was in all, for example
// "… (50,000,000 values in all)"; unit is "values" or "bytes".
inline void appendCutMark(std::string& text, std::uint64_t total, std::string_view unit) {
  text += "\u2026 (";
  text += platform::groupedText(static_cast<double>(total));
  text += ' ';
  text += unit;
  text += " in all)";
}

} // namespace entry_reader
