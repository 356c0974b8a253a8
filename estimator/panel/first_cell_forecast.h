#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace pidemo {

// The first character of the panel's approximation text for these counts,
// told from a division of doubles instead of the formatting, or nothing
// where that division cannot be trusted. A refresh that nobody sees has to
// draw only the first cell of each slot at once (it overlaps the square's
// edge and the hit map; the other cells wait for a later refresh), so a
// refresh whose first cells stay as they are need not even be formatted.
//
//   ForecastApproxFirstCell(364, 2500)                → '2'  (2.3296)
//   ForecastApproxFirstCell(2400, 2500)               → '1'  (15.36)
//   ForecastApproxFirstCell(2'999'999'999'999, 16e12) → nothing: 3 − 10^−12,
//                                                       which packs to 3.0
//
// Where it answers, the counts' texts (at most 19 digits in 20 places) and
// the error's (a magnitude, whose sign place is blank) start with a blank.
//
// Why the answer is right, for 0 ≤ inside ≤ total, 0 < total and inside
// below 2^59; elsewhere it answers nothing. Let q = 16 × inside / total
// exactly, from 0 to 16.
// 1. The double quotient d = 16.0 × inside / total: each count rounds to a
//    double with a relative error of 2^−53 at most (none up to 2^53), the
//    16 is exact, and the division rounds once more, so d is within
//    3 × 2^−53 of q relatively: |d − q| ≤ 16 × 3 × 2^−53 ≈ 5.4 × 10^−15.
// 2. The panel's value v (PanelApproximation): 16 × inside is exact in 64
//    bits, since inside < 2^59 keeps it below 2^63 (from 2^59 on it wraps,
//    and v has nothing to do with q any more). The extended quotient is
//    within half a unit of its 64th bit of q, 2^−61 below 16, and packing
//    it into the 48-bit real's 40-bit significand moves it by at most half
//    a unit of the 40th bit, 2^−37 from 8 to 16 and less below:
//    |v − q| ≤ 2^−37 + 2^−61 < 7.3 × 10^−12.
// 3. So |d − v| < 7.3 × 10^−12. When d lies more than kMargin = 10^−9 from
//    every integer, strictly between n and n + 1, so does v.
// 4. The text shows v's 18 significant digits (v × 10^(17 − E) rounded to
//    an integer, E its decimal exponent), so its integer digit carries up
//    only for v within 5 × 10^−18 of the next integer (from 1 to 10; below 1
//    within 5 × 10^−19), give or take the scaling's rounding of about 10^−19.
//    No v of step 3 is that close: from 1 to 16 the 48-bit reals are
//    multiples of 2^−39, so one that is not an integer lies at least
//    2^−39 ≈ 1.8 × 10^−12 from every integer, and below 1 the largest is
//    1 − 2^−40. The text therefore starts with n's digit, or with the "1"
//    of 10 to 16.
// The margin has to exceed only the 7.3 × 10^−12 of step 3; 10^−9 leaves
// room to spare, and the counts it turns away (a quotient that close to an
// integer) merely cost a formatting.
namespace first_cell_forecast {

// n where the proof above puts the panel's value strictly between n and
// n + 1 (n from 0 to 15); nothing elsewhere.
inline std::optional<int> ProvenIntegerPart(std::int64_t inside_count, std::int64_t total_count) {
  constexpr std::int64_t kProductWraps = std::int64_t{1} << 59;  // 16 × inside reaches 2^63
  if (total_count <= 0 || inside_count < 0 || inside_count > total_count ||
      inside_count >= kProductWraps) {
    return std::nullopt;
  }
  const double quotient =
      16.0 * static_cast<double>(inside_count) / static_cast<double>(total_count);
  const double whole = std::floor(quotient);
  constexpr double kMargin = 1e-9;
  if (quotient - whole <= kMargin || whole + 1 - quotient <= kMargin) return std::nullopt;
  return static_cast<int>(whole);
}

inline char FirstCellOf(int integer_part) {
  return integer_part < 10 ? static_cast<char>('0' + integer_part) : '1';
}

}  // namespace first_cell_forecast

inline std::optional<char> ForecastApproxFirstCell(std::int64_t inside_count,
                                                   std::int64_t total_count) {
  const std::optional<int> whole =
      first_cell_forecast::ProvenIntegerPart(inside_count, total_count);
  if (!whole) return std::nullopt;
  return first_cell_forecast::FirstCellOf(*whole);
}

// The first cell of every refresh in the next `points` points from these
// counts, wherever those points land, or nothing where the proof does not
// reach all of them.
//
//   ForecastApproxFirstCellWithin(7'854'000, 40'000'000, 25'000) → '3'
//                                                 (3.1396 to 3.1497)
//   ForecastApproxFirstCellWithin(1'500, 7'000, 9'000) → nothing: 1.5 to
//                         10.5, and both ends start with "1"
//
// A refresh at a total t up to total + points has between inside and
// inside + (t − total) points inside, so its quotient q lies between
// 16 × inside / (total + points) and 16 × (inside + points) / (total +
// points) (the quotient of the most inside grows with t, as inside ≤
// total). Where the proof above puts both ends in (n, n + 1), their double
// quotients lie more than the margin inside it, so q lies more than
// 10^−9 − 5.4 × 10^−15 inside it, well beyond the 7.3 × 10^−12 of step 3;
// and fewer than 2^59 are inside at either end. Steps 2 to 4 then hold for
// q as they do for the ends: its text starts as n's does.
inline std::optional<char> ForecastApproxFirstCellWithin(std::int64_t inside_count,
                                                         std::int64_t total_count,
                                                         std::int64_t points) {
  if (points < 0 || total_count > std::numeric_limits<std::int64_t>::max() - points) {
    return std::nullopt;
  }
  const std::int64_t last_total = total_count + points;
  const std::optional<int> lowest =
      first_cell_forecast::ProvenIntegerPart(inside_count, last_total);
  const std::optional<int> highest =
      first_cell_forecast::ProvenIntegerPart(inside_count + points, last_total);
  if (!lowest || lowest != highest) return std::nullopt;
  return first_cell_forecast::FirstCellOf(*lowest);
}

}  // namespace pidemo
