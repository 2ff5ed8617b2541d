/*
 * Packs each finished row of the list into a chain of byte chunks and reads cells back from them
 * as text. addRow packs the previous last row through packOpenRow, which encodes each cell as a
 * head byte, optional varints and, for texts, their bytes. Every kRowsPerGroup-th packed row
 * records where it starts in m_groups. A packed row is found by packedRow, which starts from the
 * cursor or from its group's start, skips rows and follows jump bytes into later chunks. The open
 * (last) row is read straight from m_open.
 */
#include "platform/core/ListModel.h"

#include "platform/core/PlatformErrors.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace platform {

namespace {

// Chunks start small, so that a short list stays small, and double up to a size that keeps the
// waste at a chunk's end negligible.
constexpr std::size_t kFirstChunkBytes = 4 * 1024;
// A new chunk takes the capacity of all chunks so far, clamped to these bounds, so sizes run 4096,
// 4096, 8192, 16384 and so on up to 1 MiB.
constexpr std::size_t kLargestChunkBytes = 1024 * 1024;

// A packed cell starts with one byte: its kind in the low three bits and, in the high five, a small
// number (a length, an index, a value) or kFollows when the number follows as a varint.
enum PackedKind : std::uint8_t {
  kPackedText = 0,
  kPackedStatic = 1,
  kPackedHex = 2,
  kPackedDecimal = 3,
  kPackedPaddedHex = 4, // the small number is the digit count; the value follows as a varint
  kPackedJump = 7,      // at a row's start: the row is at the start of the next chunk
};
constexpr unsigned kKindBits = 3;
constexpr std::uint8_t kKindMask = (1u << kKindBits) - 1;
// The largest five-bit value: numbers 0 to 30 sit in the head itself, so a text of 30 bytes needs
// one head byte, and one of 40 bytes needs a head of 31 and a varint of 9.
constexpr std::uint64_t kFollows = 31;

// The most bytes a cell's head and numbers take: a head byte and two varints of up to ten bytes.
constexpr std::size_t kMaxCellOverhead = 21;

// Seven bits per byte, lowest first, with the high bit set on every byte but the last: 300 becomes
// 0xAC 0x02.
void putVarint(char*& out, std::uint64_t value) {
  for (; value >= 0x80; value >>= 7)
    *out++ = static_cast<char>(0x80 | (value & 0x7F));
  *out++ = static_cast<char>(value);
}

// Reverses putVarint and moves p past the bytes read; it relies on the bytes being written by
// putVarint, as it stops only at a byte without its high bit.
std::uint64_t getVarint(const char*& p) {
  std::uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<std::uint8_t>(*p++);
    value |= std::uint64_t{byte & 0x7Fu} << shift;
    if (!(byte & 0x80))
      return value;
  }
}

// A number of 30 or less goes in the head's five high bits; a larger one stores kFollows there and
// the rest as a varint, so a decimal cell of 40 is the head 0xFB and then 9.
void putHead(char*& out, PackedKind kind, std::uint64_t number) {
  if (number < kFollows) {
    *out++ = static_cast<char>(kind | number << kKindBits);
    return;
  }
  *out++ = static_cast<char>(kind | kFollows << kKindBits);
  putVarint(out, number - kFollows);
}

// Moves p past the varint only when the head says one follows.
std::uint64_t getSmallOrVarint(std::uint8_t head, const char*& p) {
  const std::uint64_t small = head >> kKindBits;
  return small < kFollows ? small : kFollows + getVarint(p);
}

// Small magnitudes of either sign become small numbers (0 to 0, -1 to 1, 1 to 2, -2 to 3), so a
// small negative decimal still fits in the head.
std::uint64_t zigzag(std::int64_t value) {
  return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}
std::int64_t unzigzag(std::uint64_t value) {
  return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// A text cell's number is its length, so its bytes are skipped; a padded hex cell's number is the
// digit count and its value varint follows; other cells end with the head.
void skipCell(const char*& p) {
  const auto head = static_cast<std::uint8_t>(*p++);
  const std::uint64_t number = getSmallOrVarint(head, p);
  switch (head & kKindMask) {
  case kPackedText: p += number; break;
  case kPackedPaddedHex: getVarint(p); break;
  default: break;
  }
}

} // namespace

ListModel::ListModel(std::vector<std::string> headers) : m_headers(std::move(headers)) {}
ListModel::~ListModel() = default;
ListModel::ListModel(ListModel&&) noexcept = default;
ListModel& ListModel::operator=(ListModel&&) noexcept = default;

void ListModel::throwOutOfBounds(std::int64_t row, int column) {
  throw OutOfBoundsException("List cell (" + std::to_string(row) + ", " + std::to_string(column) +
                             ") is outside the list");
}

void ListModel::writeOpenCell(OpenCell& cell, const CellValue& value) {
  cell.kind = value.kind();
  switch (value.kind()) {
  case CellValue::Kind::Text:
    if (value.textView().size() > kMaxCellBytes)
      throw OutOfBoundsException("Cell text too long");
    cell.text.assign(value.textView());
    return;
  case CellValue::Kind::StaticText: cell.staticText = value.textView(); return;
  case CellValue::Kind::Hex:
  case CellValue::Kind::Decimal:
    cell.number = value.number();
    cell.minDigits = value.minDigits();
    return;
  }
}

// The earlier last row is packed before the new one starts, and the open cells are emptied to text
// while keeping their capacity. The count rises last, so the new row becomes the open one.
void ListModel::addRow(const CellValue& firstCell) {
  // Checked before anything changes, so that a refused row leaves the list as it was.
  if (firstCell.kind() == CellValue::Kind::Text && firstCell.textView().size() > kMaxCellBytes)
    throw OutOfBoundsException("Cell text too long");
  if (m_rowCount > 0)
    packOpenRow();
  for (OpenCell& cell : m_open) {
    cell.kind = CellValue::Kind::Text;
    cell.text.clear();
  }
  writeOpenCell(m_open[0], firstCell);
  ++m_rowCount;
}

void ListModel::setCell(std::int64_t row, int column, const CellValue& value) {
  checkIndex(row, column);
  if (!isOpen(row))
    throw OutOfBoundsException("List row " + std::to_string(row) + " is packed already: only the last row, " +
                               std::to_string(lastIndex()) + ", takes cells");
  writeOpenCell(m_open[static_cast<std::size_t>(column)], value);
}

// Texts are keyed by address and size, not content: equal texts at two addresses get two indexes.
// A cache miss overwrites its slot.
std::uint32_t ListModel::staticIndex(std::string_view text) {
  // Most rows name one of a few hundred texts; a small cache in front of the map spares its hashing.
  StaticCacheSlot& slot =
      m_staticCache[(reinterpret_cast<std::uintptr_t>(text.data()) >> 3 ^ text.size()) % m_staticCache.size()];
  if (slot.data == text.data() && slot.size == text.size())
    return slot.index;
  const auto [it, added] =
      m_staticIndexes.try_emplace({text.data(), text.size()}, static_cast<std::uint32_t>(m_statics.size()));
  if (added)
    m_statics.push_back(text);
  slot = {text.data(), text.size(), it->second};
  return it->second;
}

// Every cell may need up to kMaxCellOverhead bytes, texts their bytes as well: a row with texts of
// 10 and 5 bytes is bounded by 7 * 21 + 15 = 162.
std::size_t ListModel::packedBound(const PlainRow& cells) {
  std::size_t bound = kColumns * kMaxCellOverhead;
  for (const OpenCell& cell : cells)
    if (cell.kind == CellValue::Kind::Text)
      bound += cell.text.size();
  return bound;
}

char* ListModel::encodeRow(const PlainRow& cells, char* out) {
  for (const OpenCell& cell : cells) {
    switch (cell.kind) {
    case CellValue::Kind::Text:
      putHead(out, kPackedText, cell.text.size());
      std::memcpy(out, cell.text.data(), cell.text.size());
      out += cell.text.size();
      break;
    case CellValue::Kind::StaticText: putHead(out, kPackedStatic, staticIndex(cell.staticText)); break;
    case CellValue::Kind::Hex:
      if (cell.minDigits == 0) {
        putHead(out, kPackedHex, cell.number);
      } else {
        putHead(out, kPackedPaddedHex, cell.minDigits);
        putVarint(out, cell.number);
      }
      break;
    // The number is stored unsigned; read as signed it is zigzagged so that negative values stay
    // short.
    case CellValue::Kind::Decimal: putHead(out, kPackedDecimal, zigzag(static_cast<std::int64_t>(cell.number))); break;
    }
  }
  return out;
}

void ListModel::packOpenRow() {
  const std::size_t bound = packedBound(m_open);
  // One byte stays free at every chunk's end for the jump to the next chunk.
  if (m_chunks.empty() || m_chunks.back().capacity - m_chunks.back().used < bound + 1) {
    if (!m_chunks.empty())
      m_chunks.back().bytes[m_chunks.back().used++] = static_cast<char>(kPackedJump);
    // At least bound + 1, so a row larger than any chunk size still fits with its jump byte.
    const std::size_t capacity = std::max(bound + 1, std::clamp(m_chunkBytes, kFirstChunkBytes, kLargestChunkBytes));
    m_chunks.push_back({std::make_unique_for_overwrite<char[]>(capacity), 0, capacity});
    m_chunkBytes += capacity;
  }
  Chunk& chunk = m_chunks.back();
  // The row being packed is still counted, so it is the last index.
  const std::int64_t packedRow = m_rowCount - 1;
  // Each sixteenth row opens a group: row 35 is then found from group 35 / 16 = 2 by skipping 35 %
  // 16 = 3 rows.
  if (packedRow % kRowsPerGroup == 0)
    m_groups.push_back({static_cast<std::uint32_t>(m_chunks.size() - 1), static_cast<std::uint32_t>(chunk.used)});
  char* const start = chunk.bytes.get() + chunk.used;
  chunk.used += static_cast<std::size_t>(encodeRow(m_open, start) - start);
}

const char* ListModel::skipRow(const char* p) const {
  for (int c = 0; c < kColumns; ++c)
    skipCell(p);
  return p;
}

const char* ListModel::packedRow(std::int64_t row) const {
  std::size_t chunk;
  const char* p;
  std::int64_t skip;
  // The cursor starts at row -2, so neither cached case matches before the first read.
  if (row == m_cursor.row) {
    return m_cursor.start;
  } else if (row == m_cursor.row + 1) {
    // Reading the rows in order, as a report or a repaint does: the next row follows the last one.
    chunk = m_cursor.chunk;
    p = m_cursor.next;
    skip = 0;
  } else {
    const GroupStart start = m_groups[static_cast<std::size_t>(row / kRowsPerGroup)];
    chunk = start.chunk;
    p = m_chunks[chunk].bytes.get() + start.offset;
    skip = row % kRowsPerGroup;
  }
  // A jump byte stands where the next row would start, so it is checked before every row, the
  // wanted one included.
  for (;; --skip) {
    if (static_cast<std::uint8_t>(*p) == kPackedJump)
      p = m_chunks[++chunk].bytes.get();
    if (skip == 0)
      break;
    p = skipRow(p);
  }
  // The end of the found row is kept so that reading the next row needs no skipping.
  m_cursor = {row, chunk, p, skipRow(p)};
  return p;
}

// Mirrors encodeRow cell by cell and leaves p after the cell, so successive calls walk a row.
void ListModel::appendPackedCell(std::string& out, const char*& p) const {
  const auto head = static_cast<std::uint8_t>(*p++);
  const std::uint64_t number = getSmallOrVarint(head, p);
  switch (head & kKindMask) {
  case kPackedText:
    out.append(p, number);
    p += number;
    return;
  case kPackedStatic: out += m_statics[number]; return;
  case kPackedHex: CellValue::appendText(out, CellValue::Kind::Hex, number, 0, {}); return;
  case kPackedPaddedHex:
    CellValue::appendText(out, CellValue::Kind::Hex, getVarint(p), static_cast<std::uint8_t>(number), {});
    return;
  case kPackedDecimal:
    CellValue::appendText(out, CellValue::Kind::Decimal, static_cast<std::uint64_t>(unzigzag(number)), 0, {});
    return;
  }
}

void ListModel::appendOpenCell(std::string& out, const OpenCell& cell) const {
  CellValue::appendText(out, cell.kind, cell.number, cell.minDigits,
                        cell.kind == CellValue::Kind::StaticText ? cell.staticText : std::string_view(cell.text));
}

// A packed cell is found by skipping the cells of the columns before it.
std::string ListModel::cell(std::int64_t row, int column) const {
  checkIndex(row, column);
  std::string text;
  if (isOpen(row)) {
    appendOpenCell(text, m_open[static_cast<std::size_t>(column)]);
    return text;
  }
  const char* p = packedRow(row);
  for (int c = 0; c < column; ++c)
    skipCell(p);
  appendPackedCell(text, p);
  return text;
}

void ListModel::appendRow(std::string& out, std::int64_t row, char separator) const {
  // Column 0 always passes, so only the row is checked.
  checkIndex(row, 0);
  if (isOpen(row)) {
    for (int c = 0; c < kColumns; ++c) {
      if (c != 0)
        out += separator;
      appendOpenCell(out, m_open[static_cast<std::size_t>(c)]);
    }
    return;
  }
  const char* p = packedRow(row);
  for (int c = 0; c < kColumns; ++c) {
    if (c != 0)
      out += separator;
    appendPackedCell(out, p);
  }
}

void ListModel::removeAllRows() {
  m_rowCount = 0;
  // The cursor points into chunks that are freed next, so it goes back to its start.
  m_cursor = {};
  // Assigning new vectors gives their memory back, which clear() would keep; the static texts stay
  // indexed.
  m_chunks = std::vector<Chunk>();
  m_chunkBytes = 0;
  m_groups = std::vector<GroupStart>();
  for (OpenCell& cell : m_open) {
    cell.kind = CellValue::Kind::Text;
    cell.text = std::string();
  }
  if (m_observer)
    m_observer->listCleared();
}

// Counts capacity, not used bytes, and leaves out the static-text tables and the cache.
std::size_t ListModel::bytesUsed() const {
  std::size_t bytes = m_chunkBytes + m_groups.capacity() * sizeof(GroupStart);
  for (const OpenCell& cell : m_open)
    bytes += cell.text.capacity();
  return bytes;
}

} // namespace platform
