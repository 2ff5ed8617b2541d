#include "entry_reader/ReadTag.h"

#include "entry_reader/FieldType.h"
#include "entry_reader/PositionStack.h"
#include "entry_reader/Rational.h"
#include "entry_reader/ValueList.h"
#include "entry_reader/ValueTextLimit.h"
#include "platform/core/BackgroundTask.h"
#include "platform/core/ByteStream.h"
#include "platform/core/NumberText.h"
#include "platform/core/PlatformErrors.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace entry_reader {

namespace {

using platform::ByteStream;
using ValueField = std::array<std::uint8_t, 4>;

// Bulk reads pass the yield point once per this many bytes.
constexpr std::size_t kYieldEvery = 4096;

// Appends the text of a buffer up to its first zero byte, never beyond the buffer; returns its length.
std::size_t appendUpToZero(std::string& out, const std::uint8_t* bytes, std::size_t size) {
  const void* zero = std::memchr(bytes, 0, size);
  const std::size_t length = zero ? static_cast<const std::uint8_t*>(zero) - bytes : size;
  out.append(reinterpret_cast<const char*>(bytes), length);
  return length;
}

// Appends the text of count bytes in file order, up to the first zero byte. The count is checked
// against the file first; the bytes after the zero are not shown, so they are not read either. A
// text that runs on past the value-text bound is cut there and marked.
void appendTextUpToZero(std::string& out, ByteStream& stream, std::uint64_t count) {
  stream.requireRemaining(count);
  // One byte past the bound tells a text that ends right there from one that goes on.
  const std::uint64_t wanted = std::min<std::uint64_t>(count, kMaxValueTextBytes + 1);
  const std::size_t start = out.size();
  std::array<std::uint8_t, kYieldEvery> chunk;
  for (std::uint64_t done = 0; done < wanted;) {
    const std::size_t size = std::min<std::uint64_t>(chunk.size(), wanted - done);
    stream.readBytes({chunk.data(), size});
    if (appendUpToZero(out, chunk.data(), size) < size)
      return;
    done += size;
    platform::yieldOrStop();
  }
  if (wanted < count) {
    out.resize(start + kMaxValueTextBytes);
    appendCutMark(out, count, "bytes");
  }
}

// Version bytes are shown as characters; a byte that prints as nothing readable shows as '?'.
char versionCharacter(std::uint8_t byte) { return byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?'; }

class EntryDecoder {
public:
  EntryDecoder(ByteStream& stream, PositionStack& positions, std::int64_t& tagNumber, std::int64_t& fieldType,
               std::int64_t& valueCount, std::int64_t& valueOffset, std::string& valueText, double& valueNumber)
      : s(stream), positions(positions), tagNumber(tagNumber), fieldType(fieldType), valueCount(valueCount),
        valueOffset(valueOffset), valueText(valueText), valueNumber(valueNumber) {}

  void decode() {
    tagNumber = s.readUInt16();
    fieldType = s.readUInt16();
    valueCount = s.readUInt32();
    s.readBytes(field);
    switch (fieldType) {
    case kByte: decodeByte(); break;
    case kAscii: decodeAscii(); break;
    case kShort: decodeShort(); break;
    case kLong: valueOffset = whole(); break;
    case kRational: decodeRationalList(); break;
    case kSByte: valueOffset = static_cast<std::int8_t>(field[0]); break;
    case kUndefined: decodeUndefined(); break;
    case kSShort: valueOffset = static_cast<std::int16_t>(s.decode16(field.data())); break;
    case kSLong: valueOffset = static_cast<std::int32_t>(whole()); break;
    case kSRational: decodeSRational(); break;
    default: valueOffset = whole(); break; // undecoded type: keep its own field, not an earlier entry's
    }
  }

private:
  std::uint32_t whole() const { return s.decode32(field.data()); }
  std::uint64_t count() const { return static_cast<std::uint64_t>(valueCount); }

  void decodeByte() {
    valueOffset = whole();
    if (tagNumber == tags::kDngVersion)
      valueText = platform::decimalText(field[0]) + "." + platform::decimalText(field[1]) + "." +
                  platform::decimalText(field[2]) + "." + platform::decimalText(field[3]);
    else if (tagNumber == tags::kDngBackwardVersion)
      valueText = platform::decimalText(field[0]) + "." + platform::decimalText(field[1]);
  }

  void decodeAscii() {
    valueOffset = whole();
    valueText.clear();
    if (count() <= field.size()) {
      appendUpToZero(valueText, field.data(), count());
    } else {
      positions.pushAndSeek(s, whole());
      appendTextUpToZero(valueText, s, count());
      positions.pop(s);
    }
  }

  void decodeShort() {
    switch (tagNumber) {
    case tags::kBitsPerSample: valueOffset = whole(); break;
    case tags::kSubjectArea: decodeSubjectArea(); break;
    case tags::kSubjectLocation: {
      valueOffset = whole();
      const std::uint16_t x = s.decode16(field.data()), y = s.decode16(field.data() + 2);
      valueText = "X: " + platform::decimalText(x) + ",  Y: " + platform::decimalText(y);
      break;
    }
    default: valueOffset = s.decode16(field.data()); break;
    }
  }

  void decodeSubjectArea() {
    valueOffset = whole();
    valueText.clear();
    // A subject area's values are unsigned 16-bit numbers, shown by their real-number text, which
    // for a whole number is its decimal digits.
    if (count() > 2) {
      readValueList(s, positions, {whole(), count(), sizeof(std::uint16_t), ","}, valueText,
                    [](ByteStream& stream, std::string& text) {
                      platform::appendDecimalText(text, stream.readUInt16());
                    });
      return;
    }
    for (std::uint64_t i = 0; i < count(); ++i) { // the values stand in the field itself
      if (i != 0)
        valueText += ',';
      platform::appendDecimalText(valueText, s.decode16(field.data() + 2 * i));
      platform::yieldOrStop();
    }
  }

  void decodeRationalList() {
    valueOffset = whole();
    valueText.clear();
    constexpr bool kUnsignedHalves = true; // as RATIONAL's halves are
    const std::uint64_t shown =
        readValueList(s, positions, {whole(), count(), kRationalBytes, ","}, valueText,
                      [this](ByteStream& stream, std::string& text) {
                        valueNumber = readQuotient(stream, kUnsignedHalves);
                        platform::appendRealText(text, valueNumber);
                      });
    if (shown < count()) {
      // The number is the last value's, whether or not the text shows it.
      positions.pushAndSeek(s, whole() + (count() - 1) * kRationalBytes);
      valueNumber = readQuotient(s, kUnsignedHalves);
      positions.pop(s);
    }
  }

  void decodeSRational() {
    valueOffset = whole();
    positions.pushAndSeek(s, whole());
    valueNumber = readQuotient(s, /*unsignedHalves=*/false);
    valueText = platform::realText(valueNumber);
    positions.pop(s);
  }

  void decodeUndefined() {
    valueOffset = whole();
    if (tagNumber == tags::kExifVersion || tagNumber == tags::kFlashpixVersion) {
      valueText = {versionCharacter(field[0]), versionCharacter(field[1]), '.', versionCharacter(field[2]), '.',
                   versionCharacter(field[3])};
    } else if (tagNumber == tags::kUserComment) {
      decodeUserComment();
    }
  }

  void decodeUserComment() {
    positions.pushAndSeek(s, whole());
    std::array<std::uint8_t, 8> code;
    s.readBytes(code);
    std::uint64_t codeBits;
    std::memcpy(&codeBits, code.data(), code.size());
    if (codeBits == 0) {
      valueText = "Undefined";
    } else {
      valueText.clear();
      appendUpToZero(valueText, code.data(), code.size());
      valueText += ": ";
      const std::uint64_t commentBytes = count() > code.size() ? count() - code.size() : 0;
      appendTextUpToZero(valueText, s, commentBytes);
    }
    positions.pop(s);
  }

  ByteStream& s;
  PositionStack& positions;
  std::int64_t& tagNumber;
  std::int64_t& fieldType;
  std::int64_t& valueCount;
  std::int64_t& valueOffset;
  std::string& valueText;
  double& valueNumber;
  ValueField field{};
};

} // namespace

bool ReadTag(ByteStream* ReadFile, std::int64_t& tagNumber, std::int64_t& fieldType, std::int64_t& valueCount,
             std::int64_t& valueOffset, std::string& valueText, double& valueNumber) {
  PositionStack positionStack; // an error while making it passes to the caller
  try {
    if (!ReadFile)
      throw platform::NilObjectException("No stream to read the entry from");
    EntryDecoder(*ReadFile, positionStack, tagNumber, fieldType, valueCount, valueOffset, valueText, valueNumber)
        .decode();
    return false;
  } catch (const platform::PlatformError&) {
    return true;
  }
}

} // namespace entry_reader
