/*
 * Moves a pace along a fixed ascending table and writes it as text. The table leaves out
 * unlimited, so stepping past its top and back down is handled apart.
 */
#include "platform/pace.h"

#include <array>
#include <cassert>

namespace pidemo {
namespace {

constexpr std::array<std::uint64_t, 12> kSteps = {
    1'000,     3'000,     10'000,     30'000,     100'000,     300'000,
    1'000'000, 3'000'000, 10'000'000, 30'000'000, 100'000'000, 300'000'000,
};
static_assert(kSteps.front() == Pace::kSlowestStep && kSteps.back() == Pace::kFastestStep);

}  // namespace

Pace Pace::PointsPerSecond(std::uint64_t points) {
  assert(points >= 1 && "a pace of 0 points a second would never sample: use Unlimited");
  return Pace(points);
}

std::uint64_t Pace::Points() const {
  assert(!IsUnlimited() && "an unlimited pace has no number of points a second");
  return points_per_second_;
}

Pace Pace::Slower() const {
  if (IsUnlimited()) return Pace(kSteps.back());
  // Walking down from the top finds the largest step below the pace: 20,000 gives 10,000. At 1,000
  // or less none is found and the pace stays.
  for (auto step = kSteps.rbegin(); step != kSteps.rend(); ++step) {
    if (*step < points_per_second_) return Pace(*step);
  }
  return *this;
}

Pace Pace::Faster() const {
  if (IsUnlimited()) return *this;
  for (const std::uint64_t step : kSteps) {
    if (step > points_per_second_) return Pace(step);
  }
  return Unlimited();
}

std::string Pace::Text() const {
  if (IsUnlimited()) return "as fast as possible";
  return GroupedDigits(points_per_second_) + " points/s";
}

std::string GroupedDigits(std::uint64_t value) {
  std::string digits = std::to_string(value);
  // The position is signed so that it can pass below zero: 1234567 gets commas at 4 and 1, then -2
  // ends the loop.
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), 1, ',');
  }
  return digits;
}

}  // namespace pidemo
