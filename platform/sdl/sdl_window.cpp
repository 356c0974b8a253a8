#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/frame_conversion.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/video_driver_choice.h"
#include "platform/sdl/window_scale.h"
#include "platform/sdl/x11_window_watch.h"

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
  const ScreenPlacement place = PlaceScreen(kScreen, desktop.w, desktop.h);
  // Hidden until it can show the picture: the renderer may have to make the
  // window anew for its kind of drawing, which should not flash by.
  window_ = SDL_CreateWindow("pidemo", desktop.x + place.Left, desktop.y + place.Top,
                             std::max(place.Width, 1), std::max(place.Height, 1),
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kScreen.Width, kScreen.Height);
  }
  if (texture_ == nullptr || SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest) != 0) {
    Close();
    return std::nullopt;
  }
  StartWatchingX11Window(window_);
  // Keys are translated from key codes; no input method is wanted.
  SDL_StopTextInput();
  SDL_ShowWindow(window_);
  // Black until the first frame, drawn from a texture all the same: its
  // first upload and use are slow under software OpenGL, and come with the
  // first Present rather than with the first frame of the run.
  constexpr std::uint32_t kOpaqueBlack = 0xFF000000;
  picture_.assign(WindowChannel::kScreenPixels, kOpaqueBlack);
  texture_current_ = false;
  frame_wanted_ = true;
  return kScreen;
}

void SdlWindow::Close() {
  DestroyShrunkTexture();
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  StopWatchingX11Window();
  full_screen_toggles_.Clear();
  close_requested_ = false;
  if (video_started_) SDL_Quit();
  video_started_ = false;
}

void SdlWindow::HandleEvents(KeyQueue& keys) {
  if (window_ == nullptr) return;
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    HandleEvent(event, keys);
  }
  // Only once the run has every key typed before: the change may hold
  // this thread some 100 ms (see FullScreenToggles). Until then the window
  // goes on presenting and taking keys.
  if (full_screen_toggles_.ChangeDue(keys.KeysTaken())) ToggleFullScreen();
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
  // A held key asks once: a held toggle would flicker, a held pace key
  // would race up the ladder.
  KeyCommand command =
      key.repeat == 0 ? SdlKeyCommand(keysym.scancode, keysym.mod) : KeyCommand::kNone;
  const bool toggle = command == KeyCommand::kToggleFullScreen;
  if (toggle) command = KeyCommand::kNone;
  // Repeats are key presses, as the PC's typematic repeat was.
  keys.Push(TranslateSdlKeyPress(keysym.scancode, keysym.sym, keysym.mod), command);
  if (toggle) full_screen_toggles_.Ask(keys.KeysQueued());
}

void SdlWindow::ToggleFullScreen() {
  const bool full_screen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full_screen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  frame_wanted_ = true;
}

void SdlWindow::SetTitle(const std::string& title) {
  if (window_ != nullptr) SDL_SetWindowTitle(window_, title.c_str());
}

void SdlWindow::Present(const FrameMailbox::Frame* newest) {
  if (renderer_ == nullptr || (newest == nullptr && !frame_wanted_)) return;
  // Nothing is left to draw on.
  if (X11WindowDestroyed()) return;
  // A frame of another size would not fit the picture.
  if (newest != nullptr && newest->Pixels.size() == WindowChannel::kScreenPixels) {
    ConvertFrame(newest->Pixels, kScreenWidth, MakeColourLookup(newest->BackgroundColour),
                 picture_.data(), kScreenWidth);
    texture_current_ = false;
    shrunk_texture_current_ = false;
  }
  // In pixels, which on a high-density display are more than the window's
  // size in points.
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return;
  const ScreenPlacement placement = PlaceScreen(kScreen, width, height);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  if (SDL_Texture* texture = TextureFor(placement)) {
    const SDL_Rect area{placement.Left, placement.Top, placement.Width, placement.Height};
    SDL_RenderCopy(renderer_, texture, nullptr, &area);
  }
  SDL_RenderPresent(renderer_);
  frame_wanted_ = false;
  frames_presented_.fetch_add(1, std::memory_order_relaxed);
}

SDL_Texture* SdlWindow::TextureFor(ScreenPlacement placement) {
  if (placement.Width <= 0 || placement.Height <= 0) return nullptr;
  if (placement.IsShrunk(kScreen)) {
    if (SDL_Texture* shrunk = ShrunkTexture({placement.Width, placement.Height})) return shrunk;
    // Without a texture of that size, SDL's own scaling shows the whole
    // screen all the same, only coarser.
  }
  if (!texture_current_) {
    texture_current_ =
        SDL_UpdateTexture(texture_, nullptr, picture_.data(),
                          static_cast<int>(kScreenWidth * sizeof(std::uint32_t))) == 0;
  }
  return texture_;
}

SDL_Texture* SdlWindow::ShrunkTexture(ScreenSize size) {
  if (!shrinker_ || shrinker_->To().Width != size.Width || shrinker_->To().Height != size.Height) {
    DestroyShrunkTexture();
    shrunk_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, size.Width, size.Height);
    if (shrunk_texture_ == nullptr) return nullptr;
    shrinker_.emplace(kScreen, size);
  }
  if (!shrunk_texture_current_) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(shrunk_texture_, nullptr, &pixels, &pitch) != 0) return nullptr;
    shrinker_->Shrink(picture_.data(), kScreenWidth, static_cast<std::uint32_t*>(pixels),
                      static_cast<std::size_t>(pitch) / sizeof(std::uint32_t));
    SDL_UnlockTexture(shrunk_texture_);
    shrunk_texture_current_ = true;
  }
  return shrunk_texture_;
}

void SdlWindow::DestroyShrunkTexture() {
  if (shrunk_texture_ != nullptr) SDL_DestroyTexture(shrunk_texture_);
  shrunk_texture_ = nullptr;
  shrinker_.reset();
  shrunk_texture_current_ = false;
}

}  // namespace pidemo
