#include "platform/window_proxy.h"

#include "platform/interrupt_signal.h"
#include "platform/poll_budget.h"
#include "runtime/program_termination.h"

namespace pidemo {
namespace {

using namespace std::chrono_literals;

// A service costs two clock readings; once a millisecond that is nothing to
// the loop, and keys and the interrupt are seen within a millisecond.
constexpr auto kServiceInterval = 1ms;
// A little shorter than the window's frame interval (about 60 a second):
// services come only about once a millisecond, and each frame the window
// presents should find a picture newer than the last.
constexpr auto kHandOverInterval = 15ms;
// While frozen, how long to sleep at most before looking at the interrupt
// flag again: a signal handler cannot wake a waiting thread safely.
constexpr auto kInterruptLookInterval = 100ms;

}  // namespace

std::optional<ScreenSize> WindowProxy::Open() {
  const std::optional<ScreenSize> screen = channel_.Requests.Open();
  const Clock::time_point now = Clock::now();
  poll_budget_ = 1;
  loop_resumed_ = now;
  // The first service shows the new picture at once.
  last_hand_over_ = now - kHandOverInterval;
  picture_changed_ = true;
  return screen;
}

void WindowProxy::Close() { channel_.Requests.Close(); }

void WindowProxy::Service(Keyboard& keyboard) {
  const Clock::time_point now = Clock::now();
  // Only the time spent in the loop counts: the rate is the loop's.
  poll_budget_ = NextPollBudget(poll_budget_, now - loop_resumed_, kServiceInterval);
  TakeInput(keyboard);
  if (now - last_hand_over_ >= kHandOverInterval) HandOverPicture(now);
  keyboard.ServiceAfter(poll_budget_);
  picture_changed_ = true;
  loop_resumed_ = Clock::now();
}

void WindowProxy::AwaitInput(Keyboard& keyboard) {
  // The last hand-over may be up to an interval older than the picture the
  // loop froze.
  if (picture_changed_) HandOverPicture(Clock::now());
  channel_.Keys.WaitFor(kInterruptLookInterval);
  TakeInput(keyboard);
  loop_resumed_ = Clock::now();
}

void WindowProxy::TakeInput(Keyboard& keyboard) {
  if (TakeInterruptRequest()) keyboard.PushCtrlBreak();
  const KeyQueue::Arrivals arrivals = channel_.Keys.Take();
  for (const PcKeyPress& press : arrivals.KeysInOrder()) {
    if (press.Kind == PcKeyKind::CtrlBreak) {
      keyboard.PushCtrlBreak();
    } else {
      keyboard.PushKey(press.CharacterCode, press.ScanCode);
    }
  }
  if (arrivals.CloseRequested) RaiseNormalEnd();
}

void WindowProxy::HandOverPicture(Clock::time_point now) {
  last_hand_over_ = now;
  picture_changed_ = false;
  // Before InitGraph and after a failed one there is no picture of the
  // window's size; the window then stays black.
  if (surface_ != nullptr) channel_.Frames.Post(surface_->Pixels(), surface_->BackgroundColour());
}

}  // namespace pidemo
