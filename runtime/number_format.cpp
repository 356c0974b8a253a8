/*
 * Turns integers into decimal text and picks the precision code that FormatReal hands to RealText.
 */
#include "runtime/number_format.h"

#include <array>

namespace pidemo {

BoundedText<32> IntegerText(std::int64_t value) {
  // The magnitude in unsigned arithmetic, so that INT64_MIN has one.
  std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::array<char, 20> digits{};
  std::size_t start = digits.size();
  // Tests after the first digit, so that zero still gives "0".
  do {
    digits[--start] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);

  BoundedText<32> text;
  if (value < 0) text.Append('-');
  text.Append(std::string_view(digits.data() + start, digits.size() - start));
  return text;
}

int RealPrecisionCode(std::int16_t width, std::int16_t decimals) {
  if (decimals >= 0) return decimals;
  // Without the cap a width of 5 would give 3, which means fixed form.
  return std::min(8 - int{width}, -2);
}

}  // namespace pidemo
