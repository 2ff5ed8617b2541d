/*
 * Implements the fixture file and the byte-level builder. TiffBuilder keeps one byte vector: every
 * writer first calls ensure to zero-pad it up to the end of the write, then stores its bytes in
 * the builder's byte order and returns the builder so calls chain. header and ifd are built from
 * these writers. write copies the bytes into a TempFile, which makes its own folder and removes
 * that folder, with everything in it, when it goes.
 */
#include "support/TiffBuilder.h"

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace testing_support {

TempFile::TempFile(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  // Shared by every TempFile in the process: with the process id it gives each fixture its own
  // folder, so two fixtures with the same name never meet. Being atomic, two threads never get the
  // same number.
  static std::atomic<unsigned> counter{0};
  m_directory = std::filesystem::temp_directory_path() /
                ("brantwell-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(m_directory);
  m_path = m_directory / name;
  std::ofstream out(m_path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open or a short write leaves the stream failed, so the test gets an exception instead
  // of a missing or partial fixture.
  if (!out)
    throw std::runtime_error("cannot write fixture " + m_path.string());
}

void TempFile::extendTo(std::uint64_t length) const { std::filesystem::resize_file(m_path, length); }

void TempFile::writeAt(std::uint64_t offset, const std::vector<std::uint8_t>& bytes) const {
  // in|out keeps the existing bytes, where out alone would truncate the file; the file must
  // already exist.
  std::fstream out(m_path, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(offset));
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out)
    throw std::runtime_error("cannot write into fixture " + m_path.string());
}

TempFile::TempFile(TempFile&& other) noexcept
    : m_directory(std::move(other.m_directory)), m_path(std::move(other.m_path)) {
  // The moved-from object's destructor sees an empty folder and removes nothing, so only the new
  // owner deletes the files.
  other.m_directory.clear();
}

TempFile::~TempFile() {
  if (!m_directory.empty()) {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing; a failed removal is ignored.
    std::filesystem::remove_all(m_directory, ec);
  }
}

void TiffBuilder::ensure(std::uint64_t end) {
  // Only grows, padding with zeros; resize is the one call that can cut.
  if (m_bytes.size() < end)
    m_bytes.resize(end, 0);
}

TiffBuilder& TiffBuilder::u8(std::uint64_t at, std::uint8_t v) {
  ensure(at + 1);
  m_bytes[at] = v;
  return *this;
}

TiffBuilder& TiffBuilder::u16(std::uint64_t at, std::uint16_t v) {
  ensure(at + 2);
  // Little-endian stores the low byte first. For example, 0x1234 at offset 10 gives 0x34 at 10 and
  // 0x12 at 11; big-endian gives the reverse.
  const bool little = m_order == ByteOrder::Little;
  m_bytes[at + (little ? 0 : 1)] = static_cast<std::uint8_t>(v);
  m_bytes[at + (little ? 1 : 0)] = static_cast<std::uint8_t>(v >> 8);
  return *this;
}

TiffBuilder& TiffBuilder::u32(std::uint64_t at, std::uint32_t v) {
  ensure(at + 4);
  for (int i = 0; i < 4; ++i) {
    // Little-endian shifts 0, 8, 16, 24, so the low byte is stored first. Big-endian shifts 24
    // down to 0, so 0x01020304 is stored as 01 02 03 04.
    const int shift = m_order == ByteOrder::Little ? 8 * i : 8 * (3 - i);
    m_bytes[at + i] = static_cast<std::uint8_t>(v >> shift);
  }
  return *this;
}

TiffBuilder& TiffBuilder::u16s(std::uint64_t at, const std::vector<std::uint16_t>& values) {
  for (std::size_t i = 0; i < values.size(); ++i)
    u16(at + 2 * i, values[i]);
  return *this;
}

TiffBuilder& TiffBuilder::u32s(std::uint64_t at, const std::vector<std::uint32_t>& values) {
  for (std::size_t i = 0; i < values.size(); ++i)
    u32(at + 4 * i, values[i]);
  return *this;
}

TiffBuilder& TiffBuilder::raw(std::uint64_t at, const std::vector<std::uint8_t>& bytes) {
  ensure(at + bytes.size());
  // ensure runs first so that the copy's target exists even when `at` lies past the current end.
  std::copy(bytes.begin(), bytes.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return *this;
}

TiffBuilder& TiffBuilder::text(std::uint64_t at, const std::string& text) {
  return raw(at, std::vector<std::uint8_t>(text.begin(), text.end()));
}

TiffBuilder& TiffBuilder::resize(std::uint64_t size) {
  m_bytes.resize(size, 0);
  return *this;
}

TiffBuilder& TiffBuilder::header(std::uint32_t firstIfd, std::uint16_t identifier) {
  // The same letter goes in both of the first two bytes.
  const std::uint8_t mark = m_order == ByteOrder::Little ? 'I' : 'M';
  raw(0, {mark, mark});
  u16(2, identifier);
  return u32(4, firstIfd);
}

TiffBuilder& TiffBuilder::ifd(std::uint64_t at, const std::vector<Entry>& entries, std::uint32_t next) {
  // The count comes first, as 16 bits.
  u16(at, static_cast<std::uint16_t>(entries.size()));
  std::uint64_t p = at + 2;
  for (const Entry& e : entries) {
    u16(p, e.tag);
    u16(p + 2, e.type);
    u32(p + 4, e.count);
    switch (e.field.kind) {
    case ValueField::Kind::Long: u32(p + 8, e.field.value); break;
    // The two halves go at +8 and +10, each in the file's byte order.
    case ValueField::Kind::TwoShorts: u16(p + 8, e.field.first).u16(p + 10, e.field.second); break;
    case ValueField::Kind::Raw:
      // Raw bytes are copied as given, whatever the byte order.
      raw(p + 8, {e.field.raw[0], e.field.raw[1], e.field.raw[2], e.field.raw[3]});
      break;
    }
    // Each entry takes 12 bytes: tag 2, type 2, count 4, value field 4.
    p += 12;
  }
  // The next-IFD offset follows the last entry, at at + 2 + 12 * n.
  return u32(p, next);
}

} // namespace testing_support
