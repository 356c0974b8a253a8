// The window as pidemo runs it: the estimation on a thread of its own, this
// thread keeping the window and presenting about 60 frames a second. The
// loop's speed and the frames shown meanwhile, what a frame costs either
// thread, the CPU used while the picture is frozen, and at each step of the
// pace ladder the rate kept and the CPU it costs. All but the
// estimation's side of a frame need a display; scripts/bench starts an Xvfb
// of its own for them. Without one they are skipped.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>
#include <thread>
#include <vector>

#include "bench/headless_run.h"
#include "estimator/run/estimation_run.h"
#include "estimator/run/keyboard.h"
#include "graphics/frame_conversion.h"
#include "graphics/graphics_surface.h"
#include "platform/pacing/pace.h"
#include "platform/sdl/frame_mailbox.h"
#include "platform/sdl/key_queue.h"
#include "platform/sdl/picture_shrinking.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window_channel.h"
#include "platform/sdl/window_loop.h"
#include "platform/sdl/window_proxy.h"
#include "runtime/program_termination.h"

namespace pidemo::bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kNoDisplay = "no display: run it under X (scripts/bench starts Xvfb)";

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The window's own input source, with a key added in pass `points`: every
// service is the window's, only its budget is cut short where the run is
// to stop.
class StopInPass final : public InputSource {
 public:
  StopInPass(WindowProxy& window, std::uint64_t points) : window_(window), points_(points) {}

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
  WindowProxy& window_;
  std::uint64_t points_;
  const EstimationRun* run_ = nullptr;
};

// pidemo's wiring on the estimation's side, with the clock at midnight and
// the stop above.
struct WindowRun {
  explicit WindowRun(std::uint64_t points)
      : proxy(channel),
        surface(proxy),
        input(proxy, points),
        keyboard(input),
        clock(TimeOfDay{}),
        run(surface, keyboard, clock) {
    proxy.Show(surface);
    input.Watch(run);
  }

  WindowChannel channel;
  WindowProxy proxy;
  GraphicsSurface surface;
  StopInPass input;
  Keyboard keyboard;
  FixedTimeOfDay clock;
  EstimationRun run;
};

// As pidemo's main does: `estimation` on a thread of its own, this thread
// keeping the window until the estimation ends.
template <typename Estimation>
void WithWindow(SdlWindow& window, WindowChannel& channel, Estimation estimation) {
  std::thread thread([&] {
    try {
      estimation();
      channel.Requests.End({0, ""});
    } catch (const ProgramTermination& termination) {
      channel.Requests.End(termination);
    }
  });
  RunWindowLoop(window, channel);
  thread.join();
}

// A core that sat idle while the window opened runs the loop a few per cent
// slower for its first tens of milliseconds (on our virtual machines the
// headless loop on a new thread does the same), which a run of a fraction
// of a second would count as the window's cost. pidemo samples for far
// longer; the headless loop's thread is busy from the benchmarks before.
// So the estimation's thread is kept busy for a while first, unless the
// benchmark is the cold one.
void WarmUpThisCore() {
  const Clock::time_point until = Clock::now() + 100ms;
  while (Clock::now() < until) {
  }
}

// With a warm core, the same run headless comes first in each round, on
// the same thread, for the window's cost as a ratio of two runs side by
// side: this machine's speed drifts between benchmarks by more than that
// cost (of_headless; the goal reads it).
void BM_WindowLoop(benchmark::State& state, bool warm_core) {
  double window_seconds = 0;
  double headless_seconds = 0;
  for (auto _ : state) {
    WindowRun window_run(kRunPoints);
    HeadlessRun headless(kRunPoints);
    SdlWindow window;
    bool shown = false;
    double sample_seconds = 0;
    WithWindow(window, window_run.channel, [&] {
      window_run.run.StartUp();
      shown = window_run.surface.GraphicsOn();
      if (!shown) return;
      if (warm_core) {
        WarmUpThisCore();
        const Clock::time_point start = Clock::now();
        headless.run.Sample();
        headless_seconds += SecondsSince(start);
      }
      const Clock::time_point start = Clock::now();
      window_run.run.Sample();
      sample_seconds = SecondsSince(start);
      window_seconds += sample_seconds;
      window_run.surface.CloseGraph();
    });
    if (!shown) {
      state.SkipWithError(kNoDisplay);
      return;
    }
    benchmark::DoNotOptimize(window_run.run.InsideCount);
    benchmark::DoNotOptimize(headless.run.InsideCount);
    state.SetIterationTime(sample_seconds);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRunPoints));
  if (warm_core && window_seconds > 0)
    state.counters["of_headless"] = headless_seconds / window_seconds;
}

// What a frame costs the window's thread: the picture of a run some way in
// converted, uploaded and presented, a frame interval after the last one.
void BM_WindowPresent(benchmark::State& state) {
  constexpr std::uint64_t kPointsIn = 5'000'000;
  HeadlessRun headless(kPointsIn);
  headless.run.Sample();
  SdlWindow window;
  if (!window.Open()) {
    state.SkipWithError(kNoDisplay);
    return;
  }
  FrameMailbox frames(WindowChannel::kScreenPixels);
  KeyQueue keys;
  for (auto _ : state) {
    std::this_thread::sleep_for(17ms);
    window.HandleEvents(keys);
    frames.Post(headless.surface.Pixels(), headless.surface.BackgroundColour());
    const Clock::time_point start = Clock::now();
    window.Present(frames.TakeNewest());
    state.SetIterationTime(SecondsSince(start));
  }
}

// What a frame costs the window's thread when the window is smaller than
// the screen: the picture of a run some way in, shrunk by area averaging to
// the window's size. No display is needed.
void BM_WindowShrink(benchmark::State& state) {
  constexpr std::uint64_t kPointsIn = 5'000'000;
  HeadlessRun headless(kPointsIn);
  headless.run.Sample();
  std::vector<std::uint32_t> picture(WindowChannel::kScreenPixels);
  const auto width = static_cast<std::size_t>(WindowChannel::kScreen.Width);
  ConvertFrame(headless.surface.Pixels(), width,
               MakeColourLookup(headless.surface.BackgroundColour()), picture.data(), width);
  const ScreenSize to{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  PictureShrinker shrinker(WindowChannel::kScreen, to);
  std::vector<std::uint32_t> shrunk(static_cast<std::size_t>(to.Width * to.Height));
  for (auto _ : state) {
    shrinker.Shrink(picture.data(), width, shrunk.data(), static_cast<std::size_t>(to.Width));
    benchmark::DoNotOptimize(shrunk.data());
  }
}

// What a frame costs the sampling loop: a service that hands the picture
// over, a frame interval after the last one. No display is needed.
void BM_WindowHandOver(benchmark::State& state) {
  constexpr std::uint64_t kPointsIn = 5'000'000;
  HeadlessRun headless(kPointsIn);
  headless.run.Sample();
  WindowChannel channel;
  WindowProxy proxy(channel);
  proxy.Show(headless.surface);
  Keyboard keyboard(proxy);
  for (auto _ : state) {
    std::this_thread::sleep_for(17ms);
    const Clock::time_point start = Clock::now();
    proxy.Service(keyboard);
    state.SetIterationTime(SecondsSince(start));
  }
}

// CPU time of the whole process (CLOCK_PROCESS_CPUTIME_ID) or of the
// calling thread (CLOCK_THREAD_CPUTIME_ID).
double CpuSeconds(clockid_t clock) {
  timespec cpu{};
  clock_gettime(clock, &cpu);
  return static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9;
}
double ProcessCpuSeconds() { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }
double ThreadCpuSeconds() { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

// A run as pidemo has it in its window, samples until keys end it, with a
// user on a thread of their own who, once the run samples, plays `user`:
// the keys that end it, and what is measured meanwhile. `sample` makes the
// run's Sample call, measured around as it likes. False when no window
// could be shown.
template <typename User, typename Sample>
bool RunWithUser(WindowRun& window_run, User user, Sample sample) {
  SdlWindow window;
  std::atomic<bool> sampling{false};
  std::atomic<bool> ended{false};
  std::thread user_thread([&] {
    while (!sampling && !ended) std::this_thread::sleep_for(10ms);
    if (!ended) user(window);
  });
  bool shown = false;
  WithWindow(window, window_run.channel, [&] {
    window_run.run.StartUp();
    shown = window_run.surface.GraphicsOn();
    sampling = true;
    sample();
    window_run.run.Finish();
  });
  ended = true;
  user_thread.join();
  return shown;
}

// A session as a user has it: the run samples for a while, a key freezes
// the picture, a second key ends it; the keys come as the window's thread
// passes them on. Measured over seconds: the frames presented a second
// while sampling, and the whole process's CPU time while frozen as a share
// of one core.
void BM_WindowSession(benchmark::State& state) {
  constexpr std::uint64_t kNeverStop = std::numeric_limits<std::uint64_t>::max();
  constexpr auto kSettle = 300ms;
  constexpr auto kMeasured = 2s;
  const PcKeyPress letter_a{PcKeyKind::Character, 'a', 0x1E};
  double frames_per_second = 0;
  double frozen_cpu_share = 0;
  for (auto _ : state) {
    WindowRun window_run(kNeverStop);
    const auto user = [&](const SdlWindow& window) {
      std::this_thread::sleep_for(kSettle);
      const std::uint64_t frames_before = window.FramesPresented();
      Clock::time_point start = Clock::now();
      std::this_thread::sleep_for(kMeasured);
      frames_per_second =
          static_cast<double>(window.FramesPresented() - frames_before) / SecondsSince(start);

      window_run.channel.Keys.Push(letter_a);
      std::this_thread::sleep_for(kSettle);
      const double cpu_before = ProcessCpuSeconds();
      start = Clock::now();
      std::this_thread::sleep_for(kMeasured);
      frozen_cpu_share = (ProcessCpuSeconds() - cpu_before) / SecondsSince(start);
      window_run.channel.Keys.Push(letter_a);
    };
    if (!RunWithUser(window_run, user, [&] { window_run.run.Sample(); })) {
      state.SkipWithError(kNoDisplay);
      return;
    }
  }
  state.counters["frames_per_s"] = frames_per_second;
  state.counters["frozen_cpu_percent"] = frozen_cpu_share * 100;
}

// A run at a step of the pace ladder (0: as fast as possible) for a few
// seconds, until a key stops it, the window presenting the growing picture
// all the while as in pidemo: the rate kept, as points a second and as a
// share of the pace, and the CPU time it cost as a share of one core, the
// whole process's and the sampling thread's alone.
void BM_WindowPaced(benchmark::State& state) {
  constexpr std::uint64_t kNeverStop = std::numeric_limits<std::uint64_t>::max();
  constexpr auto kMeasured = 3s;
  constexpr auto kSettle = 300ms;
  const auto points_per_second = static_cast<std::uint64_t>(state.range(0));
  const Pace pace =
      points_per_second == 0 ? Pace::Unlimited() : Pace::PointsPerSecond(points_per_second);
  const PcKeyPress letter_a{PcKeyKind::Character, 'a', 0x1E};
  double rate = 0;
  double process_cpu_share = 0;
  double sampling_cpu_share = 0;
  for (auto _ : state) {
    WindowRun window_run(kNeverStop);
    window_run.proxy.StartAt(pace);
    window_run.proxy.Watch(window_run.run.TotalCount, 0);
    const auto user = [&](const SdlWindow&) {
      std::this_thread::sleep_for(kMeasured);
      window_run.channel.Keys.Push(letter_a);
      // Keys typed together count once.
      std::this_thread::sleep_for(kSettle);
      window_run.channel.Keys.Push(letter_a);
    };
    const auto sample = [&] {
      const Clock::time_point start = Clock::now();
      const double process_before = ProcessCpuSeconds();
      const double thread_before = ThreadCpuSeconds();
      window_run.run.Sample();
      const double seconds = SecondsSince(start);
      rate = static_cast<double>(window_run.run.TotalCount) / seconds;
      process_cpu_share = (ProcessCpuSeconds() - process_before) / seconds;
      sampling_cpu_share = (ThreadCpuSeconds() - thread_before) / seconds;
    };
    if (!RunWithUser(window_run, user, sample)) {
      state.SkipWithError(kNoDisplay);
      return;
    }
  }
  state.counters["points_per_s"] = rate;
  if (!pace.IsUnlimited()) {
    state.counters["share_of_pace"] = rate / static_cast<double>(pace.Points());
  }
  state.counters["cpu_percent"] = process_cpu_share * 100;
  state.counters["sampling_cpu_percent"] = sampling_cpu_share * 100;
}

const bool kRegistered = [] {
  for (const bool warm_core : {true, false}) {
    const char* name =
        warm_core ? "loop/window/fastest/panel_on" : "loop/window/fastest/panel_on/cold_core";
    benchmark::RegisterBenchmark(name, BM_WindowLoop, warm_core)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->UseManualTime();
  }
  benchmark::RegisterBenchmark("window/frame/present", BM_WindowPresent)
      ->Unit(benchmark::kMicrosecond)
      ->Iterations(60)
      ->UseManualTime();
  // A 320x200 desktop, a window resized to 400x400, one pixel short of the
  // screen each way.
  benchmark::RegisterBenchmark("window/frame/shrink", BM_WindowShrink)
      ->Args({267, 200})
      ->Args({400, 300})
      ->Args({639, 479})
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("window/frame/hand_over", BM_WindowHandOver)
      ->Unit(benchmark::kMicrosecond)
      ->Iterations(60)
      ->UseManualTime();
  benchmark::RegisterBenchmark("window/session", BM_WindowSession)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  // Every step of the pace ladder, and as fast as possible (0) last.
  for (Pace pace = Pace::PointsPerSecond(Pace::kSlowestStep);; pace = pace.Faster()) {
    benchmark::RegisterBenchmark("window/paced", BM_WindowPaced)
        ->Arg(pace.IsUnlimited() ? 0 : static_cast<std::int64_t>(pace.Points()))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    if (pace.IsUnlimited()) break;
  }
  return true;
}();

}  // namespace
}  // namespace pidemo::bench
