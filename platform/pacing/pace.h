#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pidemo {

// How fast the sampling loop may go: a steady number of points a second,
// a pace that grows with the points (GrowingPace, for watching), or as fast
// as the machine allows (unlimited, where pidemo starts unless told
// otherwise). Slower and Faster step along a ladder of about x3 steps,
//   1,000 -> 3,000 -> 10,000 -> 30,000 -> ... -> 300,000,000 -> unlimited,
// from any pace to the next step below or above it: from 20,000 slower is
// 10,000 and faster 30,000. Nothing is slower than the slowest step unless
// asked for (--pace 10): from there Slower stays and Faster is 1,000.
//
// The growing pace steps off onto the ladder: faster is unlimited (any
// step above its rate of the moment it overtakes within seconds, so that
// "faster" would soon be slower), slower is the step below its rate at the
// total reached (At(total).Slower()).
class Pace {
 public:
  static constexpr std::uint64_t kSlowestStep = 1'000;
  static constexpr std::uint64_t kFastestStep = 300'000'000;

  static constexpr Pace Unlimited() { return Pace(Kind::kUnlimited, 0); }
  static constexpr Pace Growing() { return Pace(Kind::kGrowing, 0); }
  // points >= 1.
  static Pace PointsPerSecond(std::uint64_t points);

  bool IsUnlimited() const { return kind_ == Kind::kUnlimited; }
  bool IsGrowing() const { return kind_ == Kind::kGrowing; }
  // Points a second; only for a steady pace.
  std::uint64_t Points() const;
  // The steady pace it holds once `total` points are made: the growing
  // pace's rate then, rounded; any other pace is itself.
  Pace At(std::int64_t total) const;

  // Slower is not for a growing pace: take At(total) first. Faster from
  // it is unlimited.
  Pace Slower() const;
  Pace Faster() const;

  // "as fast as possible", "10,000 points/s" or "growing tenfold every 25 s".
  std::string Text() const;

  friend bool operator==(const Pace&, const Pace&) = default;

 private:
  enum class Kind : std::uint8_t { kSteady, kUnlimited, kGrowing };

  constexpr Pace(Kind kind, std::uint64_t points_per_second)
      : kind_(kind), points_per_second_(points_per_second) {}

  Kind kind_;
  std::uint64_t points_per_second_;  // 0 unless steady
};

// The fastest pace that can be asked for (pidemo --pace, the page's
// ?pace=): beyond any machine of today.
inline constexpr std::uint64_t kMaxPace = 1'000'000'000'000;

// The paces that have a name where a pace is asked for (pidemo --pace, the
// page's ?pace=): "max" is unlimited, "growing" the growing pace; any other
// text is none of them.
std::optional<Pace> NamedPace(std::string_view name);

// Decimal digits in groups of three: 1234567 -> "1,234,567", 0 -> "0".
std::string GroupedDigits(std::uint64_t value);

}  // namespace pidemo
