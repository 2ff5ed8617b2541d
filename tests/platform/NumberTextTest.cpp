/*
 * Checks the number formatting helpers (hexText, decimalText, realText and groupedText) against
 * fixed expected texts. realText is also tested by parsing its output back with std::from_chars
 * and comparing the result to the original double.
 */
#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

using namespace platform;

TEST(NumberTextTest, HexIsUpperCaseWithoutLeadingZerosAndNegativesAtTheirOwnWidth) {
  EXPECT_EQ(hexText(std::uint64_t{0}), "0");
  EXPECT_EQ(hexText(std::int64_t{0x4949}), "4949");
  EXPECT_EQ(hexText(std::int64_t{0xABCDEF}), "ABCDEF");
  EXPECT_EQ(hexText(std::uint64_t{UINT64_MAX}), "FFFFFFFFFFFFFFFF");
  // A negative value prints as its two's-complement bits at its own type's width: int8 -1 gives
  // "FF", while int64 -1 gives sixteen F's.
  EXPECT_EQ(hexText(std::int8_t{-1}), "FF");
  EXPECT_EQ(hexText(std::int8_t{-128}), "80");
  EXPECT_EQ(hexText(std::int8_t{42}), "2A");
  EXPECT_EQ(hexText(std::int64_t{-1}), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(hexText(std::int64_t{-2}), "FFFFFFFFFFFFFFFE");
}

TEST(NumberTextTest, DecimalKeepsTheSign) {
  EXPECT_EQ(decimalText(0), "0");
  EXPECT_EQ(decimalText(-5), "-5");
  EXPECT_EQ(decimalText(4294967295), "4294967295");
  // The most negative int64 has no positive counterpart, yet every digit must appear.
  EXPECT_EQ(decimalText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(NumberTextTest, RealTextIsShortestRoundTripWithFixedSpecialTexts) {
  EXPECT_EQ(realText(0.5), "0.5");
  EXPECT_EQ(realText(1.0), "1");
  EXPECT_EQ(realText(-2.0), "-2");
  EXPECT_EQ(realText(1.0 / 0.0), "inf");
  EXPECT_EQ(realText(-1.0 / 0.0), "-inf");
  EXPECT_EQ(realText(std::nan("")), "nan");
  // A NaN's sign is dropped, so both NaNs give "nan".
  EXPECT_EQ(realText(-std::nan("")), "nan");
  // Each text parsed back with from_chars must give exactly the same double, so the shortest text
  // still carries every needed digit.
  for (double v : {0.1, 1.0 / 3.0, 3e9, 72.0 / 1.0, 2.8284271247461903, 1e-300, 123456789.125}) {
    const std::string text = realText(v);
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(back, v) << text;
  }
}

TEST(NumberTextTest, RealTextHasNoExponentFromOneTenMillionthToBelowTenToTheTwentyOne) {
  // The cases sit on either side of the exponent bounds: 1e-7 stays fixed but 9.5e-8 does not, and
  // 1e20 stays fixed but 1e21 does not. Negative zero prints without its sign.
  const std::pair<double, const char*> cases[] = {
      {100000.0, "100000"},         {1.0 / 10000.0, "0.0001"},
      {-0.0, "0"},                  {0.0 / -5.0, "0"},
      {1e-7, "0.0000001"},          {1.5e-7, "0.00000015"},
      {-1.0 / 30000.0, "-0.000033333333333333335"},
      {9.5e-8, "9.5e-08"},          {1e20, "100000000000000000000"},
      {1e21, "1e+21"},              {-4.5e300, "-4.5e+300"},
      {4294967295.0, "4294967295"}, {std::numeric_limits<double>::denorm_min(), "5e-324"},
  };
  for (const auto& [value, text] : cases)
    EXPECT_EQ(realText(value), text) << value;
}

TEST(NumberTextTest, GroupedTextGroupsByThousands) {
  EXPECT_EQ(groupedText(0), "0");
  EXPECT_EQ(groupedText(999), "999");
  EXPECT_EQ(groupedText(1000), "1,000");
  EXPECT_EQ(groupedText(1048576), "1,048,576");
  // A double holding a whole number is grouped as an integer would be.
  EXPECT_EQ(groupedText(4294967295.0), "4,294,967,295");
  EXPECT_EQ(groupedText(-1234567), "-1,234,567");
  EXPECT_EQ(groupedText(-12), "-12");
}
