#pragma once

#include <cstdint>
#include <vector>

#include "apps/pidemo-batch/batch_options.h"
#include "estimator/sampling/sampling_options.h"
#include "graphics/display_device.h"

namespace pidemo {

// Whether a run on `screen` draws any point: the square's side, H - 2,
// must be 0 or more, and its random bound fit in 16 bits (H at most 657).
// On any other screen the run stops at a run-time error before the first.
bool DrawsAnyPoint(const ScreenSize& screen);

// What one source of a pidemo-batch run samples, and how.
struct SourceWork {
  // The source, the path its blocks are really sampled on (PathTaken) and
  // its threads.
  SamplingOptions Sampling;
  // TotalCount at the run's end.
  std::uint64_t Points = 0;
  // How many of them are sampled one by one; the rest are jumped over on
  // the generator's orbit (orbit_shortcut.h). For a run on the orbit this
  // is where the jump is expected: the first checkpoints at which the
  // square is white and the estimate's digit settled (within 2^27 points
  // on every screen that has been tried), or the last picture stop of
  // --animate. A run that has not jumped by then samples on.
  std::uint64_t Sampled = 0;
  // The totals at which --animate takes a frame (AnimationTotals), the
  // last one, the final screen, included; none for any other run. A frame
  // costs as much as many thousand points, and the first frames come a
  // refresh apart: a pace measured over them alone would take every later
  // point for as slow.
  std::vector<std::uint64_t> FrameTotals;
};

// The sampling options of a run of `options`, its threads counted (0 is one
// per core).
SamplingOptions SamplingFor(const BatchOptions& options);

// The run of `options` with `source` instead of its own, as --plot runs the
// figure's other sources beside it: every point sampled, so that every
// refresh is recorded, and no frames of --animate.
BatchOptions AlongsideOptions(const BatchOptions& options, PointSource source);

// Every source that a run of `options` samples: its own first, then, with
// --plot, the others in the order of kPointSources. What the progress bar
// counts and the forecast of a long run is made from; a new way to sample
// (another shortcut, another source on threads) is said here, once.
std::vector<SourceWork> SamplingWorkOf(const BatchOptions& options);

}  // namespace pidemo
