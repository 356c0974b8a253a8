#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "apps/pidemo-batch/batch_options.h"
#include "estimator/orbit/source_orbit.h"
#include "estimator/run/estimation_run.h"
#include "graphics/graphics_surface.h"

namespace pidemo {

// pidemo-batch's way to any number of points: the run samples only until
// the rest can be jumped over (FastForward, estimator/orbit/orbit_fast_forward.h),
// pausing at checkpoints to try, and the outcome is exactly that of
// sampling every point.

// Whether a run of `options` is answered from the orbit of its source of
// points (the original's or the fair one's), or samples every point: asked
// to, with a series or a figure (every refresh is seen), for the Halton
// points (which have no orbit), on a screen that draws no point, or on a
// screen without built-in tables when the points are too few for
// computing its tables (the whole orbit swept, once or twice) to pay.
bool AnswersFromOrbit(const BatchOptions& options);

// The orbit of the run's source, when AnswersFromOrbit, else nothing; its
// tables are computed here on a screen without built-in ones.
std::unique_ptr<SourceOrbit> SourceOrbitFor(const BatchOptions& options);

// The sampling loop of a started run, up to `points` points: on each key
// (one is scripted at every FastForwardCheckpoints, and at `points`) the loop stops,
// and the run either jumps to the end or samples on.
void SampleToEnd(EstimationRun& run, GraphicsSurface& surface, const SourceOrbit& orbit,
                 std::uint64_t points);

}  // namespace pidemo
