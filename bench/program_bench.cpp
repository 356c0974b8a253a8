// Both programs as users run them, each a process of its own: the points per
// second of pidemo-batch on one thread and on every core, and the peak
// memory of pidemo-batch and of pidemo (the latter under the display that
// scripts/bench provides).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace pidemo::bench {
namespace {

struct ProcessResult {
  bool started = false;
  int status = 0;  // as waitpid reports it
  double seconds = 0;
  double peak_megabytes = 0;
};

// Runs a program with its standard output thrown away; after `interrupt_after`
// (when given) it is sent SIGINT, which both programs take as Ctrl-Break.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         std::chrono::milliseconds interrupt_after = std::chrono::milliseconds{0}) {
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  ProcessResult result;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return result;
  result.started = true;
  if (interrupt_after.count() > 0) {
    std::this_thread::sleep_for(interrupt_after);
    kill(pid, SIGINT);
  }
  rusage usage{};
  while (wait4(pid, &result.status, 0, &usage) < 0) {
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.peak_megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return result;
}

#ifdef PIDEMO_BATCH_PROGRAM
void BM_BatchProgram(benchmark::State& state, std::uint64_t points, int threads) {
  ProcessResult result;
  for (auto _ : state) {
    result = RunProgram(PIDEMO_BATCH_PROGRAM,
                        {"--time", "00:00:00.00", "--points", std::to_string(points), "--threads",
                         std::to_string(threads)});
    if (!result.started || !WIFEXITED(result.status) || WEXITSTATUS(result.status) != 0) {
      state.SkipWithError("pidemo-batch did not run to a normal end");
      return;
    }
    state.SetIterationTime(result.seconds);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points));
  state.counters["peak_MB"] = result.peak_megabytes;
}
#endif

#ifdef PIDEMO_WINDOW_PROGRAM
// pidemo left sampling for two seconds, then interrupted.
void BM_WindowProgramMemory(benchmark::State& state) {
  ProcessResult result;
  for (auto _ : state) {
    result = RunProgram(PIDEMO_WINDOW_PROGRAM, {}, std::chrono::milliseconds{2000});
    if (!result.started || !WIFEXITED(result.status) || WEXITSTATUS(result.status) != 255) {
      state.SkipWithError("pidemo did not run until interrupted (is there a display?)");
      return;
    }
    state.SetIterationTime(result.seconds);
  }
  state.counters["peak_MB"] = result.peak_megabytes;
}
#endif

const bool kRegistered = [] {
#ifdef PIDEMO_BATCH_PROGRAM
  benchmark::RegisterBenchmark("batch/one_thread/2e9_points", BM_BatchProgram, 2'000'000'000, 1)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->UseManualTime();
  benchmark::RegisterBenchmark("batch/all_cores/full_period", BM_BatchProgram,
                               std::uint64_t{1} << 31, 0)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->UseManualTime();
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
