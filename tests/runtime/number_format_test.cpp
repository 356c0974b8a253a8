/*
 * Checks the conversion of integers and extended reals to text in bounded buffers. A number first
 * becomes digits, then is right-aligned to a requested width, and finally the buffer's capacity
 * limits the result. For reals, width and decimals together also choose between fixed and
 * scientific notation and set how many digits appear. The expected strings are exact, blanks
 * included.
 */
#include "runtime/number_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/runtime/extended_bits.h"

namespace pidemo {
namespace {

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

TEST(NumberFormatTest, IntegerTextOfEveryWidthOfInt64) {
  EXPECT_EQ(IntegerText(0).View(), "0");
  EXPECT_EQ(IntegerText(7).View(), "7");
  EXPECT_EQ(IntegerText(-2147483648).View(), "-2147483648");
  EXPECT_EQ(IntegerText(std::numeric_limits<std::int64_t>::max()).View(), "9223372036854775807");
  // The minimum has no positive counterpart in int64_t, so its digits can't be produced by simply
  // negating it. With the sign it takes 20 characters, the longest text an int64_t needs.
  EXPECT_EQ(IntegerText(std::numeric_limits<std::int64_t>::min()).View(), "-9223372036854775808");
}

// A width pads but does not shorten: five characters in width 3 stay whole. Only the capacity
// cuts, and it caps the padding too, so width 20 gives three blanks before 12345, eight characters
// in all.
TEST(NumberFormatTest, FitToWidth) {
  struct Case {
    std::string_view text;
    std::int16_t width;
    std::string expected;
  };
  // Capacity 8.
  const std::vector<Case> cases = {
      {"12345", 8, "   12345"},
      {"12345", 6, " 12345"},
      {"12345", 5, "12345"},
      {"12345", 3, "12345"},
      {"12345", 0, "12345"},
      {"12345", -7, "12345"},
      {"12345", 20, "   12345"},
      {"123456789", 4, "12345678"},
      {"123456789", 20, "12345678"},
      {"", 3, "   "},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    BoundedText<8> dest;
    // The old content must vanish, which shows that FitToWidth replaces the destination and does
    // not append to it.
    dest.Append("old");
    FitToWidth(c.text, c.width, dest);
    EXPECT_EQ(dest.View(), c.expected) << c.text << " width " << c.width;
  }
}

TEST(NumberFormatTest, FormatIntegerRightAlignsCounts) {
  BoundedText<20> text;
  FormatInteger(2500, 20, text);
  EXPECT_EQ(text.View(), Blanks(16) + "2500");
  FormatInteger(0, 20, text);
  EXPECT_EQ(text.View(), Blanks(19) + "0");
  FormatInteger(-2147483648, 20, text);
  EXPECT_EQ(text.View(), Blanks(9) + "-2147483648");
  FormatInteger(std::numeric_limits<std::int64_t>::min(), 20, text);
  EXPECT_EQ(text.View(), "-9223372036854775808");
  FormatInteger(4294967296, 20, text);  // a 64-bit count past 2^32
  EXPECT_EQ(text.View(), Blanks(10) + "4294967296");
  FormatInteger(12345, 3, text);
  EXPECT_EQ(text.View(), "12345");

  BoundedText<4> narrow;
  // The capacity of 4 wins over the width of 8, and the leading digits are the ones kept.
  FormatInteger(12345, 8, narrow);
  EXPECT_EQ(narrow.View(), "1234");
}

TEST(NumberFormatTest, PrecisionCodeFromWidthAndDecimals) {
  struct Case {
    std::int16_t width;
    std::int16_t decimals;
    int expected;
  };
  // Decimals of 0 or more are returned as they are. Any negative count asks for scientific
  // notation, and the result is minus the digit count: width less 8, but at least 2. So width 20
  // gives -12, and width 5 gives -2.
  const std::vector<Case> cases = {
      {20, 20, 20},  {20, 0, 0},   {0, 2, 2},   {20, -1, -12}, {26, -1, -18},
      {30, -5, -22}, {10, -1, -2}, {5, -1, -2}, {-3, -1, -2},  {32767, -32768, -32759},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RealPrecisionCode(c.width, c.decimals), c.expected)
        << "width " << c.width << " decimals " << c.decimals;
  }
}

TEST(NumberFormatTest, FormatRealInAField) {
  struct Case {
    const char* what;
    ExtendedReal value;
    std::int16_t width;
    std::int16_t decimals;
    std::string expected;
  };
  // The 8 characters besides the digits are the leading blank or sign, the point and an exponent
  // such as E+0000. Fixed notation stops at 18 decimals here, and the final 0 of pi fills a place
  // beyond its 18 significant digits.
  const std::vector<Case> cases = {
      {"pi", Ext(0x4000, 0xC90FDAA22168C235), 20, 20, "3.141592653589793240"},
      {"zero, scientific", Ext(0x0000, 0), 20, -1, " 0.00000000000E+0000"},
      {"-0, its 21 characters cut to 20", Ext(0x8000, 0), 20, 20, "-0.00000000000000000"},
      {"-2.5 cut to 20", Ext(0xC000, 0xA000000000000000), 20, 20, "-2.50000000000000000"},
      {"16 cut to 20", Ext(0x4003, 0x8000000000000000), 20, 20, "16.00000000000000000"},
      {"3.14159 in width 5: two digits, longer than the field", Ext(0x4000, 0xC90FCF80DC33721D), 5,
       -1, " 3.1E+0000"},
      {"9.9999999999995 carries into the exponent", Ext(0x4002, 0x9FFFFFFFFFF73433), 20, -1,
       " 1.00000000000E+0001"},
      {"infinity", Ext(0x7FFF, 0x8000000000000000), 20, 20, Blanks(17) + "INF"},
      {"-infinity", Ext(0xFFFF, 0x8000000000000000), 20, -1, Blanks(16) + "-INF"},
      {"NaN", Ext(0xFFFF, 0xC000000000000000), 20, 20, Blanks(17) + "NAN"},
  };
  for (const Case& c : cases) {
    BoundedText<20> text;
    FormatReal(c.value, c.width, c.decimals, text);
    EXPECT_EQ(text.View(), c.expected) << c.what;
  }

  // Width 26 and more gives 18 digits.
  BoundedText<30> wide;
  // The text is 26 characters long, so it needs this larger buffer; a capacity of 20 would cut off
  // the exponent.
  FormatReal(Ext(0x4000, 0xC90FDAA22168C235), 26, -1, wide);
  EXPECT_EQ(wide.View(), " 3.14159265358979324E+0000");
}

}  // namespace
}  // namespace pidemo
