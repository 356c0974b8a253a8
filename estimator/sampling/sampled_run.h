#pragma once

#include <cstdint>

#include "estimator/panel/statistics_panel.h"
#include "estimator/sampling/fine_scale.h"
#include "estimator/sampling/sampling_kernel.h"
#include "graphics/graphics_surface.h"
#include "runtime/random_source.h"

namespace pidemo {

// The state of a run that every way of making its passes reads and writes
// back: the geometry of the square and the circle, the counts, the last
// point, the random source and the panel. The threads and the orbit's jump
// take a run as this, so that they need nothing of how the run starts,
// polls its keyboard or ends (estimator/run/estimation_run.h).
//
// Public and named as the demonstration names them, so that a caller can
// read the outcome or a test can check it. The counters are 64-bit: the
// original's 32-bit ones would wrap within seconds on a modern machine.
struct SampledRun {
  explicit SampledRun(GraphicsSurface& surface) : Panel(surface) {}

  // The state after `passes` more passes, made from RandomSeed by a block
  // that ended as `block` says: its RandomSeed, its own points inside the
  // circle (its InsideCount, counted from 0) and its last point, whose
  // pixel SampleX and SampleY become. The one write-back of every way of
  // making passes (the loop, its threads, the orbit's jump).
  void AdvanceBy(std::uint64_t passes, const SamplingState& block) {
    Random.RandomSeed = block.RandomSeed;
    TotalCount += static_cast<std::int64_t>(passes);
    InsideCount += block.InsideCount;
    SampleX = block.LastX / FineScale + 1;
    SampleY = block.LastY / FineScale + 1;
  }

  std::int32_t Side = 0;
  std::int32_t SampleRange = 0;
  std::int32_t Radius = 0;
  std::int32_t Centre = 0;
  std::int32_t RadiusSquared = 0;
  std::int64_t TotalCount = 0;
  std::int64_t InsideCount = 0;
  std::int32_t SampleX = 0;
  std::int32_t SampleY = 0;
  RandomSource Random;
  StatisticsPanel Panel;
};

}  // namespace pidemo
