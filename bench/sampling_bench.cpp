// The loops on a screen in memory: the straightforward per-point loop that
// every figure is compared with, the product's loop on each of its paths
// with the panel off and on, and one refresh of the panel.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "bench/headless_run.h"
#include "estimator/sampling_kernel.h"
#include "estimator/sampling_loop.h"

namespace pidemo::bench {
namespace {

// The baseline: the loop written the plain way, one point after another
// on the run's own state: two RandomBelow calls (a division each), the hit
// test, GetPixel and PutPixel on the 8-bit framebuffer, and a flag that a
// key handler would set as the poll. No panel. It is compiled with the
// product's flags.
void StraightforwardLoop(EstimationRun& run, GraphicsSurface& surface, std::int64_t points,
                         const std::atomic<bool>& key_pressed) {
  const auto bound = static_cast<std::uint16_t>(run.SampleRange);
  do {
    const std::int32_t x = run.Random.RandomBelow(bound);
    const std::int32_t y = run.Random.RandomBelow(bound);
    ++run.TotalCount;
    const std::int32_t dx = x - run.Centre;
    const std::int32_t dy = y - run.Centre;
    if (dy * dy + dx * dx < run.RadiusSquared) ++run.InsideCount;
    run.SampleX = x / EstimationRun::FineScale + 1;
    run.SampleY = y / EstimationRun::FineScale + 1;
    const auto pixel_x = static_cast<std::int16_t>(run.SampleX);
    const auto pixel_y = static_cast<std::int16_t>(run.SampleY);
    const std::uint16_t colour = surface.GetPixel(pixel_x, pixel_y);
    if (colour < GraphicsSurface::kWhite) {
      surface.PutPixel(pixel_x, pixel_y, static_cast<std::uint16_t>(colour + 1));
    }
  } while (!key_pressed.load(std::memory_order_relaxed) && run.TotalCount != points);
}

void BM_StraightforwardLoop(benchmark::State& state) {
  const std::atomic<bool> key_pressed{false};
  for (auto _ : state) {
    state.PauseTiming();
    HeadlessRun headless(kRunPoints);
    state.ResumeTiming();
    StraightforwardLoop(headless.run, headless.surface, static_cast<std::int64_t>(kRunPoints),
                        key_pressed);
    benchmark::DoNotOptimize(headless.run.InsideCount);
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

// One refresh with the counts a run has after a few million points: four
// new texts, two of them reals, each erased in black and drawn anew.
void BM_PanelRefresh(benchmark::State& state) {
  HeadlessRun headless(1);
  const auto column = static_cast<std::int16_t>(headless.run.Side);
  std::int64_t total = 4'000'000;
  std::int64_t inside = 582'900;
  for (auto _ : state) {
    total += EstimationRun::RefreshInterval;
    inside += 364;
    headless.run.Panel.Refresh(column, inside, total);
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
