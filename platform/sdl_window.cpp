#include "platform/sdl_window.h"

#include <SDL.h>

#include "platform/frame_conversion.h"
#include "platform/interrupt_signal.h"
#include "platform/pc_key_translation.h"
#include "platform/poll_budget.h"
#include "platform/window_scale.h"
#include "runtime/program_termination.h"

namespace pidemo {
namespace {

using namespace std::chrono_literals;

// A service costs two clock readings; once a millisecond that is nothing to
// the loop, and keys and the interrupt are seen within a millisecond.
constexpr auto kServiceInterval = 1ms;
// Pumping asks the window system for news, a system call or more: not at
// every service.
constexpr auto kPumpInterval = 4ms;
// About 60 frames a second: what a display shows, and no more.
constexpr auto kFrameInterval = 16667us;
// While frozen, how long the window sleeps between two looks at its events
// and the interrupt flag: a hundred short looks a second cost nothing worth
// measuring. SDL's blocking wait is not used: on X11 it answers each event
// it waited for with a wake-up message over a second connection, which can
// reach the server after the window is gone, and SDL then ends the program
// with an X error.
constexpr std::uint32_t kIdleMilliseconds = 10;

constexpr std::size_t kScreenWidth = static_cast<std::size_t>(SdlWindow::kScreen.Width);
constexpr std::size_t kScreenPixels =
    kScreenWidth * static_cast<std::size_t>(SdlWindow::kScreen.Height);

// Where a new window may go: the first display without its task bars and
// docks, or the whole display where SDL cannot tell them apart.
SDL_Rect UsableDesktop() {
  SDL_Rect area{0, 0, SdlWindow::kScreen.Width, SdlWindow::kScreen.Height};
  if (SDL_GetDisplayUsableBounds(0, &area) != 0) SDL_GetDisplayBounds(0, &area);
  return area;
}

}  // namespace

SdlWindow::~SdlWindow() { Close(); }

std::optional<ScreenSize> SdlWindow::Open() {
  Close();
  // An interrupt from the terminal must reach the program as a Ctrl-Break,
  // not become SDL's request to quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Waiting for the display's refresh would hold the sampling loop to it.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetMainReady();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
  video_started_ = true;

  const SDL_Rect desktop = UsableDesktop();
  const int scale = LargestIntegerScale(kScreen, desktop.w, desktop.h);
  // Hidden until it can show the picture: the renderer may have to make the
  // window anew for its kind of drawing, which should not flash by.
  window_ = SDL_CreateWindow("pidemo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreen.Width * scale, kScreen.Height * scale,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kScreen.Width, kScreen.Height);
  }
  // The logical size with integer scaling keeps the pixels square and
  // fills the rest of a resized window with the clear colour, black.
  if (texture_ == nullptr ||
      SDL_RenderSetLogicalSize(renderer_, kScreen.Width, kScreen.Height) != 0 ||
      SDL_RenderSetIntegerScale(renderer_, SDL_TRUE) != 0 ||
      SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest) != 0) {
    Close();
    return std::nullopt;
  }
  // Keys are translated from key codes; no input method is wanted.
  SDL_StopTextInput();
  SDL_ShowWindow(window_);

  const Clock::time_point now = Clock::now();
  // The keyboard services its first poll at once.
  poll_budget_ = 1;
  loop_resumed_ = now;
  // Keys typed before the run are seen at its first poll.
  last_pump_ = now - kPumpInterval;
  last_frame_ = now;
  frame_wanted_ = true;
  return kScreen;
}

void SdlWindow::Close() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  if (video_started_) SDL_Quit();
  video_started_ = false;
}

void SdlWindow::Service(Keyboard& keyboard) {
  const Clock::time_point now = Clock::now();
  // Only the time spent in the loop counts: the rate is the loop's.
  poll_budget_ = NextPollBudget(poll_budget_, now - loop_resumed_, kServiceInterval);
  picture_changed_ = true;
  TakeInterrupt(keyboard);
  if (window_ != nullptr) {
    if (now - last_pump_ >= kPumpInterval) {
      last_pump_ = now;
      HandleEvents(keyboard);
    }
    if (frame_wanted_ || now - last_frame_ >= kFrameInterval) {
      last_frame_ = now;
      Present();
    }
  }
  keyboard.ServiceAfter(poll_budget_);
  loop_resumed_ = Clock::now();
}

void SdlWindow::AwaitInput(Keyboard& keyboard) {
  // The last frame may be up to a frame interval older than the picture the
  // loop froze.
  if (picture_changed_) Present();
  SDL_Delay(kIdleMilliseconds);
  HandleEvents(keyboard);
  TakeInterrupt(keyboard);
  if (frame_wanted_) Present();
  loop_resumed_ = Clock::now();
  last_pump_ = loop_resumed_;
}

void SdlWindow::HandleEvents(Keyboard& keyboard) {
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    HandleEvent(event, keyboard);
  }
}

void SdlWindow::HandleEvent(const SDL_Event& event, Keyboard& keyboard) {
  switch (event.type) {
    case SDL_QUIT:
      Close();
      RaiseNormalEnd();
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          Close();
          RaiseNormalEnd();
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          frame_wanted_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      HandleKeyPress(event.key, keyboard);
      break;
    default:
      break;
  }
}

void SdlWindow::HandleKeyPress(const SDL_KeyboardEvent& key, Keyboard& keyboard) {
  const SDL_Keysym& keysym = key.keysym;
  // A held toggle key would flicker between the two.
  if (key.repeat == 0 && IsFullScreenToggle(keysym.scancode, keysym.mod)) ToggleFullScreen();
  // Repeats are key presses, as the PC's typematic repeat was.
  const PcKeyPress press = TranslateKeyPress(keysym.scancode, keysym.sym, keysym.mod);
  switch (press.Kind) {
    case PcKeyKind::Nothing:
      break;
    case PcKeyKind::CtrlBreak:
      keyboard.PushCtrlBreak();
      break;
    case PcKeyKind::Character:
    case PcKeyKind::Extended:
      keyboard.PushKey(press.CharacterCode, press.ScanCode);
      break;
  }
}

void SdlWindow::TakeInterrupt(Keyboard& keyboard) {
  if (TakeInterruptRequest()) keyboard.PushCtrlBreak();
}

void SdlWindow::ToggleFullScreen() {
  const bool full_screen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full_screen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  frame_wanted_ = true;
}

void SdlWindow::Present() {
  if (renderer_ == nullptr) return;
  const bool has_picture = surface_ != nullptr && surface_->Pixels().size() == kScreenPixels;
  void* pixels = nullptr;
  int pitch = 0;
  if (has_picture && SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
    ConvertFrame(surface_->Pixels(), kScreenWidth, MakeColourLookup(surface_->BackgroundColour()),
                 static_cast<std::uint32_t*>(pixels),
                 static_cast<std::size_t>(pitch) / sizeof(std::uint32_t));
    SDL_UnlockTexture(texture_);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  if (has_picture) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  frame_wanted_ = false;
  picture_changed_ = false;
}

}  // namespace pidemo
