#include "platform/pacing/growing_pace.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <numbers>

namespace pidemo {
namespace {

// Where the rate proportional to the total overtakes the starting rate,
// and when: from there total(t) = kKneeTotal x 10^((t - kKneeSeconds) / T).
constexpr double kKneeSeconds = GrowingPace::kSecondsPerDecade / std::numbers::ln10;
constexpr double kKneeTotal = GrowingPace::kStartingRate * kKneeSeconds;

}  // namespace

double GrowingPace::RateAt(std::int64_t total) {
  assert(total >= 0 && "a run has made no negative number of points");
  return std::max(kStartingRate, static_cast<double>(total) / kKneeSeconds);
}

double GrowingPace::SecondsTo(std::int64_t total) {
  assert(total >= 0 && "a run has made no negative number of points");
  const auto points = static_cast<double>(total);
  if (points <= kKneeTotal) return points / kStartingRate;
  return kKneeSeconds + kSecondsPerDecade * std::log10(points / kKneeTotal);
}

std::int64_t GrowingPace::PointsAfter(double seconds) {
  assert(seconds >= 0 && "the pace counts from the start on");
  const double points =
      seconds <= kKneeSeconds
          ? seconds * kStartingRate
          : kKneeTotal * std::pow(10.0, (seconds - kKneeSeconds) / kSecondsPerDecade);
  // 2^63 is a double; the largest total is not.
  constexpr double kBeyondLargest = 0x1p63;
  if (points >= kBeyondLargest) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(points);
}

}  // namespace pidemo
