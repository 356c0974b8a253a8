/*
 * Pins down which texts the option parsers accept, the values they give and the exact messages
 * they refuse with. Each test runs tables of texts through one parser, with ErrorOf turning a
 * refusal into a string to compare. Texts of the wrong form and well-formed values out of range
 * are kept apart, since most parsers word the two differently.
 */
#include "apps/common/option_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace pidemo {
namespace {

constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();

// Fits values of up to 32 bytes; longer ones are shown shortened, as the QuotedValues test has it.
std::string Quoted(const char* text) {
  std::string quoted = "'";
  quoted += text;
  quoted += "'";
  return quoted;
}

// Only OptionValueError is caught, so an exception of another type still fails the test.
// "(accepted)" stands for no error.
std::string ErrorOf(auto parse) {
  try {
    parse();
  } catch (const OptionValueError& error) {
    return error.what();
  }
  return "(accepted)";
}

TEST(OptionValuesTest, WholeNumbersInEverySpelling) {
  // The value must be exact: 1.8446744073709551615e19 has 19 decimals and an exponent of 19, which
  // makes the largest 64-bit number, more digits than a double holds. 0e999 is 0 however large the
  // exponent, and 1_0e1_0 is 10 × 10^10.
  const std::pair<const char*, std::uint64_t> cases[] = {
      {"25000", 25000},
      {"10_000_000", 10000000},
      {"1e7", 10000000},
      {"1E7", 10000000},
      {"1e+7", 10000000},
      {"2.5e3", 2500},
      {"1.000e3", 1000},
      {"0.5e1", 5},
      {"007", 7},
      {"1_0e1_0", 100000000000},
      {"0e999", 0},
      {"18446744073709551615", kLargest},
      {"1.8446744073709551615e19", kLargest},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(ParseWholeNumber(text, 0, kLargest), value) << text;
  }
}

TEST(OptionValuesTest, WhatIsNotAWholeNumber) {
  for (const char* text :
       {"",     "abc", "-5", "+5",   " 1",   "1 ", "1 000", "1.5", "2.55e1", "1e-3",
        "1__0", "_1",  "1_", "1._5", "0x10", "1e", "1.",    ".5",  "1e2.0",  "1,000"}) {
    const std::string error = ErrorOf([&] { ParseWholeNumber(text, 0, kLargest); });
    // Compares only the start of the message; what follows it is left open.
    EXPECT_EQ(error.rfind(Quoted(text) + " is not a whole number", 0), 0u) << error;
  }
}

TEST(OptionValuesTest, WholeNumbersOutOfRange) {
  EXPECT_EQ(ErrorOf([] { ParseWholeNumber("0", 1, 10); }), "'0' is out of range: 1 to 10");
  EXPECT_EQ(ErrorOf([] { ParseWholeNumber("11", 1, 10); }), "'11' is out of range: 1 to 10");
  EXPECT_EQ(ParseWholeNumber("1e1", 1, 10), 10u);
  EXPECT_EQ(ParseWholeNumber("4294967295", 0, 4294967295), 4294967295u);
  // The first is one above the limit; the last two do not even fit 64 bits and must still give the
  // same message.
  for (const char* text : {"4294967296", "1e10", "5e999", "99999999999999999999999"}) {
    EXPECT_EQ(ErrorOf([&] { ParseWholeNumber(text, 0, 4294967295); }),
              Quoted(text) + " is out of range: 0 to 4294967295");
  }
  // This is 2^64, which would wrap to 0 in 64 bits and so fall within the range. Only the refusal
  // is checked, not its words.
  EXPECT_NE(ErrorOf([] { ParseWholeNumber("18446744073709551616", 0, kLargest); }), "(accepted)");
}

TEST(OptionValuesTest, TimesOfDay) {
  const auto time = ParseTimeOfDay("12:34:56.78");
  EXPECT_EQ(time.Hour, 12);
  EXPECT_EQ(time.Minute, 34);
  EXPECT_EQ(time.Second, 56);
  EXPECT_EQ(time.Hundredths, 78);
  // Going there and back shows that the leading zeros are kept.
  for (const char* text : {"00:00:00.00", "23:59:59.99", "09:05:01.00"}) {
    EXPECT_EQ(FormatTimeOfDay(ParseTimeOfDay(text)), text);
  }
  for (const char* text : {"24:00:00.00", "12:60:00.00", "12:00:60.00"}) {
    EXPECT_EQ(ErrorOf([&] { ParseTimeOfDay(text); }),
              Quoted(text) + " is not a time of day: it goes from 00:00:00.00 to 23:59:59.99");
  }
  for (const char* text : {"", "1:02:03.04", "12:34:56", "12:34:56.789", "12-34-56.78",
                           "12:34:5a.78", " 12:34:56.78"}) {
    EXPECT_EQ(ErrorOf([&] { ParseTimeOfDay(text); }),
              Quoted(text) + " is not a time of day of the form HH:MM:SS.cc");
  }
}

TEST(OptionValuesTest, ScreenSizes) {
  for (const auto& [text, width, height] : {std::tuple{"640x480", 640, 480},
                                            {"1x1", 1, 1},
                                            {"640x658", 640, 658},
                                            {"32768x8192", 32768, 8192},
                                            {"8192x32768", 8192, 32768}}) {
    const ScreenSize screen = ParseScreenSize(text);
    EXPECT_EQ(screen.Width, width) << text;
    EXPECT_EQ(screen.Height, height) << text;
  }
  for (const char* text :
       {"640*480", "640X480", "x480", "640x", "640x480x3", " 640x480", "-1x5", "", "x"}) {
    EXPECT_EQ(ErrorOf([&] { ParseScreenSize(text); }),
              Quoted(text) + " is not a screen size of the form WIDTHxHEIGHT");
  }
  // A side is checked apart from the area: 32769x1 has few pixels but is one too wide.
  for (const char* text : {"0x480", "640x0", "32769x1", "1x32769", "99999999999x1"}) {
    EXPECT_EQ(ErrorOf([&] { ParseScreenSize(text); }),
              Quoted(text) + " is not a screen size: width and height go from 1 to 32768");
  }
  // 32768 × 8193 is one row of 32768 pixels above the limit, which 32768x8192 meets exactly.
  EXPECT_EQ(ErrorOf([] { ParseScreenSize("32768x8193"); }),
            "'32768x8193' has 268468224 pixels, more than the 268435456 a screen may have");
}

// A message shows a long value cut short, at a character's start, with its
// length, so that thousands of characters do not make a message as long.
TEST(OptionValuesTest, QuotedValues) {
  const std::string thirty_two(32, '1');
  const std::string e_acute = "\xC3\xA9";
  struct Case {
    std::string text;
    std::string shown;
  };
  // 32 bytes are shown whole, while 33 are cut to 24. The accented letter takes two bytes: after
  // 23 letters it would straddle the cut, so it is dropped and 23 bytes remain; after 22 it ends
  // right at byte 24 and stays. The length given is that of the whole text, 23 + 2 + 10 = 35.
  const Case cases[] = {
      {"12x", "'12x'"},
      {thirty_two, "'" + thirty_two + "'"},
      {thirty_two + "1", "'" + std::string(24, '1') + "...' (33 bytes)"},
      {std::string(23, 'a') + e_acute + std::string(10, 'b'),
       "'" + std::string(23, 'a') + "...' (35 bytes)"},
      {std::string(22, 'a') + e_acute + std::string(10, 'b'),
       "'" + std::string(22, 'a') + e_acute + "...' (34 bytes)"},
  };
  for (const Case& c : cases) EXPECT_EQ(QuotedValue(c.text), c.shown);
}

}  // namespace
}  // namespace pidemo
