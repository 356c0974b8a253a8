#pragma once

#include <chrono>
#include <cstdint>

#include "platform/keyboard/key_command.h"
#include "platform/pacing/pace.h"
#include "platform/pacing/pace_keeper.h"
#include "platform/pacing/run_state.h"

namespace pidemo {

// The run as the pace and pause keys hold it, the same for every back end:
// its pace, and whether it samples, is paused or has stopped. A back end
// hands it the keys' commands and asks it when the loop may go on; what a
// back end shows (full screen, screenshots) stays its own.
//
// Pure: the caller passes the time in and does the waiting.
class PacedRun {
 public:
  using Clock = PaceKeeper::Clock;

  explicit PacedRun(Pace pace = Pace::Unlimited()) : pace_(pace) {}

  Pace CurrentPace() const { return pace_.CurrentPace(); }
  RunState State() const { return state_; }

  // Carries a pace or pause command at `now`, when the run has made `total`
  // points; the other commands are the back end's and change nothing here.
  void Carry(KeyCommand command, Clock::time_point now, std::int64_t total);
  // A key that counts reached the run: it stops at that very poll, so a
  // pause has nothing left to hold.
  void KeyCounted();
  // The run froze its picture: pace and pause keys no longer apply. Whether
  // that is news.
  bool Stop();

  // When the loop, having made `total` points, may go on: `now` or later;
  // never while paused.
  Clock::time_point ResumeAt(Clock::time_point now, std::int64_t total);
  // How many points go, once `total` are made, before the loop should ask
  // again.
  std::uint64_t PointsPerStep(std::int64_t total) const { return pace_.PointsPerStep(total); }

 private:
  PaceKeeper pace_;
  RunState state_ = RunState::kSampling;
};

}  // namespace pidemo
