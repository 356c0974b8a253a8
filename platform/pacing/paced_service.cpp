#include "platform/pacing/paced_service.h"

#include <algorithm>

#include "platform/pacing/run_title.h"

namespace pidemo {

void PacedService::Begin(Clock::time_point now) {
  // Only the time spent in the loop counts: the rate is the loop's.
  poll_budget_ =
      std::min(NextPollBudget(poll_budget_, now - loop_resumed_, interval_), largest_budget_);
}

PacedService::Held PacedService::Hold(Keyboard& keyboard, BackEnd& back_end,
                                      Clock::time_point now) {
  bool pushed = false;
  for (;;) {
    const KeysTaken taken = back_end.TakeKeys(keyboard, now);
    pushed = pushed || taken.Any;
    if (taken.Counting) {
      run_.KeyCounted();
      break;
    }
    const Clock::time_point resume = run_.ResumeAt(now, Total());
    if (resume <= now) break;
    back_end.ShowNews(now);
    now = back_end.WaitUntil(now, resume);
  }
  return {.Now = now, .KeysPushed = pushed};
}

std::uint64_t PacedService::Resume(Keyboard& keyboard, bool keys_pushed,
                                   std::uint64_t largest_step) {
  // The passes the loop will make, which the next Begin measures it by.
  poll_budget_ = std::min({poll_budget_, run_.PointsPerStep(Total()), largest_step});
  // Every pass polls the empty buffer once; a pass that finds keys polls it
  // once more when it has read them.
  keyboard.ServiceAfter(poll_budget_ + (keys_pushed ? 1 : 0));
  loop_resumed_ = Clock::now();
  return poll_budget_;
}

void PacedService::ReadRate(Clock::time_point now) {
  if (now - last_reading_ < kRateReadingInterval) return;
  rate_.Add(now, Total());
  last_reading_ = now;
}

std::string PacedService::Title(const std::string& notice, bool names_keys) const {
  return RunTitle({.Seed = seed_,
                   .Source = source_,
                   .TotalCount = Total(),
                   .CurrentPace = run_.CurrentPace(),
                   .MeasuredRate = rate_.PointsPerSecond(),
                   .State = run_.State(),
                   .Notice = notice,
                   .NamesKeys = names_keys});
}

}  // namespace pidemo
