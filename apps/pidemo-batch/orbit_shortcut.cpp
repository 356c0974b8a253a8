#include "apps/pidemo-batch/orbit_shortcut.h"

#include <thread>

#include "apps/pidemo-batch/sampling_work.h"
#include "estimator/orbit/fair_orbit_counter.h"
#include "estimator/orbit/orbit_counter.h"
#include "estimator/orbit/orbit_fast_forward.h"
#include "estimator/orbit/orbit_table.h"

namespace pidemo {
namespace {

// Where the tables of a screen without built-in ones are computed rather
// than the points sampled: the original's, about as many points as the
// sweep of the orbit takes states; the fair points, some eight times
// slower to sample one by one, from an eighth of that.
constexpr std::uint64_t kOriginalPointsWorthATable = kPointsPerPeriod;
constexpr std::uint64_t kFairPointsWorthATable = kPointsPerPeriod / 8;

}  // namespace

bool AnswersFromOrbit(const BatchOptions& options) {
  if (options.Method == CountingMethod::kSampleEveryPoint || options.SeriesPath ||
      options.PlotPath || options.Source == PointSource::kHalton ||
      !DrawsAnyPoint(options.Screen)) {
    return false;
  }
  const std::int32_t side = options.Screen.Height - 2;
  if (options.Source == PointSource::kFair) {
    return FairOrbitCounter::HasBuiltInTable(side) || options.Points > kFairPointsWorthATable;
  }
  return OrbitCounter::HasBuiltInTable(side) || options.Points > kOriginalPointsWorthATable;
}

std::unique_ptr<SourceOrbit> SourceOrbitFor(const BatchOptions& options) {
  if (!AnswersFromOrbit(options)) return nullptr;
  const std::int32_t side = options.Screen.Height - 2;
  const unsigned threads = std::max(1U, std::thread::hardware_concurrency());
  if (options.Source == PointSource::kFair) {
    return std::make_unique<FairOrbitCounter>(FairOrbitCounter::ForSide(side, threads));
  }
  return std::make_unique<OrbitCounter>(OrbitCounter::ForSide(side, threads));
}

void SampleToEnd(EstimationRun& run, GraphicsSurface& surface, const SourceOrbit& orbit,
                 std::uint64_t points) {
  for (;;) {
    run.Sample();
    if (static_cast<std::uint64_t>(run.TotalCount) >= points) return;
    if (FastForward(run, surface, orbit, points)) return;
  }
}

}  // namespace pidemo
