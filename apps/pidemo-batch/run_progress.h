#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "apps/pidemo-batch/sampling_work.h"

namespace pidemo {

// How far every source of a run has got (SamplingWorkOf), told by the
// threads that sample them and read by the one that shows it: what the
// progress bar shows and the forecast of a long run is made from.
class RunProgress {
 public:
  using Clock = std::chrono::steady_clock;
  // Seconds as a double: the time left of the longest runs does not fit
  // in the clock's nanoseconds.
  using Seconds = std::chrono::duration<double>;

  // A source's pace is measured from its first report on, so that what
  // comes before its sampling (tables computed, a thread started) does not
  // count, and known once it has been measured this long.
  static constexpr Clock::duration kPaceWindow = std::chrono::milliseconds(500);

  // `start` is when the sources started, together.
  RunProgress(std::vector<SourceWork> work, Clock::time_point start);

  // From the thread that samples source `source` (an index into the work):
  // it has `total` points at `now`; it has ended, whatever its total then
  // (a run-time error ends a run early).
  void Reached(std::size_t source, std::uint64_t total, Clock::time_point now);
  void Ended(std::size_t source);
  // From the same thread: it has spent `spent` on one of the source's
  // frames (SourceWork::FrameTotals), which is not sampling. Only frames
  // after its first report count, as its pace does.
  void TookFrame(std::size_t source, Clock::duration spent);

  // The points of every source, an ended one counted whole, and their sum
  // at the end: 100% only once every source has ended.
  std::uint64_t Done() const;
  std::uint64_t Total() const;
  Clock::duration Elapsed(Clock::time_point now) const { return now - start_; }
  // When the last source will end, each at its own pace, as they run side
  // by side; nothing while the pace of one with points left is not known.
  // Only points sampled one by one take time, and frames: a source that
  // has not ended by the point where it was expected to jump samples to
  // its end, and each frame still to come costs what those taken did.
  //   2 sources of 1000 and 300 points, at 300 and 100 after 3 s: 7 s left
  //   (the first), the second 6 s.
  //   1000 points, frames at 10, 20, 40, ..., 640 and 1000, at 200 after
  //   3 s, 2.5 s of them in its 5 frames: 800 points at 400 a second and
  //   3 frames at 0.5 s, 3.5 s left (not the 12 s of its pace alone).
  std::optional<Seconds> TimeLeft(Clock::time_point now) const;

 private:
  // The points source `source` has still to sample one by one, and the
  // frames it has still to take.
  std::uint64_t LeftToSample(std::size_t source) const;
  std::uint64_t FramesLeft(std::size_t source) const;

  // What one source has told. Its first report is written before
  // `reported` is set, and never again.
  struct Reports {
    std::atomic<std::uint64_t> reached{0};
    std::atomic<bool> ended{false};
    std::atomic<bool> reported{false};
    // The frames taken since the first report, and the time they took.
    std::atomic<std::uint64_t> frames{0};
    std::atomic<Clock::rep> frame_time{0};
    std::uint64_t first_total = 0;
    Clock::time_point first_at{};
  };

  std::vector<SourceWork> work_;
  Clock::time_point start_;
  std::vector<Reports> reports_;
};

}  // namespace pidemo
