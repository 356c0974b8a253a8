/*
 * Represents a pace as a kind plus a number, and moves it along a fixed ladder of steps. A growing
 * pace has no number of its own: At asks GrowingPace for the rate at a given total and returns a
 * steady pace, which Slower and Points can then work with. The functions return new values and
 * leave the pace they are called on as it was.
 */
#include "platform/pacing/pace.h"

#include <array>
#include <cassert>
#include <cmath>

#include "platform/pacing/growing_pace.h"

namespace pidemo {
namespace {

// Must stay in ascending order: Slower and Faster each take the first match in their direction.
constexpr std::array<std::uint64_t, 12> kSteps = {
    1'000,     3'000,     10'000,     30'000,     100'000,     300'000,
    1'000'000, 3'000'000, 10'000'000, 30'000'000, 100'000'000, 300'000'000,
};
static_assert(kSteps.front() == Pace::kSlowestStep && kSteps.back() == Pace::kFastestStep);

}  // namespace

Pace Pace::PointsPerSecond(std::uint64_t points) {
  assert(points >= 1 && "a pace of 0 points a second would never sample: use Unlimited");
  return Pace(Kind::kSteady, points);
}

std::uint64_t Pace::Points() const {
  assert(kind_ == Kind::kSteady && "only a steady pace has one number of points a second");
  return points_per_second_;
}

Pace Pace::At(std::int64_t total) const {
  if (!IsGrowing()) return *this;
  // At 1,000,000 points the rate is about 92,103 a second, so slower from there is 30,000. The
  // rate is at least kStartingRate, so rounding cannot give the 0 that PointsPerSecond forbids.
  return PointsPerSecond(static_cast<std::uint64_t>(std::llround(GrowingPace::RateAt(total))));
}

Pace Pace::Slower() const {
  assert(!IsGrowing() && "a growing pace has no step below it until the total is known: At(total)");
  if (IsUnlimited()) return PointsPerSecond(kSteps.back());
  for (auto step = kSteps.rbegin(); step != kSteps.rend(); ++step) {
    // Strictly less, so that a pace already on a step moves off it: 10,000 goes to 3,000.
    if (*step < points_per_second_) return PointsPerSecond(*step);
  }
  return *this;
}

Pace Pace::Faster() const {
  if (IsUnlimited() || IsGrowing()) return Unlimited();
  for (const std::uint64_t step : kSteps) {
    if (step > points_per_second_) return PointsPerSecond(step);
  }
  return Unlimited();
}

std::string Pace::Text() const {
  switch (kind_) {
    case Kind::kUnlimited:
      return "as fast as possible";
    case Kind::kGrowing:
      return "growing tenfold every " +
             std::to_string(static_cast<int>(GrowingPace::kSecondsPerDecade)) + " s";
    case Kind::kSteady:
      break;
  }
  return GroupedDigits(points_per_second_) + " points/s";
}

std::optional<Pace> NamedPace(std::string_view name) {
  if (name == "max") return Pace::Unlimited();
  if (name == "growing") return Pace::Growing();
  return std::nullopt;
}

std::string GroupedDigits(std::uint64_t value) {
  std::string digits = std::to_string(value);
  // Works from the right, so an insertion does not shift the places still to come: 1234567 gets a
  // comma at 4, then at 1. The index is signed because a short number starts at or below zero and
  // skips the loop.
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), 1, ',');
  }
  return digits;
}

}  // namespace pidemo
