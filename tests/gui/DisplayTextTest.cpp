#include "platform/gui/DisplayText.h"
#include "support/TestNames.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using platform::gui::displayText;
using platform::gui::kMaxDisplayBytes;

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
};

INSTANTIATE_TEST_SUITE_P(Cells, DisplayTextTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return testing_support::caseName(info.param.what); });

TEST(DisplayFileName, DecodesAsTheSystemDoesAndEscapesLikeACell) {
  using platform::gui::displayFileName;
  EXPECT_EQ(displayFileName("scan.tif"), QStringLiteral("scan.tif"));
  EXPECT_EQ(displayFileName("caf\xC3\xA9.tif"), QStringLiteral("caf\u00E9.tif"));
  EXPECT_EQ(displayFileName("caf\xE9.tif"), QStringLiteral("caf\u00E9.tif")) << "no U+FFFD: names stay apart";
  EXPECT_EQ(displayFileName("a\xE2\x80\xAE" "fit.tif"), QStringLiteral("a\\u{202E}fit.tif"));
  EXPECT_EQ(displayFileName("a\tb\x7F.tif"), QStringLiteral("a\\tb\\x7F.tif"));
}

TEST(DisplayTextLimit, CutsALongCellAndEndsItInAnEllipsis) {
  const QString shown = displayText(std::string(kMaxDisplayBytes + 1000, 'a'));
  EXPECT_EQ(shown, QString(static_cast<qsizetype>(kMaxDisplayBytes), QLatin1Char('a')) + QChar(0x2026));
}

TEST(DisplayTextLimit, KeepsAUtf8CellUtf8WhenTheCutFallsInsideASequence) {
  // The two bytes of "é" straddle the limit; cutting between them must not turn the cell into Latin-1.
  std::string bytes(kMaxDisplayBytes - 1, 'a');
  bytes += "\xC3\xA9";
  bytes += std::string(10, 'b');
  const QString shown = displayText(bytes);
  EXPECT_EQ(shown, QString(static_cast<qsizetype>(kMaxDisplayBytes - 1), QLatin1Char('a')) + QChar(0x2026));
}

TEST(DisplayTextLimit, ShowsACellOfExactlyTheLimitWhole) {
  EXPECT_EQ(displayText(std::string(kMaxDisplayBytes, 'z')),
            QString(static_cast<qsizetype>(kMaxDisplayBytes), QLatin1Char('z')));
}

} // namespace
