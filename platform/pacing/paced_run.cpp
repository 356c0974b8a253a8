/*
 * Joins the run state to a PaceKeeper: commands change either, and ResumeAt consults the state
 * before the pace.
 */
#include "platform/pacing/paced_run.h"

namespace pidemo {

void PacedRun::Carry(KeyCommand command, Clock::time_point now, std::int64_t total) {
  switch (command) {
    case KeyCommand::kSlower:
      // At comes first because Slower does not accept a growing pace.
      pace_.SetPace(pace_.CurrentPace().At(total).Slower(), now, total);
      break;
    case KeyCommand::kFaster:
      pace_.SetPace(pace_.CurrentPace().Faster(), now, total);
      break;
    case KeyCommand::kPauseOrResume:
      // Stopped is final: no method here leaves that state.
      if (state_ == RunState::kStopped) return;
      state_ = state_ == RunState::kPaused ? RunState::kSampling : RunState::kPaused;
      // The pause's time is not owed to the pace.
      pace_.Restart(now, total);
      break;
    case KeyCommand::kNone:
    case KeyCommand::kToggleFullScreen:
    case KeyCommand::kScreenshot:
      break;
  }
}

void PacedRun::KeyCounted() {
  if (state_ == RunState::kPaused) state_ = RunState::kSampling;
}

bool PacedRun::Stop() {
  // Only the first call returns true, so a caller can act on the stop once.
  if (state_ == RunState::kStopped) return false;
  state_ = RunState::kStopped;
  return true;
}

PacedRun::Clock::time_point PacedRun::ResumeAt(Clock::time_point now, std::int64_t total) {
  // The largest time point stands for no due time at all, so a paused loop needs a key to wake it.
  return state_ == RunState::kPaused ? Clock::time_point::max() : pace_.ResumeAt(now, total);
}

}  // namespace pidemo
