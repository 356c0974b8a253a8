#pragma once

#include <cstdint>

#include "estimator/run/estimation_run.h"
#include "estimator/run/keyboard.h"
#include "estimator/run/thread_share.h"
#include "estimator/sampling/sampling_options.h"
#include "graphics/graphics_surface.h"

namespace pidemo {

// The sampling loop of an estimation run, from the run's state as it
// stands until a poll finds a key: the same passes as one after another,
// computed a block at a time.
//
// Within a pass nothing is observable but the draws, the counts and the
// pixel; the events that others see are the panel's refresh every
// RefreshInterval points and a poll that services the keyboard's input
// source (it presents frames, pumps window events, delivers keys). So each
// block runs the passes up to the next event without refreshing or
// polling, the polls it skipped being ones that could only find nothing,
// and then the event comes in its place: the refresh after the block's
// last point, then that pass's poll. The run's state (RandomSeed, counts,
// SampleX and SampleY) is written back before each event. The panel
// finishes drawing its refreshes before each service, the first moment
// anyone can see them (StatisticsPanel::FinishDrawing). Long stretches
// without a service go to several threads when asked (ParallelSampler).
//
// `bound` is SampleRange, checked by the caller.
//
// The caller's duties: graphics are on (asserted; StartUp ends the program
// when they fail to start), and while the loop runs nothing draws on the
// surface but the loop and the panel, and the panel only from column Side
// rightwards (see WhiteInterior).
//
// Returns how its passes were shared among the threads it was given.
ThreadShare RunSamplingLoop(EstimationRun& run, std::uint16_t bound, GraphicsSurface& surface,
                            Keyboard& keyboard, SamplingOptions options);

}  // namespace pidemo
