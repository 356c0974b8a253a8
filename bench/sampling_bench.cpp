// The loops on a screen in memory: the straightforward per-point loop that
// every figure is compared with, the product's loop on each of its paths
// with the panel off and on, and one refresh of the panel.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/headless_run.h"
#include "estimator/orbit/orbit_counter.h"
#include "estimator/run/sampling_loop.h"
#include "estimator/sampling/sampling_kernel.h"

namespace pidemo::bench {
namespace {

// The baseline: the loop a competent person writes first, compiled with
// the product's flags. Plain C++ over a byte framebuffer of its own: each
// coordinate one step of the generator and a remainder, the hit test, the
// pixel raised in place, and a flag that a key handler would set as the
// poll. No panel. It starts where the run does (RandomSeed 0, the square's
// outline white) and runs the same points.
struct PlainLoopResult {
  std::int64_t Inside = 0;
  std::uint32_t RandomSeed = 0;
};

PlainLoopResult StraightforwardLoop(std::vector<std::uint8_t>& framebuffer, std::int32_t width,
                                    std::uint32_t seed, std::int32_t side, std::int64_t points,
                                    const std::atomic<bool>& key_pressed) {
  const std::uint32_t bound = static_cast<std::uint32_t>(side) * 100 + 1;
  const std::int32_t centre = side * 100 / 4 * 2;
  const std::int32_t radius_squared = (side * 100 / 4) * (side * 100 / 4);
  std::int64_t total = 0;
  std::int64_t inside = 0;
  do {
    seed = seed * 134775813U + 1U;
    const auto x = static_cast<std::int32_t>((seed >> 16) % bound);
    seed = seed * 134775813U + 1U;
    const auto y = static_cast<std::int32_t>((seed >> 16) % bound);
    ++total;
    const std::int32_t dx = x - centre;
    const std::int32_t dy = y - centre;
    if (dy * dy + dx * dx < radius_squared) ++inside;
    std::uint8_t& pixel =
        framebuffer[static_cast<std::size_t>((y / 100 + 1) * width + (x / 100 + 1))];
    if (pixel < 15) ++pixel;
  } while (!key_pressed.load(std::memory_order_relaxed) && total != points);
  return {inside, seed};
}

void BM_StraightforwardLoop(benchmark::State& state) {
  const std::atomic<bool> key_pressed{false};
  for (auto _ : state) {
    state.PauseTiming();
    // The run's own start: its frame, labels and all.
    HeadlessRun headless(kRunPoints);
    std::vector<std::uint8_t> framebuffer(headless.surface.Pixels().begin(),
                                          headless.surface.Pixels().end());
    state.ResumeTiming();
    const PlainLoopResult result =
        StraightforwardLoop(framebuffer, headless.surface.Width(), headless.run.Random.RandomSeed,
                            headless.run.Side, static_cast<std::int64_t>(kRunPoints), key_pressed);
    benchmark::DoNotOptimize(framebuffer.data());
    // A baseline that counts wrong would make every ratio wrong.
    if (result.Inside !=
        static_cast<std::int64_t>(
            OrbitCounter::ForSide(headless.run.Side, 1).InsideCount(0, kRunPoints))) {
      state.SkipWithError("the straightforward loop counts other points than the run");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRunPoints));
}

void BM_SamplingLoop(benchmark::State& state, SamplingOptions options) {
  for (auto _ : state) {
    state.PauseTiming();
    HeadlessRun headless(kRunPoints);
    const auto bound = static_cast<std::uint16_t>(headless.run.SampleRange);
    state.ResumeTiming();
    RunSamplingLoop(headless.run, bound, headless.surface, headless.keyboard, options);
    benchmark::DoNotOptimize(headless.run.InsideCount);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRunPoints));
}

// One refresh with the counts a run has after a few million points, drawn
// in full at once as when the screen is shown right after it: four new
// texts, two of them reals, each erased in black and drawn anew.
void BM_PanelRefresh(benchmark::State& state) {
  HeadlessRun headless(1);
  const auto column = static_cast<std::int16_t>(headless.run.Side);
  std::int64_t total = 4'000'000;
  std::int64_t inside = 582'900;
  for (auto _ : state) {
    total += EstimationRun::RefreshInterval;
    inside += 364;
    headless.run.Panel.Refresh(column, inside, total);
    headless.run.Panel.FinishDrawing(column);
  }
  state.SetItemsProcessed(state.iterations());
}

const bool kRegistered = [] {
  benchmark::RegisterBenchmark("loop/straightforward", BM_StraightforwardLoop)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->UseRealTime();
  for (SamplingPath path : AvailableSamplingPaths()) {
    for (PanelUpdates panel : {PanelUpdates::kOff, PanelUpdates::kOn}) {
      const std::string name = std::string("loop/headless/") + SamplingPathName(path) +
                               (panel == PanelUpdates::kOn ? "/panel_on" : "/panel_off");
      benchmark::RegisterBenchmark(name.c_str(), BM_SamplingLoop, SamplingOptions{path, panel})
          ->Unit(benchmark::kMillisecond)
          ->Iterations(path == SamplingPath::kPortable ? 1 : 5)
          ->UseRealTime();
    }
  }
  benchmark::RegisterBenchmark("panel/refresh", BM_PanelRefresh)->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
}  // namespace pidemo::bench
