/*
 * Chooses the point totals at which an animation takes its frames, stepping evenly in the
 * logarithm and snapping to whole panel refreshes.
 */
#include "apps/pidemo-batch/animation_totals.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "estimator/panel/statistics_panel.h"

namespace pidemo {

std::vector<std::uint64_t> AnimationTotals(std::uint64_t points, unsigned frames) {
  assert(points > 0 && frames > 0);
  constexpr auto kRefresh = static_cast<std::uint64_t>(StatisticsPanel::RefreshInterval);
  std::vector<std::uint64_t> totals;
  if (points > kRefresh && frames > 1) {
    const double span = std::log(static_cast<double>(points) / static_cast<double>(kRefresh));
    for (unsigned i = 0; i + 1 < frames; ++i) {
      // For 1000000 points and 3 frames, span is ln 400, so i = 1 gives 2500 x 20 = 50000.
      const double total = static_cast<double>(kRefresh) * std::exp(span * i / (frames - 1));
      const auto refreshes =
          static_cast<std::uint64_t>(std::llround(total / static_cast<double>(kRefresh)));
      // Near the start the spacing is below one refresh: the next one then.
      const std::uint64_t total_shown =
          totals.empty() ? kRefresh : std::max(refreshes * kRefresh, totals.back() + kRefresh);
      // Stops before `points`, which is added once below; 12500 points thus end after four totals
      // and the final one, however many frames were asked for.
      if (total_shown >= points) break;
      totals.push_back(total_shown);
    }
  }
  totals.push_back(points);
  return totals;
}

}  // namespace pidemo
