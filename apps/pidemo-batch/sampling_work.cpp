#include "apps/pidemo-batch/sampling_work.h"

#include <algorithm>
#include <thread>

#include "apps/pidemo-batch/animation_totals.h"
#include "apps/pidemo-batch/orbit_shortcut.h"

namespace pidemo {
namespace {

// The orbit shortcut has jumped by then on every screen tried; most jump
// at 2^24 or 2^25.
constexpr std::uint64_t kJumpExpectedBy = std::uint64_t{1} << 27;

// Above it the random bound does not fit in 16 bits and no point is drawn.
constexpr std::int32_t kLargestSide = 655;

SourceWork WorkOfOneSource(const BatchOptions& options) {
  SourceWork work{
      .Sampling = SamplingFor(options), .Points = options.Points, .Sampled = 0, .FrameTotals = {}};
  work.Sampling.Path = PathTaken(work.Sampling);
  if (!DrawsAnyPoint(options.Screen)) return work;
  work.Sampled = options.Points;
  if (options.AnimationPath) {
    work.FrameTotals = AnimationTotals(options.Points, options.AnimationFrames);
  }
  if (!AnswersFromOrbit(options)) return work;
  // The jump passes no picture stop: the animation's frames are sampled.
  const std::vector<std::uint64_t>& frames = work.FrameTotals;
  const std::uint64_t last_stop = frames.size() > 1 ? frames[frames.size() - 2] : 0;
  work.Sampled = std::min(options.Points, std::max(last_stop, kJumpExpectedBy));
  return work;
}

}  // namespace

bool DrawsAnyPoint(const ScreenSize& screen) {
  const std::int32_t side = screen.Height - 2;
  return side >= 0 && side <= kLargestSide;
}

SamplingOptions SamplingFor(const BatchOptions& options) {
  return {.Threads = options.Threads != 0 ? options.Threads
                                          : std::max(1U, std::thread::hardware_concurrency()),
          .Source = options.Source};
}

BatchOptions AlongsideOptions(const BatchOptions& options, PointSource source) {
  BatchOptions alongside = options;
  alongside.Source = source;
  alongside.Method = CountingMethod::kSampleEveryPoint;
  // The animation is the run's own source's alone.
  alongside.AnimationPath.reset();
  return alongside;
}

std::vector<SourceWork> SamplingWorkOf(const BatchOptions& options) {
  std::vector<SourceWork> work = {WorkOfOneSource(options)};
  if (!options.PlotPath) return work;
  for (const NamedPointSource& named : kPointSources) {
    if (named.Source != options.Source) {
      work.push_back(WorkOfOneSource(AlongsideOptions(options, named.Source)));
    }
  }
  return work;
}

}  // namespace pidemo
