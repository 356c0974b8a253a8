// What all or nothing costs an output of pidemo-batch: 256 MiB (the pixels
// of the largest screen, as a PNG that does not compress) written through
// OutputFile over an old file and put in place by CommitOutputs (flushed,
// synced to the disk, renamed over the old file, its folder synced),
// against the same bytes written over the old file in place and closed,
// with and without a sync: the rename and the sync each have their share.
// The time is the whole of writing and finishing; "finish_ms" is the step
// after the last byte was handed over: the commit, or the close.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/files/output_file.h"

namespace pidemo::bench {
namespace {

constexpr std::size_t kFileBytes = std::size_t{256} << 20;

const std::vector<unsigned char>& Contents() {
  static const std::vector<unsigned char> bytes = [] {
    std::vector<unsigned char> random(kFileBytes);
    std::mt19937_64 generator(1);
    for (std::size_t i = 0; i < random.size(); i += 8) {
      const std::uint64_t word = generator();
      for (std::size_t j = 0; j < 8; ++j) random[i + j] = static_cast<unsigned char>(word >> 8 * j);
    }
    return random;
  }();
  return bytes;
}

// A folder of its own beside the system's temporary files, holding the old
// file each round replaces.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pidemo-bench-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~BenchFolder() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  std::string File(const char* name) const { return path_ + "/" + name; }
  bool Made() const { return !path_.empty(); }

 private:
  std::string path_;
};

using Clock = std::chrono::steady_clock;

template <typename Write>
void MeasureRounds(benchmark::State& state, Write write) {
  const std::vector<unsigned char>& bytes = Contents();
  BenchFolder folder;
  if (!folder.Made()) {
    state.SkipWithError("cannot make a folder for the file");
    return;
  }
  const std::string target = folder.File("picture.png");
  if (std::FILE* old = std::fopen(target.c_str(), "wb")) std::fclose(old);
  double finish_seconds = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const Clock::time_point finish = write(target, bytes);
    const Clock::time_point end = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    finish_seconds += std::chrono::duration<double>(end - finish).count();
  }
  state.counters["finish_ms"] =
      benchmark::Counter(finish_seconds * 1e3 / static_cast<double>(state.iterations()),
                         benchmark::Counter::kDefaults);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}

void AllOrNothing(benchmark::State& state) {
  MeasureRounds(state, [&](const std::string& target, const std::vector<unsigned char>& bytes) {
    OutputFile file(target);
    std::fwrite(bytes.data(), 1, bytes.size(), file.Stream());
    const Clock::time_point finish = Clock::now();
    OutputFile* const files[] = {&file};
    CommitOutputs(files);
    return finish;
  });
}

void InPlace(benchmark::State& state) {
  MeasureRounds(state, [&](const std::string& target, const std::vector<unsigned char>& bytes) {
    std::FILE* file = std::fopen(target.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    const Clock::time_point finish = Clock::now();
    std::fclose(file);
    return finish;
  });
}

void InPlaceSynced(benchmark::State& state) {
  MeasureRounds(state, [&](const std::string& target, const std::vector<unsigned char>& bytes) {
    std::FILE* file = std::fopen(target.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    const Clock::time_point finish = Clock::now();
    std::fflush(file);
    ::fsync(::fileno(file));
    std::fclose(file);
    return finish;
  });
}

BENCHMARK(AllOrNothing)
    ->Name("outputs/256MiB/all_or_nothing")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(InPlace)
    ->Name("outputs/256MiB/in_place_unsynced")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(InPlaceSynced)
    ->Name("outputs/256MiB/in_place_synced")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace pidemo::bench
