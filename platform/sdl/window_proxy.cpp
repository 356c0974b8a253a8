#include "platform/sdl/window_proxy.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/files/screenshot.h"
#include "platform/keyboard/pc_key_delivery.h"
#include "platform/system/interrupt_signal.h"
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
// While frozen, paused or held back by the pace, how long to sleep at most
// before looking at the interrupt flag again: a signal handler cannot wake
// a waiting thread safely.
constexpr auto kInterruptLookInterval = 100ms;
// The title changes a few times a second at most, so that it can be read.
constexpr auto kTitleInterval = 250ms;
// How long the title tells a screenshot's name.
constexpr auto kNoticeDuration = 4s;

}  // namespace

WindowProxy::WindowProxy(WindowChannel& channel) : channel_(channel), service_(kServiceInterval) {}

std::optional<ScreenSize> WindowProxy::Open() {
  const std::optional<ScreenSize> screen = channel_.Requests.Open();
  const Clock::time_point now = Clock::now();
  service_.Opened(now);
  // The first service shows the new picture at once.
  last_hand_over_ = now - kHandOverInterval;
  picture_changed_ = true;
  title_changed_ = true;
  return screen;
}

void WindowProxy::Close() { channel_.Requests.Close(); }

void WindowProxy::Service(Keyboard& keyboard) {
  const Clock::time_point now = Clock::now();
  service_.Begin(now);
  const PacedService::Held held = service_.Hold(keyboard, *this, now);
  ShowNews(held.Now);
  service_.Resume(keyboard, held.KeysPushed);
  picture_changed_ = true;
}

void WindowProxy::AwaitInput(Keyboard& keyboard) {
  if (service_.Stop()) title_changed_ = true;
  // The last hand-over may be up to an interval older than the picture the
  // loop froze.
  if (picture_changed_) HandOverPicture(Clock::now());
  ShowNews(Clock::now());
  channel_.Keys.WaitFor(kInterruptLookInterval);
  TakeKeys(keyboard, Clock::now());
  ShowNews(Clock::now());
  service_.LoopResumed(Clock::now());
}

PacedService::KeysTaken WindowProxy::TakeKeys(Keyboard& keyboard, Clock::time_point now) {
  PacedService::KeysTaken taken;
  if (TakeInterruptRequest()) {
    keyboard.PushCtrlBreak();
    taken = {.Any = true, .Counting = true};
  }
  const KeyQueue::Arrivals arrivals = channel_.Keys.Take();
  if (arrivals.Key) {
    if (DeliverKeyPress(arrivals.Key->Press, keyboard)) taken.Counting = true;
    taken.Any = taken.Any || arrivals.Key->Press.Kind != PcKeyKind::Nothing;
    Carry(arrivals.Key->Command, now);
  }
  if (arrivals.CloseRequested) RaiseNormalEnd();
  return taken;
}

WindowProxy::Clock::time_point WindowProxy::WaitUntil(Clock::time_point now,
                                                      Clock::time_point resume) {
  channel_.Keys.WaitUntil(std::min(resume, now + kInterruptLookInterval));
  return Clock::now();
}

void WindowProxy::Carry(KeyCommand command, Clock::time_point now) {
  switch (command) {
    case KeyCommand::kNone:
    case KeyCommand::kToggleFullScreen:  // the window's own
      return;
    case KeyCommand::kSlower:
    case KeyCommand::kFaster:
    case KeyCommand::kPauseOrResume:
      service_.Carry(command, now);
      break;
    case KeyCommand::kScreenshot:
      TakeScreenshot(now);
      break;
  }
  title_changed_ = true;
}

void WindowProxy::TakeScreenshot(Clock::time_point now) {
  if (surface_ == nullptr || !surface_->GraphicsOn()) return;
  try {
    const std::string name = SaveScreenshot(".", surface_->Picture(), seed_, Total());
    notice_ = "saved " + name;
  } catch (const std::runtime_error& error) {  // OutputFileError, PngWriteError
    notice_ = std::string("no screenshot: ") + error.what();
    std::fprintf(stderr, "pidemo: no screenshot: %s\n", error.what());
    std::fflush(stderr);
  }
  notice_until_ = now + kNoticeDuration;
}

void WindowProxy::ShowNews(Clock::time_point now) {
  if (picture_changed_ && now - last_hand_over_ >= kHandOverInterval) HandOverPicture(now);
  if (!notice_.empty() && now >= notice_until_) {
    notice_.clear();
    title_changed_ = true;
  }
  if (title_changed_ || now - last_title_ >= kTitleInterval) PostTitle(now);
}

void WindowProxy::HandOverPicture(Clock::time_point now) {
  last_hand_over_ = now;
  picture_changed_ = false;
  // Before InitGraph and after a failed one there is no picture of the
  // window's size; the window then stays black.
  if (surface_ != nullptr) channel_.Frames.Post(surface_->Pixels(), surface_->BackgroundColour());
}

void WindowProxy::PostTitle(Clock::time_point now) {
  // The rate is measured from readings a few a second, however often the
  // state changes.
  service_.ReadRate(now);
  last_title_ = now;
  title_changed_ = false;
  channel_.Title.Post(service_.Title(notice_));
}

}  // namespace pidemo
