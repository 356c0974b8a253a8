// pidemo_bench: every figure of `make bench` in one run. Besides Google
// Benchmark's own table it prints the points per second of each loop and
// program as a ratio to the straightforward loop, the figures the README
// quotes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "estimator/sampling/sampling_kernel.h"

namespace {

constexpr const char* kBaseline = "loop/straightforward";
constexpr const char* kRefresh = "panel/refresh";
constexpr double kPointsPerRefresh = 2500;

class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto rate = run.counters.find("items_per_second");
      const std::string name = run.benchmark_name();
      const bool counts_points = name.rfind("loop/", 0) == 0 || name.rfind("batch/", 0) == 0 ||
                                 name.rfind("plot/", 0) == 0;
      if (!run.error_occurred && counts_points && rate != run.counters.end()) {
        rates_.emplace_back(name, rate->second.value);
      }
      if (!run.error_occurred && name.rfind(kRefresh, 0) == 0 && rate != run.counters.end()) {
        refreshes_per_second_ = rate->second.value;
      }
      const auto of_headless = run.counters.find("of_headless");
      if (!run.error_occurred && of_headless != run.counters.end()) {
        window_of_headless_ = of_headless->second.value;
      }
      const auto peak = run.counters.find("peak_MiB");
      if (!run.error_occurred && peak != run.counters.end()) {
        peaks_.emplace_back(name, peak->second.value);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    const double baseline = RateOf(kBaseline);
    if (baseline == 0) return;
    std::printf("\nPoints per second, as a ratio to %s (%.1f million a second):\n", kBaseline,
                baseline / 1e6);
    for (const auto& [name, rate] : rates_) {
      std::printf("  %-56s %8.2f  (%.0f million a second)\n", name.c_str(), rate / baseline,
                  rate / 1e6);
    }
  }

  // The goals, each a ratio of two of the figures above.
  void PrintGoals() const {
    const std::string fastest = pidemo::SamplingPathName(pidemo::FastestSamplingPath());
    const std::string headless = "loop/headless/" + fastest;
    struct Goal {
      const char* what;
      std::string measured;
      std::string against;
      double at_least;
    };
    const Goal goals[] = {
        // Faster than the baseline needs for 5e7 points: a rate of at least
        // points / 5e7 times the baseline's.
        {"pidemo-batch --points 5e17 --png", "batch/orbit/5e17", kBaseline, 5e17 / 5e7},
        {"pidemo-batch --points 1e12", "batch/orbit/1e12", kBaseline, 1e12 / 5e7},
        {"pidemo-batch --source fair --points 5e17 --png", "batch/fair_orbit/5e17", kBaseline,
         5e17 / 5e7},
        // Measured, with no goal: the process's start, the 17.5 million
        // points before the square is white and the kernel's ceiling
        // together stand above what one thread could reach.
        {"--sample-every-point, one thread, 5e8 points", "batch/every_point/one_thread", kBaseline,
         0},
        {"--sample-every-point, every core, 1e10 points", "batch/every_point/all_cores", kBaseline,
         150},
        {"the panel on against the panel off", headless + "/panel_on", headless + "/panel_off",
         0.8},
        {"--source halton, every core, 1e10 points", "batch/halton/all_cores", kBaseline, 15},
        {"--source halton, one thread, 1e9 points", "batch/halton/one_thread", kBaseline, 1.6},
        {"--source fair --sample-every-point, every core", "batch/fair/all_cores",
         "batch/fair/one_thread", 8},
        // At most 0.3 and 1/5 of the baseline's time for as many points.
        {"--plot, 1e9 points", "plot/1e9", kBaseline, 1 / 0.3},
        {"--plot, 1e10 points", "plot/1e10", kBaseline, 5},
        // It finishes, within its memory (below); its time is in the table.
        {"--plot, 1e12 points", "plot/1e12", kBaseline, 0},
    };
    std::printf("\nGoals:\n");
    for (const Goal& goal : goals) {
      const double against = RateOf(goal.against);
      PrintGoal(goal.what, against == 0 ? 0 : RateOf(goal.measured) / against, goal.at_least);
    }
    PrintGoal("the window's loop against the headless one", WindowOfHeadless(), 0.95);
    PrintSeries();
    PrintMemory();
  }

  // A ratio and whether it reaches its goal (none when at_least is 0); a
  // ratio of 0 is not measured.
  static void PrintGoal(const char* what, double ratio, double at_least) {
    if (ratio == 0) {
      std::printf("  %-46s not measured\n", what);
      return;
    }
    if (at_least == 0) {
      std::printf("  %-46s %9.4g  (no goal)\n", what, ratio);
      return;
    }
    std::printf("  %-46s %9.4g  (at least %.4g: %s)\n", what, ratio, at_least,
                ratio >= at_least ? "met" : "NOT met");
  }

  // The window's loop against the headless one run side by side with it
  // (loop/window's of_headless), else against the headless benchmark's.
  double WindowOfHeadless() const {
    if (window_of_headless_ != 0) return window_of_headless_;
    const std::string fastest = pidemo::SamplingPathName(pidemo::FastestSamplingPath());
    const double headless = RateOf("loop/headless/" + fastest + "/panel_on");
    return headless == 0 ? 0 : RateOf("loop/window") / headless;
  }

  // A series has no goal of its own: its rows a second, against the most
  // that formatting a refresh alone would allow.
  void PrintSeries() const {
    const double points_per_second = RateOf("batch/series/one_thread");
    if (points_per_second == 0) {
      std::printf("  %-46s not measured\n", "--series, one thread, 1e9 points");
      return;
    }
    const double rows_per_second = points_per_second / kPointsPerRefresh;
    std::printf("  %-46s %9.4g rows a second", "--series, one thread, 1e9 points", rows_per_second);
    if (refreshes_per_second_ != 0) {
      std::printf("  (%.2f of the %.4g a second that formatting alone allows)",
                  rows_per_second / refreshes_per_second_, refreshes_per_second_);
    }
    std::printf("\n");
  }

  // Peak memory on the default screen, tables included, in MiB (the
  // kernel's VmHWM over 1024).
  void PrintMemory() const {
    struct Limit {
      const char* what;
      const char* prefix;
      double at_most_mebibytes;
    };
    const Limit limits[] = {
        {"peak memory of pidemo-batch, MiB", "batch/", 32},
        {"peak memory of pidemo-batch --plot, MiB", "plot/", 64},
        {"peak memory of pidemo (scale 1), MiB", "memory/pidemo", 107},
    };
    for (const Limit& limit : limits) {
      double peak = 0;
      for (const auto& [name, mebibytes] : peaks_) {
        if (name.rfind(limit.prefix, 0) == 0) peak = std::max(peak, mebibytes);
      }
      if (peak == 0) {
        std::printf("  %-46s not measured\n", limit.what);
        continue;
      }
      std::printf("  %-46s %9.4g  (at most %.4g: %s)\n", limit.what, peak, limit.at_most_mebibytes,
                  peak <= limit.at_most_mebibytes ? "met" : "NOT met");
    }
  }

 private:
  // The rate of the first run whose name starts so; 0 when none ran.
  double RateOf(const std::string& prefix) const {
    for (const auto& [name, rate] : rates_) {
      if (name.rfind(prefix, 0) == 0) return rate;
    }
    return 0;
  }

  std::vector<std::pair<std::string, double>> rates_;
  std::vector<std::pair<std::string, double>> peaks_;
  double refreshes_per_second_ = 0;
  double window_of_headless_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  reporter.PrintGoals();
  benchmark::Shutdown();
  return 0;
}
