#pragma once

#include <cstdint>
#include <vector>

#include "estimator/orbit/source_orbit.h"
#include "estimator/sampling/sampled_run.h"
#include "graphics/graphics_surface.h"

namespace pidemo {

// Takes a run whose sampling loop has stopped (on a key, after TotalCount
// points) on to `total_points` points without sampling those in between,
// leaving exactly the state the loop would: RandomSeed, the counts,
// SampleX and SampleY, every pixel and the panel's texts.
//
// Why that is possible once the square has turned white:
// 1. The counts and RandomSeed are arithmetic on the orbit of the run's
//    source of points (SourceOrbit: OrbitCounter for the original source,
//    FairOrbitCounter for the fair one).
// 2. The panel's refreshes draw only right of column Side - 1, where no
//    point lands but on column Side (the square's edge) and Side + 1 (just
//    right of it), and only a slot's first cell reaches those. Its
//    character is a blank in the count and error slots for any count
//    below 10^19, and in the approximation slot the integer digit: while
//    that digit stays, redrawing leaves every pixel as it was. The last
//    refresh's texts then decide the other cells, whatever came between.
// 3. With every pixel of the square's inside and edge white, a point can
//    only change a pixel of column or row Side + 1, and only by raising it
//    up to 15: each such pixel ends at min(15, now + its hits), which the
//    edge's few hits give (EdgeHits; for either source, only the largest
//    draw lands there).
// The integer digit can be shown to stay: the estimate after n points
// differs from 16 x the period's share by at most 16 x (|inside - n x
// share| + the table's discrepancy) / n, which shrinks as n grows; the
// jump is made only when that band around the share holds one digit from
// the run's current count on.
//
// Returns false, changing nothing, when any of this cannot be shown yet
// (the inside not white, the digit not settled, a screen too small for
// EdgeHits): the caller samples on and asks again later.
//
// `orbit` must be the one of the run's screen and source of points.
bool FastForward(SampledRun& run, GraphicsSurface& surface, const SourceOrbit& orbit,
                 std::uint64_t total_points);

// The points after which a run on its way to `points` stops to try the
// jump, all below `points`: every 2^23 up to 2^26, then at each doubling;
// the square turns white within the first few of them.
std::vector<std::uint64_t> FastForwardCheckpoints(std::uint64_t points);

}  // namespace pidemo
