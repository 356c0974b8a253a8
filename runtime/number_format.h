#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/bounded_text.h"
#include "runtime/extended_real.h"
#include "runtime/real_text.h"

namespace pidemo {

// Numbers as right-aligned text of a requested width in a BoundedText, as
// the statistics panel draws them. Nothing is allocated, and nothing fails:
// every value, width and decimals gives a text no longer than the
// destination's capacity.
//
//   BoundedText<20> text;
//   FormatInteger(2500, 20, text);        // 16 blanks, "2500"
//   FormatReal(pi, 20, 20, text);         // "3.141592653589793240"
//   FormatReal(error, 20, -1, text);      // " 8.07346410841E-0004"

// "-" for a negative value, then the digits of the magnitude without leading
// zeros, "0" for zero. At most 20 characters: INT64_MIN gives
// "-9223372036854775808".
BoundedText<32> IntegerText(std::int64_t value);

// The text right-aligned in the field: with w = min(width, Capacity) and n =
// min(length of text, Capacity), w − n blanks and the first n characters of
// the text, where w is raised to n when smaller. So a width above the
// capacity acts as the capacity, a width below the text's length (zero or
// negative too) gives the bare text, and a text longer than the capacity
// loses its right end:
//   FitToWidth("12345", 8, BoundedText<20>)  → "   12345"
//   FitToWidth("12345", 3, BoundedText<20>)  → "12345"
//   FitToWidth("12345", 8, BoundedText<4>)   → "1234"
// text must not view dest itself.
template <std::size_t Capacity>
void FitToWidth(std::string_view text, std::int16_t width, BoundedText<Capacity>& dest) {
  const std::size_t kept = std::min(text.size(), Capacity);
  const std::size_t fitted = width > static_cast<std::ptrdiff_t>(kept)
                                 ? std::min(static_cast<std::size_t>(width), Capacity)
                                 : kept;
  dest.Clear();
  dest.AppendRepeated(' ', fitted - kept);
  dest.Append(text.substr(0, kept));
}

// RealText's precision code for a field: decimals when it is 0 or more;
// otherwise scientific with its digit count from the width, 8 − width but
// never more than −2 (width 20 gives 12 digits, 26 or more 18 after
// RealText's clamp, 10 or less 2).
int RealPrecisionCode(std::int16_t width, std::int16_t decimals);

template <std::size_t Capacity>
void FormatInteger(std::int64_t value, std::int16_t width, BoundedText<Capacity>& dest) {
  FitToWidth(IntegerText(value).View(), width, dest);
}

// Fixed form with `decimals` decimals (18 at most) when decimals ≥ 0,
// scientific form otherwise; see RealText for the digits.
//   FormatReal(-2.5, 20, 20, BoundedText<20>)  → "-2.50000000000000000"
//                                                (21 characters cut to 20)
template <std::size_t Capacity>
void FormatReal(ExtendedReal value, std::int16_t width, std::int16_t decimals,
                BoundedText<Capacity>& dest) {
  FitToWidth(RealText(value, RealPrecisionCode(width, decimals)).View(), width, dest);
}

}  // namespace pidemo
