/*
 * Keeps one slot of atomic counters per source of points, which the run fills in as it samples and
 * the progress display reads without a lock. The first report of a source fixes the point from
 * which its pace is measured; later ones only move its total on. From these come the points done
 * and an estimate of the time left.
 */
#include "apps/pidemo-batch/run_progress.h"

#include <algorithm>

#include "runtime/assertion.h"

namespace pidemo {

RunProgress::RunProgress(std::vector<SourceWork> work, Clock::time_point start)
    : work_(std::move(work)), start_(start), reports_(work_.size()) {}

void RunProgress::Reached(std::size_t source, std::uint64_t total, Clock::time_point now) {
  PIDEMO_ASSERT(source < work_.size(), "RunProgress::Reached: a source the work does not have");
  Reports& reports = reports_[source];
  // The test and the store are separate steps, so one source's reports must not come from two
  // threads at once. The release store publishes first_total and first_at, which are written
  // before it.
  if (!reports.reported.load(std::memory_order_relaxed)) {
    reports.first_total = total;
    reports.first_at = now;
    reports.reported.store(true, std::memory_order_release);
  }
  reports.reached.store(total, std::memory_order_relaxed);
}

void RunProgress::Ended(std::size_t source) {
  PIDEMO_ASSERT(source < work_.size(), "RunProgress::Ended: a source the work does not have");
  reports_[source].ended.store(true, std::memory_order_relaxed);
}

void RunProgress::TookFrame(std::size_t source, Clock::duration spent) {
  PIDEMO_ASSERT(source < work_.size(), "RunProgress::TookFrame: a source the work does not have");
  Reports& reports = reports_[source];
  // The pace is measured from the first report, so a frame before it must not be subtracted.
  if (!reports.reported.load(std::memory_order_relaxed)) return;
  reports.frame_time.fetch_add(spent.count(), std::memory_order_relaxed);
  reports.frames.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t RunProgress::Done() const {
  std::uint64_t done = 0;
  for (std::size_t i = 0; i < work_.size(); ++i) {
    // An ended source counts in full even if its last report fell short of its points.
    done += reports_[i].ended.load(std::memory_order_relaxed)
                ? work_[i].Points
                : std::min(reports_[i].reached.load(std::memory_order_relaxed), work_[i].Points);
  }
  return done;
}

std::uint64_t RunProgress::Total() const {
  std::uint64_t total = 0;
  for (const SourceWork& work : work_) total += work.Points;
  return total;
}

std::uint64_t RunProgress::LeftToSample(std::size_t source) const {
  if (reports_[source].ended.load(std::memory_order_relaxed)) return 0;
  const std::uint64_t reached = reports_[source].reached.load(std::memory_order_relaxed);
  const SourceWork& work = work_[source];
  // Up to Sampled only the way there counts, and past it the way to Points. With Sampled 400 and
  // Points 1000, 300 are left at 100, but 600 at 400.
  const std::uint64_t until = reached < work.Sampled ? work.Sampled : work.Points;
  return until > reached ? until - reached : 0;
}

std::uint64_t RunProgress::FramesLeft(std::size_t source) const {
  if (reports_[source].ended.load(std::memory_order_relaxed)) return 0;
  const std::vector<std::uint64_t>& totals = work_[source].FrameTotals;
  const std::uint64_t reached = reports_[source].reached.load(std::memory_order_relaxed);
  // The totals must be ascending. One equal to reached counts as drawn: of 10, 20 and 30, one is
  // left at 20.
  return static_cast<std::uint64_t>(totals.end() -
                                    std::upper_bound(totals.begin(), totals.end(), reached));
}

// The slowest source decides, not the sum, and one source without a pace leaves the whole unknown.
// Example: 300 points in 4 s, 1 s of it on 2 frames, with 600 points and 3 frames left, gives 6 +
// 1.5 = 7.5 s.
std::optional<RunProgress::Seconds> RunProgress::TimeLeft(Clock::time_point now) const {
  double longest = 0;
  for (std::size_t i = 0; i < work_.size(); ++i) {
    const std::uint64_t left = LeftToSample(i);
    if (left == 0) continue;
    const Reports& reports = reports_[i];
    if (!reports.reported.load(std::memory_order_acquire)) return std::nullopt;
    const Clock::duration measured = now - reports.first_at;
    const std::uint64_t reached = reports.reached.load(std::memory_order_relaxed);
    // The second test also keeps the divisor below above zero.
    if (measured < kPaceWindow || reached <= reports.first_total) return std::nullopt;
    // The frames' time is theirs: the points' pace is measured without it.
    const std::uint64_t frames = reports.frames.load(std::memory_order_relaxed);
    const Seconds framing(Clock::duration(reports.frame_time.load(std::memory_order_relaxed)));
    const double sampling = std::max(0.0, (Seconds(measured) - framing).count());
    const double per_frame = frames == 0 ? 0 : framing.count() / static_cast<double>(frames);
    longest = std::max(longest, sampling * static_cast<double>(left) /
                                        static_cast<double>(reached - reports.first_total) +
                                    per_frame * static_cast<double>(FramesLeft(i)));
  }
  return Seconds(longest);
}

}  // namespace pidemo
