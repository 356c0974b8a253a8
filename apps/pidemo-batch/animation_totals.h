#pragma once

#include <cstdint>
#include <vector>

namespace pidemo {

// The totals at which an animation of a run of `points` points shows the
// screen: `frames` totals spaced evenly on a logarithmic scale from the
// first refresh of the panel (2500) to `points`, each but the last rounded
// to the nearest refresh, so that the panel in every frame shows that
// frame's own counts. Where that spacing is below one refresh (the first
// frames of a long run) the frames are a refresh apart instead. Strictly
// increasing and ending with `points`; fewer than `frames` only when the run
// has fewer refreshes than that, a single total for 2500 points or less.
//
//   AnimationTotals(1'000'000, 3)  // {2500, 50000, 1000000}
//   AnimationTotals(12'500, 120)   // {2500, 5000, 7500, 10000, 12500}
//   AnimationTotals(2000, 120)     // {2000}
std::vector<std::uint64_t> AnimationTotals(std::uint64_t points, unsigned frames);

}  // namespace pidemo
