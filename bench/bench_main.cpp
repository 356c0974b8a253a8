// pidemo_bench: every figure of `make bench` in one run. Besides Google
// Benchmark's own table it prints the points per second of each loop and
// program as a ratio to the straightforward loop, the figures the README
// quotes.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "estimator/sampling_kernel.h"

namespace {

constexpr const char* kBaseline = "loop/straightforward";

class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto rate = run.counters.find("items_per_second");
      const std::string name = run.benchmark_name();
      const bool counts_points = name.rfind("loop/", 0) == 0 || name.rfind("batch/", 0) == 0;
      if (!run.error_occurred && counts_points && rate != run.counters.end()) {
        rates_.emplace_back(name, rate->second.value);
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
        {"--sample-every-point, one thread, 5e8 points", "batch/every_point/one_thread", kBaseline,
         35},
        {"--sample-every-point, every core, 1e10 points", "batch/every_point/all_cores", kBaseline,
         150},
        {"the window's loop against the headless one", "loop/window", headless + "/panel_on", 0.95},
        {"the panel on against the panel off", headless + "/panel_on", headless + "/panel_off",
         0.8},
    };
    std::printf("\nGoals:\n");
    for (const Goal& goal : goals) {
      const double measured = RateOf(goal.measured);
      const double against = RateOf(goal.against);
      if (measured == 0 || against == 0) {
        std::printf("  %-46s not measured\n", goal.what);
        continue;
      }
      const double ratio = measured / against;
      std::printf("  %-46s %9.4g  (at least %.4g: %s)\n", goal.what, ratio, goal.at_least,
                  ratio >= goal.at_least ? "met" : "NOT met");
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
