#pragma once

#include <chrono>
#include <cstdint>

#include "platform/pacing/pace.h"

namespace pidemo {

// Holds the sampling loop to a pace, smoothly: the points are due at the
// pace from an anchor (a moment and the total then), evenly for a steady
// pace and ever faster for the growing one, so a loop that ran ahead waits
// just until its total is due, and a few points go at a time (kStep's worth
// at the rate of the moment) rather than a second's worth in one burst. At
// 1,000 points a second that is 4 points every 4 ms: the picture grows
// continuously, and the thread sleeps in between.
//
// A loop that falls behind (a machine slower than the pace, a thread that
// was not scheduled) is not let to catch up in a rush: more than kMaxLag
// behind, the anchor moves to where it is. A new pace, or a resume after a
// pause, anchors afresh too.
//
// Pure: the caller passes the time in and does the waiting.
class PaceKeeper {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr std::chrono::milliseconds kStep{4};
  static constexpr std::chrono::milliseconds kMaxLag{100};

  explicit PaceKeeper(Pace pace) : pace_(pace) {}

  Pace CurrentPace() const { return pace_; }
  // From `now`, when the loop has made `total` points.
  void SetPace(Pace pace, Clock::time_point now, std::int64_t total);
  void Restart(Clock::time_point now, std::int64_t total);

  // When the loop, having made `total` points, may go on: `now` or later.
  // Unlimited: always `now`.
  Clock::time_point ResumeAt(Clock::time_point now, std::int64_t total);
  // How many points go, once `total` are made, before the loop should ask
  // again: kStep's worth, at least 1; unlimited: as many as the caller likes
  // (the largest value).
  std::uint64_t PointsPerStep(std::int64_t total) const;

 private:
  // The time the pace gives the points from `from` to `to`.
  double SecondsBetween(std::int64_t from, std::int64_t to) const;

  Pace pace_;
  Clock::time_point anchor_time_{};
  std::int64_t anchor_total_ = 0;
  bool anchored_ = false;
};

}  // namespace pidemo
