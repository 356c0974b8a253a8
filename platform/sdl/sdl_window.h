#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics/display_device.h"
#include "platform/sdl/frame_mailbox.h"
#include "platform/sdl/full_screen_toggles.h"
#include "platform/sdl/key_queue.h"
#include "platform/sdl/picture_shrinking.h"
#include "platform/sdl/window_channel.h"
#include "platform/sdl/window_scale.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;
struct SDL_KeyboardEvent;

namespace pidemo {

// The demonstration's window, on the thread that calls SDL (the main
// thread: some systems allow window and event calls nowhere else). The
// estimation runs on another thread and reaches it through a WindowChannel;
// RunWindowLoop (window_loop.h) drives it.
//
// Open starts SDL's video (without SDL's own signal handlers: an interrupt
// from the terminal is a Ctrl-Break here, not a request to quit) and opens a
// resizable window, centred on the usable desktop and no larger than it,
// showing a 640x480 screen placed as PlaceScreen (window_scale.h) says: at
// the largest whole scale that fits, with square pixels; in a window or on
// a desktop too small for that, the whole screen shrunk by area averaging
// (picture_shrinking.h). Black borders fill what the screen leaves of the
// window. Alt+Enter and F11 switch to full screen and back; the other keys
// that ask something of the window (KeyCommandFor) go to the estimation
// with the key press.
//
// One window per process: SDL's video is global.
class SdlWindow {
 public:
  static constexpr ScreenSize kScreen = WindowChannel::kScreen;

  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // The screen's size, or nothing when no display can be opened.
  std::optional<ScreenSize> Open();
  // Destroys the window and stops SDL's video; does nothing when closed.
  void Close();

  // Handles what the window system reported: key presses go to `keys` as
  // PC key presses, closing the window asks the estimation to end, and
  // uncovering or resizing the window has it drawn anew at the next
  // Present.
  void HandleEvents(KeyQueue& keys);
  // Sets the window's title; nothing while closed.
  void SetTitle(const std::string& title);
  // Shows `newest`, or when it is nullptr the last frame again if the
  // window must be drawn anew; black until the first frame.
  void Present(const FrameMailbox::Frame* newest);

  // For measurements, from any thread: frames shown since the window was
  // made.
  std::uint64_t FramesPresented() const {
    return frames_presented_.load(std::memory_order_relaxed);
  }

 private:
  void HandleEvent(const SDL_Event& event, KeyQueue& keys);
  void HandleKeyPress(const SDL_KeyboardEvent& key, KeyQueue& keys);
  void ToggleFullScreen();
  // The texture that shows picture_ at the placement, brought up to date;
  // nullptr when there is nothing to draw.
  SDL_Texture* TextureFor(ScreenPlacement placement);
  SDL_Texture* ShrunkTexture(ScreenSize size);
  void DestroyShrunkTexture();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool video_started_ = false;
  // The newest frame, opaque 0xAARRGGBB, black until the first: kept so
  // that a window resized while the picture is frozen can show it at any
  // size.
  std::vector<std::uint32_t> picture_;
  // picture_ at the screen's size, drawn at a whole scale.
  SDL_Texture* texture_ = nullptr;
  bool texture_current_ = false;
  // picture_ shrunk to the window, drawn as it is.
  SDL_Texture* shrunk_texture_ = nullptr;
  std::optional<PictureShrinker> shrinker_;
  bool shrunk_texture_current_ = false;
  // The window was uncovered or resized: its contents must be drawn anew.
  bool frame_wanted_ = false;
  // Full-screen toggles asked by the keys, carried out once the run has
  // taken the keys before them.
  FullScreenToggles full_screen_toggles_;
  // The window asked the estimation to end because it is gone.
  bool close_requested_ = false;
  std::atomic<std::uint64_t> frames_presented_{0};
};

}  // namespace pidemo
