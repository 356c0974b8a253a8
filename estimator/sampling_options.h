#pragma once

#include "estimator/sampling_kernel.h"

namespace pidemo {

enum class PanelUpdates {
  kOn,
  // The panel is never refreshed: only to measure the loop without the
  // panel's cost.
  kOff,
};

// How the sampling loop computes its passes; every choice gives the same
// run, point for point.
struct SamplingOptions {
  // One of AvailableSamplingPaths().
  SamplingPath Path = FastestSamplingPath();
  PanelUpdates Panel = PanelUpdates::kOn;
  // Threads for long stretches without a keyboard service (pidemo-batch):
  // 1 samples on the caller's thread alone.
  unsigned Threads = 1;
};

}  // namespace pidemo
