#include "platform/gui/widgets/DisplayText.h"

#include <QByteArray>
#include <QChar>
#include <QFile>
#include <QList>
#include <QStringDecoder>

namespace platform::gui {

namespace {

constexpr char32_t kLastC0Control = 0x1F;
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kFirstC1Control = 0x80;
constexpr char32_t kLastC1Control = 0x9F;
constexpr char32_t kLastLatin1 = 0xFF;

bool needsEscape(char32_t c) {
  if (c <= kLastC0Control || c == kDelete || (c >= kFirstC1Control && c <= kLastC1Control))
    return true;
  switch (QChar::category(c)) {
  case QChar::Separator_Line:
  case QChar::Separator_Paragraph:
  case QChar::Other_Format: // bidirectional overrides and invisible marks
    return true;
  default:
    return false;
  }
}

void appendEscape(QString& out, char32_t c) {
  switch (c) {
  case U'\t':
    out += QLatin1String("\\t");
    return;
  case U'\n':
    out += QLatin1String("\\n");
    return;
  case U'\r':
    out += QLatin1String("\\r");
    return;
  default:
    break;
  }
  const int digits = c <= kLastLatin1 ? 2 : 4;
  const QString hex = QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(digits, QLatin1Char('0'));
  out += c <= kLastLatin1 ? QLatin1String("\\x") + hex : QLatin1String("\\u{") + hex + QLatin1Char('}');
}

QString escapeControls(const QString& text) {
  const QList<uint> codePoints = text.toUcs4();
  bool clean = true;
  for (char32_t c : codePoints)
    clean = clean && !needsEscape(c);
  if (clean)
    return text;
  QString out;
  out.reserve(text.size());
  for (char32_t c : codePoints) {
    if (needsEscape(c))
      appendEscape(out, c);
    else
      out += QChar::fromUcs4(c);
  }
  return out;
}

bool isUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// A UTF-8 sequence has at most three bytes after its first.
constexpr std::size_t kMaxContinuationBytes = 3;

QString decode(std::string_view bytes) {
  const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8(view);
  if (utf8.hasError())
    text = QString::fromLatin1(view);
  return text;
}

} // namespace

QString displayText(std::string_view bytes) {
  const bool cut = bytes.size() > kMaxDisplayBytes;
  if (cut) {
    // Never split a UTF-8 sequence: an incomplete one would turn the whole cell into Latin-1. More
    // continuation bytes than a sequence has are no UTF-8 anyway, and are cut where they stand.
    std::size_t end = kMaxDisplayBytes;
    for (std::size_t step = 0; step < kMaxContinuationBytes && isUtf8Continuation(bytes[end]); ++step)
      --end;
    bytes = bytes.substr(0, end);
  }
  QString shown = escapeControls(decode(bytes));
  if (cut)
    shown += QChar(0x2026);
  return shown;
}

QString wholeText(std::string_view bytes) { return decode(bytes); }

QString displayFileName(std::string_view name) {
  const QByteArray bytes(name.data(), static_cast<qsizetype>(name.size()));
  QString text = QFile::decodeName(bytes);
  // The system's decoding puts U+FFFD for bytes it cannot read, which would make distinct names look alike.
  if (QFile::encodeName(text) != bytes)
    text = QString::fromLatin1(bytes);
  return escapeControls(text);
}

} // namespace platform::gui
