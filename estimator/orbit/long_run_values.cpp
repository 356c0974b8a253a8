#include "estimator/orbit/long_run_values.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace pidemo {
namespace {

constexpr std::uint64_t kHighHalves = 65536;

// The largest k with k * k <= value.
std::int64_t IntegerSquareRoot(std::int64_t value) {
  auto root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(value)));
  while (root * root > value) --root;
  while ((root + 1) * (root + 1) <= value) ++root;
  return root;
}

// How often each position 0..bound-1 is drawn: Base times, and once more
// below ExtraBelow.
struct PositionWeights {
  std::uint64_t Base = 1;
  std::int64_t ExtraBelow = 0;

  std::uint64_t At(std::int64_t position) const { return Base + (position < ExtraBelow ? 1 : 0); }
  // The weights of first..last summed.
  std::uint64_t Sum(std::int64_t first, std::int64_t last) const {
    const auto extra = std::max<std::int64_t>(0, std::min(last + 1, ExtraBelow) - first);
    return Base * static_cast<std::uint64_t>(last - first + 1) + static_cast<std::uint64_t>(extra);
  }
};

// Sum of weight(x) x weight(y) over the disc's points: for each column x,
// the points inside are one run of rows around the centre, |y - Centre| <= k
// with k^2 < RadiusSquared - (x - Centre)^2.
std::uint64_t WeightedPointsInside(const HitDisc& disc, const PositionWeights& weights) {
  assert(disc.Bound > 0 && "no point is drawn below a bound of 0");
  std::uint64_t sum = 0;
  for (std::int64_t x = 0; x < disc.Bound; ++x) {
    const std::int64_t across = x - disc.Centre;
    const std::int64_t room = disc.RadiusSquared - across * across;
    if (room <= 0) continue;
    const std::int64_t reach = IntegerSquareRoot(room - 1);
    const std::int64_t first = std::max<std::int64_t>(0, disc.Centre - reach);
    const std::int64_t last = std::min<std::int64_t>(disc.Bound - 1, disc.Centre + reach);
    if (first > last) continue;
    sum += weights.At(x) * weights.Sum(first, last);
  }
  return sum;
}

}  // namespace

ExactFraction OriginalExpectationFor(const HitDisc& disc) {
  const PositionWeights weights{.Base = kHighHalves / disc.Bound,
                                .ExtraBelow = static_cast<std::int64_t>(kHighHalves % disc.Bound)};
  return ExactFraction::Reduced(16 * WeightedPointsInside(disc, weights),
                                kHighHalves * kHighHalves);
}

ExactFraction FairExpectationFor(const HitDisc& disc) {
  const std::uint64_t bound = disc.Bound;
  return ExactFraction::Reduced(16 * WeightedPointsInside(disc, PositionWeights{}), bound * bound);
}

ExactFraction PeriodValue(const SourceOrbit& orbit, std::uint32_t seed) {
  return ExactFraction::Reduced(16 * orbit.PeriodCount(orbit.PointAfter(seed).Parity),
                                orbit.PointsPerPeriod());
}

std::optional<LongRunValues> LongRunValuesForMaxY(std::int32_t max_y) {
  const std::optional<HitDisc> disc = HitDiscForMaxY(max_y);
  if (!disc) return std::nullopt;
  return LongRunValues{.OriginalPeriod = std::nullopt,
                       .OriginalExpectation = OriginalExpectationFor(*disc),
                       .FairPeriod = std::nullopt,
                       .FairExpectation = FairExpectationFor(*disc)};
}

}  // namespace pidemo
