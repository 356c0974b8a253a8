/*
 * Turns the text of option values into numbers, times, screen sizes and point sources, and throws
 * OptionValueError with the quoted text when it cannot. Each parser checks the form of the whole
 * text first and the range afterwards, so the two kinds of mistake get different messages. Whole
 * numbers take two steps: ReadDecimalNumber splits the text into digits, fraction length and
 * exponent, and ParseWholeNumber combines them in integer arithmetic. No state is kept between
 * calls.
 */
#include "apps/common/option_values.h"

#include <array>
#include <cstdio>
#include <optional>

namespace pidemo {
namespace {

constexpr std::size_t kQuotedLength = 24;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
unsigned DigitValue(char c) { return static_cast<unsigned>(c - '0'); }

// Digits with single underscores between them, appended to `digits`
// without the underscores. False when there is no digit at `position`.
bool ReadDigitGroups(std::string_view text, std::size_t& position, std::string& digits) {
  if (position >= text.size() || !IsDigit(text[position])) return false;
  while (position < text.size()) {
    const char c = text[position];
    // An underscore is passed over only when a digit follows it. Otherwise `position` stays on it
    // and the caller finds text left over: "1__0" stops at the first underscore, so
    // ReadDecimalNumber returns false.
    if (IsDigit(c)) {
      digits += c;
    } else if (c != '_' || position + 1 >= text.size() || !IsDigit(text[position + 1])) {
      break;
    }
    ++position;
  }
  return true;
}

// Any exponent above this makes a non-zero value larger than every 64-bit
// number, so reading stops counting there.
constexpr unsigned kExponentCeiling = 100;

// The value is digits x 10^(exponent - fraction_digits). "2.5E3" gives digits "25",
// fraction_digits 1 and exponent 3, so 25 x 10^2 = 2500.
struct DecimalNumber {
  std::string digits;  // integer and fraction digits together
  std::size_t fraction_digits = 0;
  unsigned exponent = 0;  // capped at kExponentCeiling
};

// Appends to number.digits, so `number` must be freshly made. True only when the whole text was
// used up; on false `number` may be half filled.
bool ReadDecimalNumber(std::string_view text, DecimalNumber& number) {
  std::size_t position = 0;
  if (!ReadDigitGroups(text, position, number.digits)) return false;
  if (position < text.size() && text[position] == '.') {
    ++position;
    const std::size_t before = number.digits.size();
    if (!ReadDigitGroups(text, position, number.digits)) return false;
    number.fraction_digits = number.digits.size() - before;
  }
  if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
    ++position;
    // Only a plus sign is skipped. A minus is left for ReadDigitGroups, which finds no digit
    // there, so "1e-3" is refused as malformed.
    if (position < text.size() && text[position] == '+') ++position;
    std::string exponent_digits;
    if (!ReadDigitGroups(text, position, exponent_digits)) return false;
    for (const char c : exponent_digits) {
      number.exponent = number.exponent * 10 + DigitValue(c);
      // Capping after each digit keeps the next step at 100 x 10 + 9 at most, so a long exponent
      // cannot wrap the unsigned.
      if (number.exponent > kExponentCeiling) number.exponent = kExponentCeiling;
    }
  }
  return position == text.size();
}

}  // namespace

std::string QuotedValue(std::string_view text) {
  std::size_t shown = text.size();
  if (shown > kQuotedLength + 8) {
    shown = kQuotedLength;
    // Recognises a UTF-8 continuation byte (binary 10xxxxxx). If the first byte left out is one,
    // the cut falls inside a character, and the loop steps back until that character is left out
    // whole.
    const auto continues = [&](std::size_t at) {
      return (static_cast<unsigned char>(text[at]) & 0xC0U) == 0x80U;
    };
    while (shown > 0 && continues(shown)) --shown;
  }
  std::string quoted = "'";
  quoted += text.substr(0, shown);
  quoted += shown < text.size() ? "...' (" + std::to_string(text.size()) + " bytes)" : "'";
  return quoted;
}

std::uint64_t ParseWholeNumber(std::string_view text, std::uint64_t min, std::uint64_t max) {
  DecimalNumber number;
  if (!ReadDecimalNumber(text, number)) {
    throw OptionValueError(QuotedValue(text) +
                           " is not a whole number (write it like 25000, 1e7 or 10_000_000)");
  }
  const auto out_of_range = [&] {
    return OptionValueError(QuotedValue(text) + " is out of range: " + std::to_string(min) +
                            " to " + std::to_string(max));
  };

  // value = digits x 10^(exponent - fraction_digits); digits dropped from
  // the end for a negative power must all be zeros.
  std::string& digits = number.digits;
  std::size_t zeros_to_drop = 0;
  std::size_t tens_to_add = 0;
  if (number.exponent >= number.fraction_digits) {
    tens_to_add = number.exponent - number.fraction_digits;
  } else {
    zeros_to_drop = number.fraction_digits - number.exponent;
  }
  for (std::size_t i = 0; i < zeros_to_drop; ++i) {
    // `digits` cannot run empty here: it holds at least one integer digit besides the fraction
    // digits, and no more than fraction_digits are dropped. "2.50e1" drops one zero and leaves 25,
    // while "2.5" meets the 5 and is refused.
    if (digits.back() != '0') throw OptionValueError(QuotedValue(text) + " is not a whole number");
    digits.pop_back();
  }

  std::uint64_t value = 0;
  for (const char c : digits) {
    const unsigned digit = DigitValue(c);
    // Both checks come before the arithmetic they guard, so nothing wraps even when max is the
    // largest 64-bit number. With max 4294967295, "4294967296" reaches 429496729, which passes,
    // becomes 4294967290, and then the digit 6 exceeds the 5 still left.
    if (value > max / 10) throw out_of_range();
    value *= 10;
    if (digit > max - value) throw out_of_range();
    value += digit;
  }
  // Zero stays zero whatever the exponent, so "0e100" skips the loop; any other value soon passes
  // max and throws.
  for (std::size_t i = 0; i < tens_to_add && value != 0; ++i) {
    if (value > max / 10) throw out_of_range();
    value *= 10;
  }
  // The minimum can be tested only now, as the value grows from zero while the digits are read.
  if (value < min) throw out_of_range();
  return value;
}

TimeOfDay ParseTimeOfDay(std::string_view text) {
  constexpr std::string_view kPattern = "00:00:00.00";
  bool well_formed = text.size() == kPattern.size();
  // The length is compared first, so kPattern[i] stays within the pattern. A '0' in it stands for
  // any digit; other characters must match exactly.
  for (std::size_t i = 0; well_formed && i < text.size(); ++i) {
    well_formed = kPattern[i] == '0' ? IsDigit(text[i]) : text[i] == kPattern[i];
  }
  if (!well_formed) {
    throw OptionValueError(QuotedValue(text) + " is not a time of day of the form HH:MM:SS.cc");
  }
  // Reads two characters already known to be digits, so the result is 0 to 99 and fits in eight
  // bits.
  const auto field = [&](std::size_t at) {
    return static_cast<std::uint8_t>(DigitValue(text[at]) * 10 + DigitValue(text[at + 1]));
  };
  const TimeOfDay time{field(0), field(3), field(6), field(9)};
  // Hundredths need no test, since two digits cannot exceed 99.
  if (time.Hour > 23 || time.Minute > 59 || time.Second > 59) {
    throw OptionValueError(QuotedValue(text) +
                           " is not a time of day: it goes from 00:00:00.00 to 23:59:59.99");
  }
  return time;
}

std::string FormatTimeOfDay(const TimeOfDay& time) {
  // A valid time takes 11 characters and the terminating NUL; snprintf would cut a longer text
  // instead of writing past the array.
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%02u:%02u:%02u.%02u", unsigned{time.Hour},
                unsigned{time.Minute}, unsigned{time.Second}, unsigned{time.Hundredths});
  return text.data();
}

ScreenSize ParseScreenSize(std::string_view text) {
  // Splits at the first 'x'. Without one, the width is the whole text and the height is empty,
  // which is_number refuses; in "640x480x2" the height "480x2" fails because of its second 'x'.
  const std::size_t separator = text.find('x');
  const std::string_view width_text = text.substr(0, separator);
  const std::string_view height_text =
      separator == std::string_view::npos ? std::string_view{} : text.substr(separator + 1);
  const auto is_number = [](std::string_view digits) {
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!is_number(width_text) || !is_number(height_text)) {
    throw OptionValueError(QuotedValue(text) + " is not a screen size of the form WIDTHxHEIGHT");
  }
  const auto side = [](std::string_view digits) {
    // Longer than this is out of range whatever the digits; 0 says so.
    if (digits.size() > 9) return std::uint64_t{0};
    std::uint64_t value = 0;
    for (const char c : digits) value = value * 10 + DigitValue(c);
    return value;
  };
  const std::uint64_t width = side(width_text);
  const std::uint64_t height = side(height_text);
  constexpr auto kMaxSide = static_cast<std::uint64_t>(kMaxScreenSide);
  if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) {
    throw OptionValueError(QuotedValue(text) +
                           " is not a screen size: width and height go from 1 to " +
                           std::to_string(kMaxScreenSide));
  }
  // Multiplied in 64 bits after both sides are known to be at most 32768, so the product is at
  // most 1073741824 and cannot wrap.
  if (width * height > kMaxScreenPixels) {
    throw OptionValueError(QuotedValue(text) + " has " + std::to_string(width * height) +
                           " pixels, more than the " + std::to_string(kMaxScreenPixels) +
                           " a screen may have");
  }
  return {static_cast<int>(width), static_cast<int>(height)};
}

PointSource ParsePointSource(std::string_view text) {
  if (const std::optional<PointSource> named = PointSourceNamed(text)) return *named;
  std::string names;
  for (std::size_t i = 0; i < kPointSources.size(); ++i) {
    // Joins the names for the message: with three entries the second is preceded by a comma and
    // the last by " or ".
    if (i > 0) names += i + 1 == kPointSources.size() ? " or " : ", ";
    names += kPointSources[i].Name;
  }
  throw OptionValueError(QuotedValue(text) + " is not a source of points: " + names);
}

}  // namespace pidemo
