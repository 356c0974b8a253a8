#pragma once

#include <cstdint>
#include <functional>

#include "estimator/run/keyboard.h"

namespace pidemo {

// An input source that hands everything to another one and is also
// serviced at least every `period` empty polls, to do something on the
// side (draw a progress bar, notice an interrupt) without a cost per point.
// Keys arrive exactly when they would from the inner source alone: the
// inner source is serviced on the very poll it asked for, and the budget it
// set is kept for it across the extra services in between.
//
// The tick runs at every service, the inner source's own included, after
// the inner source (if due) and before the next budget is set; it may push
// keys. It must not call Keyboard::ServiceAfter.
class PeriodicService final : public InputSource {
 public:
  PeriodicService(InputSource& inner, std::uint64_t period, std::function<void(Keyboard&)> tick);

  void Service(Keyboard& keyboard) override;
  void AwaitInput(Keyboard& keyboard) override;

 private:
  // Sets the keyboard's budget to the nearer of the inner source's next
  // service and the next tick.
  void Arm(Keyboard& keyboard);

  InputSource& inner_;
  std::uint64_t period_;
  std::function<void(Keyboard&)> tick_;
  // Empty polls until the inner source wants its next service, and the
  // budget last given to the keyboard. A new keyboard services its first
  // poll, so both start at 1.
  std::uint64_t inner_due_ = 1;
  std::uint64_t armed_ = 1;
};

}  // namespace pidemo
