#pragma once

#include <cstdint>
#include <string>

namespace pidemo {

// How fast the sampling loop may go: a number of points a second, or as
// fast as the machine allows (unlimited, where every run starts unless told
// otherwise). Slower and Faster step along a ladder of about x3 steps,
//   1,000 -> 3,000 -> 10,000 -> 30,000 -> ... -> 300,000,000 -> unlimited,
// from any pace to the next step below or above it: from 20,000 slower is
// 10,000 and faster 30,000. Nothing is slower than the slowest step unless
// asked for (--pace 10): from there Slower stays and Faster is 1,000.
class Pace {
 public:
  static constexpr std::uint64_t kSlowestStep = 1'000;
  static constexpr std::uint64_t kFastestStep = 300'000'000;

  static constexpr Pace Unlimited() { return Pace(0); }
  // points >= 1.
  static Pace PointsPerSecond(std::uint64_t points);

  bool IsUnlimited() const { return points_per_second_ == 0; }
  // Points a second; not for an unlimited pace.
  std::uint64_t Points() const;

  Pace Slower() const;
  Pace Faster() const;

  // "as fast as possible" or "10,000 points/s".
  std::string Text() const;

  friend bool operator==(const Pace&, const Pace&) = default;

 private:
  constexpr explicit Pace(std::uint64_t points_per_second)
      : points_per_second_(points_per_second) {}

  std::uint64_t points_per_second_;  // 0: unlimited
};

// The fastest pace that can be asked for (pidemo --pace, the page's
// ?pace=): beyond any machine of today.
inline constexpr std::uint64_t kMaxPace = 1'000'000'000'000;

// Decimal digits in groups of three: 1234567 -> "1,234,567", 0 -> "0".
std::string GroupedDigits(std::uint64_t value);

}  // namespace pidemo
