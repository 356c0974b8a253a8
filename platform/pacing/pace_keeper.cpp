/*
 * Works out when the next points are due by measuring from an anchor, a moment paired with the
 * total at that moment. ResumeAt sets the anchor on first use if nothing else has, and moves it
 * when the loop lags too far.
 */
#include "platform/pacing/pace_keeper.h"

#include <algorithm>
#include <limits>

#include "platform/pacing/growing_pace.h"

namespace pidemo {

void PaceKeeper::SetPace(Pace pace, Clock::time_point now, std::int64_t total) {
  pace_ = pace;
  Restart(now, total);
}

void PaceKeeper::Restart(Clock::time_point now, std::int64_t total) {
  anchor_time_ = now;
  anchor_total_ = total;
  anchored_ = true;
}

PaceKeeper::Clock::time_point PaceKeeper::ResumeAt(Clock::time_point now, std::int64_t total) {
  if (pace_.IsUnlimited()) return now;
  if (!anchored_) Restart(now, total);
  // Measuring from the anchor, not the last call, keeps rounding from piling up: at 10,000 points
  // a second, 500 points past it are due after 50 ms.
  const double seconds = SecondsBetween(anchor_total_, total);
  const Clock::time_point due = anchor_time_ + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(seconds));
  if (due + kMaxLag < now) {
    Restart(now, total);
    return now;
  }
  return std::max(due, now);
}

std::uint64_t PaceKeeper::PointsPerStep(std::int64_t total) const {
  if (pace_.IsUnlimited()) return std::numeric_limits<std::uint64_t>::max();
  constexpr std::uint64_t kStepsPerSecond =
      std::chrono::milliseconds(std::chrono::seconds(1)) / kStep;
  // With 250 steps a second, 12,000 points a second gives 48 a step; 100 would give 0, hence the
  // minimum of 1.
  return std::max<std::uint64_t>(1, pace_.At(total).Points() / kStepsPerSecond);
}

double PaceKeeper::SecondsBetween(std::int64_t from, std::int64_t to) const {
  if (pace_.IsGrowing()) return GrowingPace::SecondsTo(to) - GrowingPace::SecondsTo(from);
  // In floating point: the points since the anchor times a billion can pass
  // 2^63; a double's 53 bits keep a nanosecond over a hundred days.
  return static_cast<double>(to - from) / static_cast<double>(pace_.Points());
}

}  // namespace pidemo
