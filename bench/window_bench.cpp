// The window: the product's loop as pidemo runs it, in an SDL window that
// presents about 60 frames a second, and the cost of one frame. They need a
// display; scripts/bench starts an Xvfb of its own for them. Without one
// they are skipped.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>

#include "bench/headless_run.h"
#include "estimator/estimation_run.h"
#include "estimator/keyboard.h"
#include "graphics/graphics_surface.h"
#include "platform/sdl_window.h"

namespace pidemo::bench {
namespace {

// The window's own input source, with a key added in pass `points`: every
// service is the window's, only its budget is cut short where the run is
// to stop.
class StopInPass final : public InputSource {
 public:
  StopInPass(SdlWindow& window, std::uint64_t points) : window_(window), points_(points) {}

  void Watch(const EstimationRun& run) { run_ = &run; }

  void Service(Keyboard& keyboard) override {
    window_.Service(keyboard);
    // This is the poll of pass TotalCount.
    const auto pass = static_cast<std::uint64_t>(run_->TotalCount);
    if (pass >= points_) {
      keyboard.PushKey('s', 0);
      return;
    }
    keyboard.ServiceAfter(std::min(keyboard.PollsUntilService(), points_ - pass));
  }
  void AwaitInput(Keyboard& keyboard) override { window_.AwaitInput(keyboard); }

 private:
  SdlWindow& window_;
  std::uint64_t points_;
  const EstimationRun* run_ = nullptr;
};

// pidemo's wiring, with the clock at midnight and the stop above.
struct WindowRun {
  explicit WindowRun(std::uint64_t points)
      : surface(window),
        input(window, points),
        keyboard(input),
        clock(TimeOfDay{}),
        run(surface, keyboard, clock) {
    window.Show(surface);
    input.Watch(run);
  }

  SdlWindow window;
  GraphicsSurface surface;
  StopInPass input;
  Keyboard keyboard;
  FixedTimeOfDay clock;
  EstimationRun run;
};

void BM_WindowLoop(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<WindowRun> window_run(std::in_place, kRunPoints);
    window_run->run.StartUp();
    if (!window_run->surface.GraphicsOn()) {
      state.SkipWithError("no display: run it under X (scripts/bench starts Xvfb)");
      break;
    }
    state.ResumeTiming();
    window_run->run.Sample();
    state.PauseTiming();
    benchmark::DoNotOptimize(window_run->run.InsideCount);
    window_run.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRunPoints));
}

// A service of the window that presents a frame: a frame interval after
// the last one, the picture of a run some way in, events pumped as well.
void BM_WindowFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr std::uint64_t kPointsIn = 5'000'000;
  WindowRun window_run(kPointsIn);
  window_run.run.StartUp();
  if (!window_run.surface.GraphicsOn()) {
    state.SkipWithError("no display: run it under X (scripts/bench starts Xvfb)");
    return;
  }
  window_run.run.Sample();
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::milliseconds(17));
    const Clock::time_point start = Clock::now();
    window_run.window.Service(window_run.keyboard);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}

const bool kRegistered = [] {
  benchmark::RegisterBenchmark("loop/window/fastest/panel_on", BM_WindowLoop)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5)
      ->UseRealTime();
  benchmark::RegisterBenchmark("window/frame", BM_WindowFrame)
      ->Unit(benchmark::kMicrosecond)
      ->Iterations(60)
      ->UseManualTime();
  return true;
}();

}  // namespace
}  // namespace pidemo::bench
