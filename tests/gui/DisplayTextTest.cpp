/*
 * Checks the three ways raw cell bytes become text for the GUI. displayText decodes UTF-8 where it
 * is valid and reads each byte as Latin-1 where it is not, escapes control, direction-override and
 * separator characters, and cuts a cell longer than kMaxDisplayBytes at a character boundary,
 * ending it with an ellipsis. displayFileName decodes and escapes a file name the same way,
 * keeping undecodable names apart instead of replacing bytes. wholeText decodes alike but keeps
 * every character and byte, uncut and unescaped.
 */
#include "platform/gui/widgets/DisplayText.h"
#include "support/TestNames.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using platform::gui::displayText;
using platform::gui::kMaxDisplayBytes;

// The limit is counted in bytes of input, not in characters shown.
constexpr std::size_t kLimit = kMaxDisplayBytes;
const QChar kEllipsis(0x2026);

QString repeated(std::size_t count, char16_t c) { return QString(static_cast<qsizetype>(count), QChar(c)); }

struct Case {
  const char* what;
  std::string bytes;
  QString shown;
};

class DisplayTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(DisplayTextTest, ShowsTheBytesAsOneSafeLine) {
  const Case& c = GetParam();
  EXPECT_EQ(displayText(c.bytes), c.shown) << c.what;
}

// Cuts traced: with kLimit - 1 letters before the two bytes of é, byte kLimit is é's second half,
// so the cut steps back before é and shows kLimit - 1 letters and the ellipsis. In the last case
// every byte is a bare continuation byte; the cut steps back at most three, so kLimit - 3 bytes
// remain, each read as Latin-1 U+00B0.
const Case kCases[] = {
    {"plain ASCII", "Canon EOS 5D", QStringLiteral("Canon EOS 5D")},
    {"empty", "", QString()},
    {"valid UTF-8", "Caf\xC3\xA9 \xE2\x82\xAC", QStringLiteral("Caf\u00E9 \u20AC")},
    {"invalid UTF-8 is read byte for byte", "Caf\xE9 \xA9", QStringLiteral("Caf\u00E9 \u00A9")},
    {"line breaks and tabs", "a\tb\nc\rd", QStringLiteral("a\\tb\\nc\\rd")},
    {"C0 controls and DEL", std::string("x\x01y\0z\x7F", 6), QStringLiteral("x\\x01y\\x00z\\x7F")},
    {"C1 controls of a Latin-1 cell", "\x85\x9F", QStringLiteral("\\x85\\x9F")},
    {"a right-to-left override cannot reorder the row", "\xE2\x80\xAE" "abc", QStringLiteral("\\u{202E}abc")},
    {"line and paragraph separators", "a\xE2\x80\xA8" "b\xE2\x80\xA9", QStringLiteral("a\\u{2028}b\\u{2029}")},
    {"an encoded surrogate is no UTF-8", "\xED\xA0\x80", QStringLiteral("\u00ED\u00A0\\x80")},
    // Cuts: a column shows a line, never megabytes.
    {"a long cell is cut and ends in an ellipsis", std::string(kLimit + 1000, 'a'), repeated(kLimit, 'a') + kEllipsis},
    {"a cell of exactly the limit is whole", std::string(kLimit, 'z'), repeated(kLimit, 'z')},
    {"a cut inside a two-byte sequence keeps the cell UTF-8", std::string(kLimit - 1, 'a') + "\xC3\xA9" + "bbb",
     repeated(kLimit - 1, 'a') + kEllipsis},
    {"a cut inside a four-byte sequence steps back to its start",
     std::string(kLimit - 3, 'a') + "\xF0\x9F\x98\x80" + "bbb", repeated(kLimit - 3, 'a') + kEllipsis},
    {"a run of continuation bytes is cut at most three bytes back", std::string(kLimit + 904, '\xB0'),
     repeated(kLimit - 3, u'\u00B0') + kEllipsis},
};

// caseName turns each description into the test's name.
INSTANTIATE_TEST_SUITE_P(Cells, DisplayTextTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return testing_support::caseName(info.param.what); });

TEST(DisplayFileName, DecodesAsTheSystemDoesAndEscapesLikeACell) {
  using platform::gui::displayFileName;
  EXPECT_EQ(displayFileName("scan.tif"), QStringLiteral("scan.tif"));
  EXPECT_EQ(displayFileName("caf\xC3\xA9.tif"), QStringLiteral("caf\u00E9.tif"));
  // The lone 0xE9 is read as Latin-1 é, so two names differing in one byte never show alike.
  EXPECT_EQ(displayFileName("caf\xE9.tif"), QStringLiteral("caf\u00E9.tif")) << "no U+FFFD: names stay apart";
  EXPECT_EQ(displayFileName("a\xE2\x80\xAE" "fit.tif"), QStringLiteral("a\\u{202E}fit.tif"));
  EXPECT_EQ(displayFileName("a\tb\x7F.tif"), QStringLiteral("a\\tb\\x7F.tif"));
}

TEST(WholeText, DecodesLikeTheScreenButKeepsEveryCharacterAndByte) {
  using platform::gui::wholeText;
  EXPECT_EQ(wholeText("Caf\xC3\xA9"), QStringLiteral("Caf\u00E9"));
  EXPECT_EQ(wholeText("Caf\xE9"), QStringLiteral("Caf\u00E9")) << "byte for byte where it is no UTF-8";
  // Controls stay raw here, NUL included, where displayText would escape them.
  EXPECT_EQ(wholeText(std::string("a\tb\x01\0c", 6)), QString::fromUtf16(u"a\tb\u0001\u0000c", 6));
  const std::string longCell(2 * kLimit, 'x');
  // Twice the limit comes back whole, with no ellipsis.
  EXPECT_EQ(wholeText(longCell), repeated(2 * kLimit, 'x'));
}

} // namespace
