#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "estimator/sampling/sampled_run.h"
#include "estimator/sampling/sampling_kernel.h"
#include "estimator/sampling/sampling_options.h"

namespace pidemo {

// A long stretch of the sampling loop, one with no keyboard service inside,
// computed on several threads with exactly the outcome of one thread: the
// same RandomSeed, counts, SampleX and SampleY, the same refreshes in the
// same order with the same texts, the same pixels.
//
// It works once the square has turned white (WhiteInterior), so that only
// the few points landing outside the white area can change the picture.
//
// 1. The stretch is cut into blocks at the refreshes and the blocks into
//    units of kBlocksPerUnit. Each unit starts from its own RandomSeed,
//    found by jumping ahead from the stretch's (runtime/random_jump.h).
//    The Halton points need none: point i is a function of i alone. The
//    fair draw takes a varying number of steps a point, so its units are
//    found in two passes: the generator's steps from the stretch's start
//    are cut into chunks, each reached by a jump, whose draws all threads
//    count; the sums before each chunk then tell which chunk each unit's
//    first draw falls in, and how many draws of it to skip.
// 2. All threads sample units, any unit on any thread, without touching
//    the picture: each block logs its hits outside the white area (a few
//    in a thousand points) and its inside count.
// 3. The inside counts are summed in order, so the counts at each refresh
//    are known. When the panel's observer is told of every refresh, the
//    other threads then format the refreshes' texts, unit by unit, in any
//    order; without one nobody sees a refresh before the stretch ends, and
//    the caller's thread refreshes as the one-thread loop does, formatting
//    only the few that change a first cell.
// 4. The caller's thread walks the units in order: it raises the logged
//    pixels of each block, then makes that block's refresh
//    (StatisticsPanel::Refresh, with the texts formatted ahead if they
//    were). The order of hits and refreshes on the pixels they share (the
//    panel's first cells overlap the square's edge and the hit map) is
//    thus the one-thread order.
//
// Tried and rejected: a copy of the framebuffer per thread, merged at the
// end (a pixel is 15 at most, so copies saturate and merge by sums). It
// costs a copy and a merge of the whole picture per stretch and still
// needs the hits on the panel's cells replayed in order; the log is small
// once the square is white, and before that one thread is as fast.
//
// An exception on a thread of ours (memory for a unit's log running out)
// is carried to the caller's thread and thrown from Sample, once every
// thread has left the stretch; an exception leaving a thread's function
// would end the program at once, with its temporary files left behind.
// A thread of the sampler could not be made (a limit on processes, or on
// memory for its stack): "cannot start 1024 threads: Resource temporarily
// unavailable".
class ThreadStartError : public std::runtime_error {
 public:
  ThreadStartError(unsigned threads, const std::string& reason)
      : std::runtime_error("cannot start " + std::to_string(threads) + " threads: " + reason) {}
};

class ParallelSampler {
 public:
  static constexpr std::uint64_t kBlocksPerUnit = 8;
  // Shorter stretches are not worth waking the threads for.
  static constexpr std::uint64_t kShortestStretch = std::uint64_t{1} << 18;
  // Longer ones are cut: the units of one stretch are kept in memory.
  static constexpr std::uint64_t kLongestStretch = std::uint64_t{1} << 22;

  // The caller's thread and threads - 1 of our own (at least one). Between
  // stretches they look out for the next one for a moment, then sleep.
  // Throws ThreadStartError, with no thread of ours left running, when one
  // cannot be made or memory for it runs out.
  explicit ParallelSampler(unsigned threads);
  ~ParallelSampler();
  ParallelSampler(const ParallelSampler&) = delete;
  ParallelSampler& operator=(const ParallelSampler&) = delete;

  // Makes the passes TotalCount + 1 .. TotalCount + passes of the run with
  // their refreshes, leaving its state as the one-thread loop leaves it
  // after the last of them; the polls, and the panel's FinishDrawing before
  // a service, are the caller's. `white` must be the promise of the run's
  // WhiteInterior and not empty, and `passes` from 1 to kLongestStretch
  // (both asserted). What a thread of ours threw is thrown here, the run's
  // state then as far as no one knows; the sampler is then spent.
  void Sample(SampledRun& run, const SamplingGeometry& geometry, WhiteArea white,
              std::uint64_t passes, const SamplingOptions& options);

 private:
  struct Unit;
  struct Stretch;

  void Work(std::vector<std::uint32_t>& scratch);
  void WorkUntilStopped(std::vector<std::uint32_t>& scratch, bool& in_stretch);
  void StopWorkers();
  // Waits for `ready`, or throws what a thread of ours threw before it was.
  template <typename Ready>
  void AwaitOrRethrow(Ready ready);
  // Samples or formats units until none is left; every thread's share of a
  // stretch.
  void SampleUnits(std::vector<std::uint32_t>& scratch);
  void CountChunks();
  // The fair draw's chunks for units whose last starts at `last_draw`, and
  // then, once counted, each unit's chunk and draws to skip in it.
  void PlanFairChunks(std::uint32_t start_seed, std::uint64_t last_draw);
  void PlaceFairUnits(std::uint64_t start);
  void FormatUnits();
  void ShowUnit(SampledRun& run, const Unit& unit, std::uint8_t* pixels);

  std::unique_ptr<Stretch> stretch_;
  // The caller's and ours.
  unsigned threads_;
  std::vector<std::uint32_t> caller_scratch_;
  // One per thread of ours, made on the caller's thread before it starts.
  std::vector<std::vector<std::uint32_t>> worker_scratch_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  // The first exception a thread of ours threw, under mutex_; failed_ says
  // there is one.
  std::exception_ptr failure_;
  std::atomic<bool> failed_{false};
};

}  // namespace pidemo
