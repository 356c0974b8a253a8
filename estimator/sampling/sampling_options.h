#pragma once

#include "estimator/sampling/point_source.h"
#include "estimator/sampling/sampling_kernel.h"

namespace pidemo {

enum class PanelUpdates {
  kOn,
  // The panel is never refreshed: only to measure the loop without the
  // panel's cost.
  kOff,
};

// How the sampling loop computes its passes; every choice of path and
// threads gives the same run, point for point.
struct SamplingOptions {
  // One of AvailableSamplingPaths().
  SamplingPath Path = FastestSamplingPath();
  PanelUpdates Panel = PanelUpdates::kOn;
  // Threads for long stretches without a keyboard service (pidemo-batch):
  // 1 samples on the caller's thread alone.
  unsigned Threads = 1;
  // Every source runs on the threads; only the original takes the vector
  // paths. The fair draw takes the portable path, and the Halton points
  // their tables, plain C++ that the compiler vectorises.
  PointSource Source = PointSource::kOriginal;
};

// The path the options' blocks are really sampled on, as the loop takes it.
inline SamplingPath PathTaken(const SamplingOptions& options) {
  return options.Source == PointSource::kOriginal ? options.Path : SamplingPath::kPortable;
}

}  // namespace pidemo
