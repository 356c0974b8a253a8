// pidemo_bench: every figure of `make bench` in one run. Besides Google
// Benchmark's own table it prints the points per second of each loop and
// program as a ratio to the straightforward loop, the figures the README
// quotes.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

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
    double baseline = 0;
    for (const auto& [name, rate] : rates_) {
      if (name.rfind(kBaseline, 0) == 0) baseline = rate;
    }
    if (baseline == 0) return;
    std::printf("\nPoints per second, as a ratio to %s (%.1f million a second):\n", kBaseline,
                baseline / 1e6);
    for (const auto& [name, rate] : rates_) {
      std::printf("  %-56s %8.2f  (%.0f million a second)\n", name.c_str(), rate / baseline,
                  rate / 1e6);
    }
  }

 private:
  std::vector<std::pair<std::string, double>> rates_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
