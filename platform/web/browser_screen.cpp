#include "platform/web/browser_screen.h"

#include <algorithm>

#include "platform/keyboard/pc_key_delivery.h"
#include "platform/web/page_bridge.h"

namespace pidemo {
namespace {

using namespace std::chrono_literals;

// A service costs a clock reading; every 2 ms is nothing to the loop.
constexpr auto kServiceInterval = 2ms;
// How long the estimation keeps the browser's thread at a time: the page
// answers keys and draws within a frame or so.
constexpr auto kTurnInterval = 10ms;
// At most this many passes between services, whatever the clock says:
// some 4 ms of the fastest loop.
constexpr std::uint64_t kLargestBudget = std::uint64_t{1} << 22;
// While the picture is frozen or paused, how often to look for a key.
constexpr int kAwaitIntervalMs = 20;

// ColourLookup's 0xAARRGGBB as the canvas's bytes red, green, blue, alpha in
// a little-endian word, which WebAssembly's memory is.
ColourLookup CanvasColours(std::uint8_t background) {
  ColourLookup colours = MakeColourLookup(background);
  for (std::uint32_t& colour : colours) {
    colour = (colour & 0xFF00FF00) | (colour & 0xFF) << 16 | (colour >> 16 & 0xFF);
  }
  return colours;
}

}  // namespace

BrowserScreen::BrowserScreen()
    : canvas_pixels_(static_cast<std::size_t>(kCanvasSize.Width * kCanvasSize.Height)),
      service_(kServiceInterval, kLargestBudget) {}

void BrowserScreen::Press(PcKeyPress press, KeyCommand command) {
  if (press.Kind != PcKeyKind::Nothing || command != KeyCommand::kNone) {
    pressed_.push_back({press, command});
  }
}

std::string BrowserScreen::Title(bool names_keys) const { return service_.Title({}, names_keys); }

std::optional<ScreenSize> BrowserScreen::Open() {
  service_.Opened(Clock::now());
  return kCanvasSize;
}

void BrowserScreen::Service(Keyboard& keyboard) {
  const std::uint64_t pass = service_pass_;
  Clock::time_point now = Clock::now();
  if (on_service_ != nullptr) on_service_();
  service_.Begin(now);
  bool delivered = false;
  if (stop_pass_ && pass == *stop_pass_) {
    keyboard.PushKey('s', 0);
    delivered = true;
  }
  if (now - last_turn_ >= kTurnInterval || service_.PollBudget() == kLargestBudget) {
    DrawIfWanted();
    YieldToBrowser();
    now = last_turn_ = Clock::now();
  }
  // Held here while paused, or until the pace lets the next points go.
  const PacedService::Held held = service_.Hold(keyboard, *this, now);
  const std::uint64_t largest_step =
      stop_pass_ && pass < *stop_pass_ ? *stop_pass_ - pass : kLargestBudget;
  service_pass_ = pass + service_.Resume(keyboard, delivered || held.KeysPushed, largest_step);
}

void BrowserScreen::AwaitInput(Keyboard& keyboard) {
  service_.Stop();
  Draw();
  while (!TakeKeys(keyboard, Clock::now()).Any) SleepInBrowser(kAwaitIntervalMs);
  service_.LoopResumed(Clock::now());
}

BrowserScreen::Clock::time_point BrowserScreen::WaitUntil(Clock::time_point now,
                                                          Clock::time_point resume) {
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(resume - now).count();
  SleepInBrowser(static_cast<int>(std::clamp<std::int64_t>(wait, 1, kAwaitIntervalMs)));
  return last_turn_ = Clock::now();
}

PacedService::KeysTaken BrowserScreen::TakeKeys(Keyboard& keyboard, Clock::time_point now) {
  PacedService::KeysTaken taken;
  for (const Pressed& pressed : pressed_) {
    if (DeliverKeyPress(pressed.Press, keyboard)) taken.Counting = true;
    taken.Any = taken.Any || pressed.Press.Kind != PcKeyKind::Nothing;
    // Full screen and screenshots are the page's own.
    service_.Carry(pressed.Command, now);
  }
  pressed_.clear();
  return taken;
}

void BrowserScreen::DrawIfWanted() {
  if (CanvasWantsFrame()) Draw();
}

void BrowserScreen::Draw() {
  // Before InitGraph and after a failed one there is no picture of the
  // canvas's size; the canvas then stays as it is.
  if (surface_ == nullptr || surface_->Pixels().size() != canvas_pixels_.size()) {
    return;
  }
  if (surface_->BackgroundColour() != colours_for_) {
    colours_for_ = surface_->BackgroundColour();
    colours_ = CanvasColours(colours_for_);
  }
  const auto width = static_cast<std::size_t>(kCanvasSize.Width);
  ConvertFrame(surface_->Pixels(), width, colours_, canvas_pixels_.data(), width);
  DrawOnCanvas(canvas_pixels_.data(), kCanvasSize.Width, kCanvasSize.Height);
  service_.ReadRate(Clock::now());
  TellFrameDrawn();
}

}  // namespace pidemo
