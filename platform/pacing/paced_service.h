#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

#include "estimator/run/keyboard.h"
#include "estimator/sampling/point_source.h"
#include "platform/keyboard/key_command.h"
#include "platform/pacing/pace.h"
#include "platform/pacing/paced_run.h"
#include "platform/pacing/poll_budget.h"
#include "platform/pacing/rate_meter.h"
#include "platform/pacing/run_state.h"

namespace pidemo {

// The keyboard service of a run that the pace and pause keys hold, the same
// for every back end: the window's proxy and the page's screen each run it
// at every InputSource::Service, in three steps.
//   1. Begin: the next poll budget, from the passes the loop made and the
//      time it took since it was last resumed, so that services come about
//      once an interval.
//   2. Hold: the keys that arrived go into the run's buffer (the back end's
//      TakeKeys, which hands their commands to Carry). A key that counts
//      reaches the run and ends a pause; otherwise, while paused or ahead of
//      the pace, the back end shows what is due and waits, and keys are
//      taken again.
//   3. Resume: the keyboard comes back after the budget, or after fewer
//      passes when the pace lets fewer go; the time the loop runs is counted
//      from here.
// The back end adds what is its own around them (the page's turns given
// back to the browser, the window's picture and screenshots).
//
// Pure but for the clock's reading at Resume; the back end does the waiting.
class PacedService {
 public:
  using Clock = PacedRun::Clock;

  struct KeysTaken {
    bool Any = false;       // a key went into the buffer
    bool Counting = false;  // one that stops or ends the run (not an extended key)
  };

  // What a back end does within Hold.
  class BackEnd {
   public:
    virtual ~BackEnd() = default;
    // Pushes the keys that arrived into the keyboard (DeliverKeyPress) and
    // hands their commands to Carry.
    virtual KeysTaken TakeKeys(Keyboard& keyboard, Clock::time_point now) = 0;
    // Before waiting: shows what is due (the picture, the title).
    virtual void ShowNews(Clock::time_point now) = 0;
    // Waits until `resume` (Clock::time_point::max() while paused) at most,
    // and less when it must look at something else; a key may end the wait.
    // Returns the time then.
    virtual Clock::time_point WaitUntil(Clock::time_point now, Clock::time_point resume) = 0;
  };

  struct Held {
    Clock::time_point Now;
    bool KeysPushed = false;
  };

  // `interval`: how often the loop is to be serviced; never more than
  // `largest_budget` passes between two services, whatever the clock says.
  explicit PacedService(std::chrono::nanoseconds interval,
                        std::uint64_t largest_budget = kLargestPollBudget)
      : interval_(interval), largest_budget_(largest_budget) {}

  // The run's total, read at services (the run writes it back before each),
  // the seed it starts from and its source of points, for the pace and the
  // title. Before the run starts; the total must outlive the service's use.
  // Without it the total reads as 0.
  void Watch(const std::int64_t& total, std::uint32_t seed,
             PointSource source = PointSource::kOriginal) {
    total_ = &total;
    seed_ = seed;
    source_ = source;
  }
  // The pace the run starts at; before it starts.
  void StartAt(Pace pace) { run_ = PacedRun(pace); }
  // The screen opened: the loop starts afresh, with a budget of one pass.
  void Opened(Clock::time_point now) {
    poll_budget_ = 1;
    loop_resumed_ = now;
  }

  void Begin(Clock::time_point now);
  std::uint64_t PollBudget() const { return poll_budget_; }
  Held Hold(Keyboard& keyboard, BackEnd& back_end, Clock::time_point now);
  // At most `largest_step` passes until the next service. Returns how many.
  std::uint64_t Resume(Keyboard& keyboard, bool keys_pushed,
                       std::uint64_t largest_step = std::numeric_limits<std::uint64_t>::max());

  // A pace or pause command of a key, at `now`; the others change nothing.
  void Carry(KeyCommand command, Clock::time_point now) { run_.Carry(command, now, Total()); }
  // The run froze its picture (InputSource::AwaitInput). Whether that is news.
  bool Stop() { return run_.Stop(); }
  // The loop goes on after a wait outside a service (AwaitInput).
  void LoopResumed(Clock::time_point now) { loop_resumed_ = now; }

  // Takes a reading of the total for the measured rate, once a
  // kRateReadingInterval at most.
  void ReadRate(Clock::time_point now);
  // The run's title text (RunTitle), with `notice` in place of the keys
  // when not empty, and with no keys where `names_keys` is false.
  std::string Title(const std::string& notice = {}, bool names_keys = true) const;

  std::int64_t Total() const { return *total_; }
  RunState State() const { return run_.State(); }
  Pace CurrentPace() const { return run_.CurrentPace(); }

  static constexpr std::chrono::milliseconds kRateReadingInterval{250};

 private:
  static constexpr std::int64_t kNoTotal = 0;

  std::chrono::nanoseconds interval_;
  std::uint64_t largest_budget_;
  const std::int64_t* total_ = &kNoTotal;
  std::uint32_t seed_ = 0;
  PointSource source_ = PointSource::kOriginal;
  PacedRun run_;
  RateMeter rate_;
  Clock::time_point last_reading_{};
  std::uint64_t poll_budget_ = 1;
  Clock::time_point loop_resumed_ = Clock::now();
};

}  // namespace pidemo
