/*
 * Merges two countdowns of empty polls, the inner source's and the tick's, into the single budget
 * a keyboard holds.
 */
#include "apps/pidemo-batch/periodic_service.h"

#include <algorithm>

namespace pidemo {

PeriodicService::PeriodicService(InputSource& inner, std::uint64_t period,
                                 std::function<void(Keyboard&)> tick)
    : inner_(inner), period_(std::max<std::uint64_t>(period, 1)), tick_(std::move(tick)) {}

void PeriodicService::Service(Keyboard& keyboard) {
  // With the inner source due in 250 polls and a period of 100, the budgets armed are 100, 100 and
  // 50. armed_ is at most inner_due_, so the subtraction cannot wrap.
  inner_due_ -= armed_;
  if (inner_due_ == 0) {
    inner_.Service(keyboard);
    inner_due_ = keyboard.PollsUntilService();
  }
  tick_(keyboard);
  Arm(keyboard);
}

void PeriodicService::AwaitInput(Keyboard& keyboard) {
  inner_.AwaitInput(keyboard);
  inner_due_ = keyboard.PollsUntilService();
  tick_(keyboard);
  Arm(keyboard);
}

void PeriodicService::Arm(Keyboard& keyboard) {
  armed_ = std::min(inner_due_, period_);
  keyboard.ServiceAfter(armed_);
}

}  // namespace pidemo
