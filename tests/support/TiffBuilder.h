// Builds small TIFF files for tests: a header, directories and data blocks at chosen offsets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace testing_support {

enum class ByteOrder { Little, Big };

// A file in the temporary directory that is removed when the object goes.
class TempFile {
public:
  explicit TempFile(const std::vector<std::uint8_t>& bytes, const std::string& name = "fixture.tif");
  ~TempFile();
  TempFile(TempFile&& other) noexcept;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  TempFile& operator=(TempFile&&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  // Makes the file claim `length` bytes without storing them: the new bytes read as zeros and take
  // no room on disk, as in a hostile file that claims gigabytes.
  void extendTo(std::uint64_t length) const;
  // Writes bytes at an offset, past the end too.
  void writeAt(std::uint64_t offset, const std::vector<std::uint8_t>& bytes) const;

private:
  std::filesystem::path m_directory;
  std::filesystem::path m_path;
};

// The 4-byte value field of an entry: one 32-bit number, two 16-bit numbers (both in the file's
// byte order) or four raw bytes in file order.
struct ValueField {
  enum class Kind { Long, TwoShorts, Raw } kind = Kind::Long;
  std::uint32_t value = 0;
  std::uint16_t first = 0, second = 0;
  std::uint8_t raw[4] = {0, 0, 0, 0};

  static ValueField u32(std::uint32_t v) { return {Kind::Long, v, 0, 0, {}}; }
  static ValueField u16(std::uint16_t a, std::uint16_t b = 0) { return {Kind::TwoShorts, 0, a, b, {}}; }
  static ValueField bytes(std::uint8_t b1, std::uint8_t b2 = 0, std::uint8_t b3 = 0, std::uint8_t b4 = 0) {
    return {Kind::Raw, 0, 0, 0, {b1, b2, b3, b4}};
  }
  ValueField(std::uint32_t v = 0) : value(v) {} // a plain number is a 32-bit field
  ValueField(Kind k, std::uint32_t v, std::uint16_t a, std::uint16_t b, std::initializer_list<std::uint8_t> r)
      : kind(k), value(v), first(a), second(b) {
    int i = 0;
    for (std::uint8_t byte : r)
      raw[i++] = byte;
  }
};

struct Entry {
  std::uint16_t tag;
  std::uint16_t type;
  std::uint32_t count;
  ValueField field;
};

class TiffBuilder {
public:
  explicit TiffBuilder(ByteOrder order) : m_order(order) {}

  ByteOrder order() const { return m_order; }

  // "II" or "MM", the identifier and the first IFD offset at 0.
  TiffBuilder& header(std::uint32_t firstIfd, std::uint16_t identifier = 42);
  // A directory at `at`: its count, its entries and the next-IFD offset. Entry k (from 0) starts at
  // at + 2 + 12 * k.
  TiffBuilder& ifd(std::uint64_t at, const std::vector<Entry>& entries, std::uint32_t next = 0);
  TiffBuilder& u8(std::uint64_t at, std::uint8_t v);
  TiffBuilder& u16(std::uint64_t at, std::uint16_t v);
  TiffBuilder& u32(std::uint64_t at, std::uint32_t v);
  TiffBuilder& u16s(std::uint64_t at, const std::vector<std::uint16_t>& values);
  TiffBuilder& u32s(std::uint64_t at, const std::vector<std::uint32_t>& values);
  TiffBuilder& raw(std::uint64_t at, const std::vector<std::uint8_t>& bytes);
  TiffBuilder& text(std::uint64_t at, const std::string& text); // no zero byte added
  // A literal's bytes up to its end, zero bytes inside it included (the closing zero is not added).
  template <std::size_t N>
  TiffBuilder& text(std::uint64_t at, const char (&literal)[N]) {
    return text(at, std::string(literal, N - 1));
  }
  // Cuts or pads the file to exactly `size` bytes.
  TiffBuilder& resize(std::uint64_t size);

  const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
  TempFile write(const std::string& name = "fixture.tif") const { return TempFile(m_bytes, name); }

private:
  void ensure(std::uint64_t end);
  ByteOrder m_order;
  std::vector<std::uint8_t> m_bytes;
};

} // namespace testing_support
