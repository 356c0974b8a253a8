#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "apps/pidemo-batch/run_progress.h"

namespace pidemo {

// What a run that will sample for long says once, before anyone waits for
// it, on standard error, whether or not that is a terminal:
//   "this run will sample for about 77 days at this machine's speed (Ctrl+C
//    ends it and changes no file)"
// The duration is in seconds below two minutes, rounded up; beyond, to the
// nearest whole unit: minutes below two hours, hours below two days, days
// below two years, years beyond.
std::string LongRunText(RunProgress::Seconds estimate);

// The forecast of a run, made once from the pace of its own sources in
// their first moments (RunProgress::kPaceWindow): no table of speeds to go
// stale, and whatever path and threads each source takes, and whatever it
// jumps over, is counted as the run really does it.
class LongRunNotice {
 public:
  using Clock = RunProgress::Clock;
  static constexpr Clock::duration kLongRun = std::chrono::minutes(1);

  // The text to say now, at the first look at which the pace of every
  // source with points left is known, when the run will sample for longer
  // than kLongRun in all; nothing at every other look.
  std::optional<std::string> Look(const RunProgress& progress, Clock::time_point now);

 private:
  bool decided_ = false;
};

}  // namespace pidemo
