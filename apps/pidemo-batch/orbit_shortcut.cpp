/*
 * Decides whether a run may use the orbit tables, lists the points at which it pauses, and drives
 * its sampling loop. The loop can try a jump only when Sample returns, which is what the
 * checkpoints are for.
 */
#include "apps/pidemo-batch/orbit_shortcut.h"

#include <thread>

#include "estimator/orbit_fast_forward.h"
#include "estimator/orbit_table.h"

namespace pidemo {
namespace {

constexpr std::uint64_t kCheckpointStep = std::uint64_t{1} << 23;
constexpr std::uint64_t kLastEvenCheckpoint = std::uint64_t{1} << 26;
// Above it the random bound does not fit in 16 bits and no point is drawn.
constexpr std::int32_t kLargestSide = 655;

}  // namespace

std::optional<OrbitCounter> OrbitCounterFor(const BatchOptions& options) {
  if (options.Method == CountingMethod::kSampleEveryPoint || options.SeriesPath ||
      options.PlotPath || options.Source != PointSource::kOriginal) {
    return {};
  }
  const std::int32_t side = options.Screen.Height - 2;
  if (side < 0 || side > kLargestSide) return {};
  if (!OrbitCounter::HasBuiltInTable(side) && options.Points <= kPointsPerPeriod) return {};
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of one.
  return OrbitCounter::ForSide(side, std::max(1U, std::thread::hardware_concurrency()));
}

std::vector<std::uint64_t> ShortcutCheckpoints(std::uint64_t points) {
  std::vector<std::uint64_t> checkpoints;
  // For 2^24 points the list is just 2^23, since the strict bound leaves out `points` itself.
  for (std::uint64_t at = kCheckpointStep; at < points;
       at = at < kLastEvenCheckpoint ? at + kCheckpointStep : 2 * at) {
    checkpoints.push_back(at);
  }
  return checkpoints;
}

void SampleToEnd(EstimationRun& run, GraphicsSurface& surface, const OrbitCounter& counter,
                 std::uint64_t points) {
  for (;;) {
    run.Sample();
    // The end is tested first, so a run that already has its points tries no jump.
    if (static_cast<std::uint64_t>(run.TotalCount) >= points) return;
    if (FastForward(run, surface, counter, points)) return;
  }
}

}  // namespace pidemo
