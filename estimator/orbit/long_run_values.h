#pragma once

#include <cstdint>
#include <optional>

#include "estimator/orbit/source_orbit.h"
#include "estimator/sampling/hit_disc.h"
#include "estimator/sampling/point_source.h"
#include "runtime/exact_fraction.h"

namespace pidemo {

// Where 16 x InsideCount / TotalCount settles, exactly, for each source of
// points. Each is 16 x (the share of the draws that land inside).

// The original draw for two independent, uniformly distributed states:
// RandomBelow(Bound) takes the high half of the state (65536 values) modulo
// the bound, so result r comes from 65536 div Bound high halves, one more
// when r < 65536 mod Bound. Sum of weight(x) x weight(y) over the disc's
// points, over 65536^2. On 640x480: 2.33143309876...; on 640x350:
// 3.54329802096...
ExactFraction OriginalExpectationFor(const HitDisc& disc);

// Every position equally likely (the fair source; the Halton points tend to
// the same): the disc's lattice points over Bound^2. On 640x480:
// 3.14145776575...; on 640x350: 3.14140625824...
ExactFraction FairExpectationFor(const HitDisc& disc);

// A source over whole periods of its orbit, where a long run from `seed`
// really ends up: a point takes two consecutive draws, so a run's points
// take their X from every other draw of the one orbit, all of one parity,
// and repeat after a period. 16 x that parity's inside count over a period
// (the orbit tables' last entry) / the period's points. On 640x480 from
// seed 0: the original source 16 x 312919678 / 2^31 = 2.33143328130...,
// the fair one (a period of 47801 x 32768 points) 3.14145...
ExactFraction PeriodValue(const SourceOrbit& orbit, std::uint32_t seed);

// The values above for one screen (and seed).
struct LongRunValues {
  // None where the caller has no orbit tables for the screen.
  std::optional<ExactFraction> OriginalPeriod;
  ExactFraction OriginalExpectation;
  std::optional<ExactFraction> FairPeriod;
  ExactFraction FairExpectation;

  // Where `source`'s estimate is expected to settle: the original
  // expectation for the original source, the fair one for the others.
  const ExactFraction& ExpectationFor(PointSource source) const {
    return source == PointSource::kOriginal ? OriginalExpectation : FairExpectation;
  }
};

// None where HitDiscForMaxY has no disc.
std::optional<LongRunValues> LongRunValuesForMaxY(std::int32_t max_y);

}  // namespace pidemo
