#include "estimator/run/sampling_loop.h"

#include <algorithm>
#include <optional>

#include "estimator/run/key_polling.h"
#include "estimator/sampling/parallel_sampling.h"
#include "estimator/sampling/white_interior.h"
#include "runtime/assertion.h"

namespace pidemo {
namespace {

// The run's next `passes` points from the options' source.
void SampleFromSource(const EstimationRun& run, const SamplingOptions& options,
                      const SamplingGeometry& geometry, WhiteArea white, std::uint64_t passes,
                      SamplingState& state) {
  SampleSourceBlock(options.Source, options.Path, geometry, white,
                    static_cast<std::uint64_t>(run.TotalCount), passes, state);
}

// The passes up to the furthest refresh before the next service such that
// every refresh up to it only notes its counts: those in between need not
// be made at all, as the last one's counts replace theirs. At least
// `to_refresh`, the next refresh.
std::uint64_t PassesToLastNotingRefresh(const EstimationRun& run, std::uint64_t to_refresh,
                                        std::uint64_t until_service) {
  constexpr auto kInterval = static_cast<std::uint64_t>(EstimationRun::RefreshInterval);
  std::uint64_t passes = to_refresh + (until_service - to_refresh) / kInterval * kInterval;
  // The band of possible approximations narrows with fewer points.
  while (passes > to_refresh &&
         !run.Panel.RefreshesOnlyNoteWithin(run.InsideCount, run.TotalCount,
                                            static_cast<std::int64_t>(passes))) {
    passes = to_refresh + (passes - to_refresh) / 2 / kInterval * kInterval;
  }
  return passes;
}

// Blocks of at least so many passes are promised the square's edge column
// too when it is white: looking at its pixels costs about as much as a few
// thousand points, and the points that land on it, a fifth of a percent,
// cost a quarter of the time of the saturated path.
constexpr std::uint64_t kPassesWorthTheEdgeColumn = std::uint64_t{1} << 16;

}  // namespace

ThreadShare RunSamplingLoop(EstimationRun& run, std::uint16_t bound, GraphicsSurface& surface,
                            Keyboard& keyboard, SamplingOptions options) {
  PIDEMO_ASSERT(surface.GraphicsOn(),
                "RunSamplingLoop: graphics are off; sample after StartUp, which ends the "
                "program when graphics fail to start");

  const SamplingGeometry geometry{
      bound,           run.Centre,      run.RadiusSquared, surface.MutablePixels().data(),
      surface.Width(), surface.Height()};
  WhiteInterior white(surface.Pixels(), surface.Width(), surface.Height(), run.Side);
  const auto column = static_cast<std::int16_t>(run.Side);
  constexpr std::int64_t kInterval = EstimationRun::RefreshInterval;
  const bool panel = options.Panel == PanelUpdates::kOn;
  std::optional<ParallelSampler> parallel;
  if (options.Threads > 1) parallel.emplace(options.Threads);
  ThreadShare share;
  for (;;) {
    const WhiteArea interior = white.Update();
    share.SquareTurnedWhite = share.SquareTurnedWhite || interior.FineX != 0;
    const std::uint64_t until_service = keyboard.QuietPollsAhead() + 1;
    std::uint64_t passes = 0;
    if (parallel && interior.FineX != 0 && until_service >= ParallelSampler::kShortestStretch) {
      // A long stretch without a service, once the square is white, goes to
      // the threads, refreshes and all: with the edge column in the white
      // area when none of those refreshes draws there.
      passes = std::min(until_service, ParallelSampler::kLongestStretch);
      const bool panel_stays =
          !panel || run.Panel.RefreshesOnlyNoteWithin(run.InsideCount, run.TotalCount,
                                                      static_cast<std::int64_t>(passes));
      parallel->Sample(run, geometry, panel_stays ? white.UpdateWithEdgeColumn() : interior, passes,
                       options);
    } else {
      const auto to_refresh = static_cast<std::uint64_t>(kInterval - run.TotalCount % kInterval);
      passes = std::min(to_refresh, until_service);
      if (panel && until_service > to_refresh) {
        passes = PassesToLastNotingRefresh(run, to_refresh, until_service);
      }
      // Nothing draws while a block runs: the refresh comes after it.
      const WhiteArea promise =
          passes >= kPassesWorthTheEdgeColumn ? white.UpdateWithEdgeColumn() : interior;
      SamplingState block{run.Random.RandomSeed, 0, 0, 0};
      SampleFromSource(run, options, geometry, promise, passes, block);
      run.AdvanceBy(passes, block);
      if (panel && run.TotalCount % kInterval == 0) {
        run.Panel.Refresh(column, run.InsideCount, run.TotalCount);
      }
      if (parallel) {
        (interior.FineX == 0 ? share.AloneBeforeWhite : share.AloneInShortStretches) += passes;
      }
    }
    keyboard.SkipEmptyPolls(passes - 1);
    // Only a service of the input source can show the picture (a window
    // presents a frame): the panel finishes drawing before it, and before
    // a waiting key ends the loop.
    if (keyboard.QuietPollsAhead() == 0) run.Panel.FinishDrawing(column);
    if (PollKey(keyboard) != 0) return share;
  }
}

}  // namespace pidemo
