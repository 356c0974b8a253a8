// Both programs as users run them, each a process of its own: the points per
// second of pidemo-batch on one thread and on every core, and the peak
// memory of pidemo-batch and of pidemo (the latter on the 640x480 desktop
// that scripts/bench provides, PIDEMO_BENCH_SCREEN_DESKTOP).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace pidemo::bench {
namespace {

struct ProcessResult {
  bool started = false;
  int status = 0;  // as waitpid reports it
  double seconds = 0;
  double peak_mebibytes = 0;
};

// The high-water mark of a running process's resident memory, in MiB; 0
// once it is gone. Not the rusage of wait4: a child's maxrss
// keeps what its parent had resident when it was made, which here (the
// benchmark itself, some 8 MB) is more than pidemo-batch ever uses.
double PeakMebibytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // in kB
  }
  return 0;
}

// Runs a program with its standard output and error thrown away, looking at
// its memory every half millisecond; after `interrupt_after` (when given)
// it is sent SIGINT, which both programs take as Ctrl-Break.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         std::chrono::milliseconds interrupt_after = std::chrono::milliseconds{0},
                         char* const* environment = environ) {
  using Clock = std::chrono::steady_clock;
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // SIGINT at its default, as at a terminal: a bench started in the
  // background would hand it on ignored, and the interrupt would be lost.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  posix_spawnattr_setsigdefault(&attributes, &interrupt);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  ProcessResult result;
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environment);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return result;
  result.started = true;
  bool interrupted = interrupt_after.count() == 0;
  while (waitpid(pid, &result.status, WNOHANG) == 0) {
    result.peak_mebibytes = std::max(result.peak_mebibytes, PeakMebibytes(pid));
    if (!interrupted && Clock::now() - start >= interrupt_after) {
      kill(pid, SIGINT);
      interrupted = true;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return result;
}

#ifdef PIDEMO_BATCH_PROGRAM
// `points` from seed 0 with the given extra arguments.
void BM_BatchProgram(benchmark::State& state, std::uint64_t points,
                     std::vector<std::string> extra) {
  ProcessResult result;
  std::vector<std::string> arguments{"--time", "00:00:00.00", "--points", std::to_string(points)};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  for (auto _ : state) {
    result = RunProgram(PIDEMO_BATCH_PROGRAM, arguments);
    if (!result.started || !WIFEXITED(result.status) || WEXITSTATUS(result.status) != 0) {
      state.SkipWithError("pidemo-batch did not run to a normal end");
      return;
    }
    state.SetIterationTime(result.seconds);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points));
  state.counters["peak_MiB"] = result.peak_mebibytes;
}
#endif

#ifdef PIDEMO_WINDOW_PROGRAM
// This process's environment with DISPLAY set to `display`.
std::vector<std::string> WithDisplay(const std::string& display) {
  std::vector<std::string> entries{"DISPLAY=" + display};
  for (char* const* entry = environ; *entry != nullptr; ++entry) {
    if (std::string_view(*entry).rfind("DISPLAY=", 0) != 0) entries.emplace_back(*entry);
  }
  return entries;
}

// pidemo left sampling for two seconds on a desktop of its screen's size,
// then interrupted.
void BM_WindowProgramMemory(benchmark::State& state) {
  const char* const desktop = std::getenv("PIDEMO_BENCH_SCREEN_DESKTOP");
  if (desktop == nullptr) {
    state.SkipWithError(
        "no 640x480 desktop in PIDEMO_BENCH_SCREEN_DESKTOP (scripts/bench starts one)");
    return;
  }
  std::vector<std::string> entries = WithDisplay(desktop);
  std::vector<char*> environment;
  for (std::string& entry : entries) environment.push_back(entry.data());
  environment.push_back(nullptr);
  ProcessResult result;
  for (auto _ : state) {
    result =
        RunProgram(PIDEMO_WINDOW_PROGRAM, {}, std::chrono::milliseconds{2000}, environment.data());
    if (!result.started || !WIFEXITED(result.status) || WEXITSTATUS(result.status) != 255) {
      state.SkipWithError("pidemo did not run until interrupted (is there a display?)");
      return;
    }
    state.SetIterationTime(result.seconds);
  }
  state.counters["peak_MiB"] = result.peak_mebibytes;
}
#endif

const bool kRegistered = [] {
#ifdef PIDEMO_BATCH_PROGRAM
  const std::string picture =
      (std::filesystem::temp_directory_path() / "pidemo-bench-picture.png").string();
  const std::string series =
      (std::filesystem::temp_directory_path() / "pidemo-bench-series.csv").string();
  const std::string figure =
      (std::filesystem::temp_directory_path() / "pidemo-bench-figure.svg").string();
  struct BatchRow {
    const char* name;
    std::uint64_t points;
    std::vector<std::string> extra;
  };
  const BatchRow rows[] = {
      // From the orbit tables.
      {"batch/orbit/5e17_points_png", 500'000'000'000'000'000, {"--png", picture}},
      {"batch/orbit/1e12_points", 1'000'000'000'000, {}},
      // The fair source from its own orbit tables.
      {"batch/fair_orbit/5e17_points_png",
       500'000'000'000'000'000,
       {"--source", "fair", "--png", picture}},
      // Every point sampled.
      {"batch/every_point/one_thread/5e8_points", 500'000'000, {"--sample-every-point"}},
      {"batch/every_point/all_cores/1e10_points",
       10'000'000'000,
       {"--sample-every-point", "--threads", "0"}},
      // Every refresh written: 400,000 rows.
      {"batch/series/one_thread/1e9_points", 1'000'000'000, {"--series", series, "--threads", "1"}},
      // The other sources, sampled.
      {"batch/halton/all_cores/1e10_points",
       10'000'000'000,
       {"--source", "halton", "--threads", "0"}},
      {"batch/halton/one_thread/1e9_points",
       1'000'000'000,
       {"--source", "halton", "--threads", "1"}},
      {"batch/fair/one_thread/1e9_points",
       1'000'000'000,
       {"--source", "fair", "--sample-every-point", "--threads", "1"}},
      {"batch/fair/all_cores/1e10_points",
       10'000'000'000,
       {"--source", "fair", "--sample-every-point", "--threads", "0"}},
      // The convergence figure: the three sources, every refresh of each.
      {"plot/1e9_points", 1'000'000'000, {"--plot", figure}},
      {"plot/1e10_points", 10'000'000'000, {"--plot", figure}},
      {"plot/1e12_points", 1'000'000'000'000, {"--plot", figure}},
  };
  for (const BatchRow& row : rows) {
    benchmark::RegisterBenchmark(row.name, BM_BatchProgram, row.points, row.extra)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseManualTime();
  }
#endif
#ifdef PIDEMO_WINDOW_PROGRAM
  benchmark::RegisterBenchmark("memory/pidemo", BM_WindowProgramMemory)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->UseManualTime();
#endif
  return true;
}();

}  // namespace
}  // namespace pidemo::bench
