#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "estimator/keyboard.h"
#include "graphics/display_device.h"
#include "graphics/graphics_surface.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;
struct SDL_KeyboardEvent;

namespace pidemo {

// The demonstration's screen and keyboard as an SDL window.
//
// Open starts SDL's video (without SDL's own signal handlers: an interrupt
// from the terminal is a Ctrl-Break here, not a request to quit) and opens a
// resizable window showing a 640x480 screen at the largest whole scale that
// fits the usable desktop, with square pixels, nearest-neighbour scaling and
// black borders when the window's shape does not match. Alt+Enter and F11
// switch to full screen and back.
//
// As the keyboard's input source it is serviced from the sampling loop and
// keeps that loop fast: it sets the poll budget so that services come about
// once a millisecond, pumps window events every few milliseconds, and
// presents a frame about 60 times a second without waiting for the display.
// While the picture is frozen it sleeps in the event queue. Key presses
// become PC key codes (see pc_key_translation.h); closing the window ends
// the program normally, with exit status 0.
//
// One window per process: SDL's video is global.
class SdlWindow final : public DisplayDevice, public InputSource {
 public:
  static constexpr ScreenSize kScreen{640, 480};

  SdlWindow() = default;
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // The surface whose picture the window shows. It is built over this
  // window, so it is told afterwards, before the run starts; it must
  // outlive the window's use.
  void Show(const GraphicsSurface& surface) { surface_ = &surface; }

  // The screen's size, or nothing when no display can be opened.
  std::optional<ScreenSize> Open() override;
  // Destroys the window and stops SDL's video; does nothing when closed.
  void Close() override;

  void Service(Keyboard& keyboard) override;
  void AwaitInput(Keyboard& keyboard) override;

 private:
  using Clock = std::chrono::steady_clock;

  void HandleEvents(Keyboard& keyboard);
  void HandleEvent(const SDL_Event& event, Keyboard& keyboard);
  void HandleKeyPress(const SDL_KeyboardEvent& key, Keyboard& keyboard);
  void TakeInterrupt(Keyboard& keyboard);
  void ToggleFullScreen();
  void Present();

  const GraphicsSurface* surface_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool video_started_ = false;

  std::uint64_t poll_budget_ = 0;
  Clock::time_point loop_resumed_{};
  Clock::time_point last_pump_{};
  Clock::time_point last_frame_{};
  // The window was uncovered or resized: its contents must be drawn anew.
  bool frame_wanted_ = false;
  // The loop ran since the last frame, so the picture may have changed.
  bool picture_changed_ = false;
};

}  // namespace pidemo
