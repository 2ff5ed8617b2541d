// TIFF field type codes and the tags whose entries the reader renders by a rule of their own.
#pragma once

#include <cstdint>

namespace entry_reader {

enum FieldType : std::int64_t {
  kByte = 1,
  kAscii = 2,
  kShort = 3,
  kLong = 4,
  kRational = 5,
  kSByte = 6,
  kUndefined = 7,
  kSShort = 8,
  kSLong = 9,
  kSRational = 10,
};

namespace tags {
inline constexpr std::int64_t kBitsPerSample = 0x0102;
inline constexpr std::int64_t kExifVersion = 0x9000;
inline constexpr std::int64_t kSubjectArea = 0x9214;
inline constexpr std::int64_t kUserComment = 0x9286;
inline constexpr std::int64_t kFlashpixVersion = 0xA000;
inline constexpr std::int64_t kSubjectLocation = 0xA214;
inline constexpr std::int64_t kDngVersion = 0xC612;
inline constexpr std::int64_t kDngBackwardVersion = 0xC613;
} // namespace tags

} // namespace entry_reader
