#include "platform/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/frame_conversion.h"
#include "platform/pc_key_translation.h"
#include "platform/video_driver_choice.h"
#include "platform/window_scale.h"
#include "platform/x11_window_watch.h"

namespace pidemo {
namespace {

constexpr std::size_t kScreenWidth = static_cast<std::size_t>(SdlWindow::kScreen.Width);

// Where a new window may go: the first display without its task bars and
// docks, or the whole display where SDL cannot tell them apart.
SDL_Rect UsableDesktop() {
  SDL_Rect area{0, 0, SdlWindow::kScreen.Width, SdlWindow::kScreen.Height};
  if (SDL_GetDisplayUsableBounds(0, &area) != 0) SDL_GetDisplayBounds(0, &area);
  return area;
}

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Starts SDL's video on the first driver that works of those that would show
// the window (see VideoDriversToTry).
bool StartVideo() {
  VideoEnvironment environment;
  if (IsSet("SDL_VIDEODRIVER")) environment.RequestedDriver = std::getenv("SDL_VIDEODRIVER");
  environment.WaylandDisplayNamed = IsSet("WAYLAND_DISPLAY") || IsSet("WAYLAND_SOCKET");
  std::vector<std::string> available;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) available.emplace_back(SDL_GetVideoDriver(i));
  for (const std::string& driver : VideoDriversToTry(available, environment)) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  }
  return false;
}

}  // namespace

SdlWindow::~SdlWindow() { Close(); }

std::optional<ScreenSize> SdlWindow::Open() {
  Close();
  // An interrupt from the terminal must reach the program as a Ctrl-Break,
  // not become SDL's request to quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Waiting for the display's refresh would hold the window's thread to it;
  // the frames are paced by the window loop.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetMainReady();
  if (!StartVideo()) return std::nullopt;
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
  StartWatchingX11Window(window_);
  // Keys are translated from key codes; no input method is wanted.
  SDL_StopTextInput();
  SDL_ShowWindow(window_);
  // Black until the first frame, drawn from the texture all the same: its
  // first upload and use are slow under software OpenGL, and come with the
  // first Present rather than with the first frame of the run.
  has_picture_ = FillTextureBlack();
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
  StopWatchingX11Window();
  close_requested_ = false;
  if (video_started_) SDL_Quit();
  video_started_ = false;
}

bool SdlWindow::FillTextureBlack() {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
  constexpr std::uint32_t kOpaqueBlack = 0xFF000000;
  const std::size_t row_words = static_cast<std::size_t>(pitch) / sizeof(std::uint32_t);
  std::fill_n(static_cast<std::uint32_t*>(pixels),
              row_words * static_cast<std::size_t>(kScreen.Height), kOpaqueBlack);
  SDL_UnlockTexture(texture_);
  return true;
}

void SdlWindow::HandleEvents(KeyQueue& keys) {
  if (window_ == nullptr) return;
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    HandleEvent(event, keys);
  }
  // A window that another client destroyed is closed as the user would
  // close it.
  if (!close_requested_ && X11WindowDestroyed()) {
    keys.RequestClose();
    close_requested_ = true;
  }
}

void SdlWindow::HandleEvent(const SDL_Event& event, KeyQueue& keys) {
  switch (event.type) {
    case SDL_QUIT:
      keys.RequestClose();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          keys.RequestClose();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          frame_wanted_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      HandleKeyPress(event.key, keys);
      break;
    case SDL_SYSWMEVENT:
      NoteX11Event(event.syswm.msg);
      break;
    default:
      break;
  }
}

void SdlWindow::HandleKeyPress(const SDL_KeyboardEvent& key, KeyQueue& keys) {
  const SDL_Keysym& keysym = key.keysym;
  // A held toggle key would flicker between the two.
  if (key.repeat == 0 && IsFullScreenToggle(keysym.scancode, keysym.mod)) ToggleFullScreen();
  // Repeats are key presses, as the PC's typematic repeat was.
  keys.Push(TranslateKeyPress(keysym.scancode, keysym.sym, keysym.mod));
}

void SdlWindow::ToggleFullScreen() {
  const bool full_screen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full_screen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  frame_wanted_ = true;
}

void SdlWindow::Present(const FrameMailbox::Frame* newest) {
  if (renderer_ == nullptr || (newest == nullptr && !frame_wanted_)) return;
  // Nothing is left to draw on.
  if (X11WindowDestroyed()) return;
  void* pixels = nullptr;
  int pitch = 0;
  // A frame of another size would not fit the texture.
  const bool fits = newest != nullptr && newest->Pixels.size() == WindowChannel::kScreenPixels;
  if (fits && SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
    ConvertFrame(newest->Pixels, kScreenWidth, MakeColourLookup(newest->BackgroundColour),
                 static_cast<std::uint32_t*>(pixels),
                 static_cast<std::size_t>(pitch) / sizeof(std::uint32_t));
    SDL_UnlockTexture(texture_);
    has_picture_ = true;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  if (has_picture_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  frame_wanted_ = false;
  frames_presented_.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace pidemo
