#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "estimator/run/keyboard.h"
#include "graphics/display_device.h"
#include "graphics/frame_conversion.h"
#include "graphics/graphics_surface.h"
#include "platform/keyboard/pc_key_translation.h"
#include "platform/pacing/paced_service.h"

namespace pidemo {

// The page as the estimation sees it: the screen the surface opens (a
// 640x480 canvas) and the keyboard's input source. The estimation runs on
// the browser's one thread, so each service may hand the thread back to the
// browser for a moment (YieldToBrowser): about every 10 ms, and after a
// bounded number of points too, so that a page whose clock does not move
// still gets its turns. Keys pressed meanwhile arrive at the next service;
// the picture is drawn into the canvas at the turns that come after the
// display showed a frame. Its services take the steps of every paced back
// end (PacedService), with the turns and the stop around them.
//
// StopAfter makes a key arrive in the pass of the given point, as
// pidemo-batch --points does, so that the run stops with exactly that many
// points; the page's keys then go on as the user types them. The window's
// keys for the pace and the pause (KeyCommandFor) act here as they do in
// the window, and Title() is the window's title text for the page's status
// line (without the keys on a touch screen).
class BrowserScreen final : public DisplayDevice,
                            public InputSource,
                            private PacedService::BackEnd {
 public:
  static constexpr ScreenSize kCanvasSize{640, 480};

  BrowserScreen();
  BrowserScreen(const BrowserScreen&) = delete;
  BrowserScreen& operator=(const BrowserScreen&) = delete;

  // The surface whose picture the canvas shows; told after the surface is
  // built over this screen, before the run starts.
  void Show(const GraphicsSurface& surface) { surface_ = &surface; }
  // Before the run starts, or once it stopped at the last one, for a later
  // pass (a run that stops at checkpoints); points at least 1.
  void StopAfter(std::uint64_t points) { stop_pass_ = points; }
  void StartAt(Pace pace) { service_.StartAt(pace); }
  // The run's total and its seed, for the pace and the title (see
  // PacedService::Watch).
  void Watch(const std::int64_t& total, std::uint32_t seed) { service_.Watch(total, seed); }

  // Called by the page's key handler while the estimation waits for its
  // turn: the key as the PC reads it and what it asks of the page.
  void Press(PcKeyPress press, KeyCommand command);
  std::string Title(bool names_keys) const;
  // Sampling, paused or stopped, and the pace, as the title tells them.
  RunState State() const { return service_.State(); }
  Pace CurrentPace() const { return service_.CurrentPace(); }

  std::optional<ScreenSize> Open() override;
  void Close() override {}

  void Service(Keyboard& keyboard) override;
  void AwaitInput(Keyboard& keyboard) override;

  // Called at each service (the run's counts are then as it stands), for
  // the page's chart. Each picture drawn into the canvas is told to the
  // page itself (TellFrameDrawn), for its status line.
  void OnService(void (*on_service)()) { on_service_ = on_service; }

 private:
  using Clock = PacedService::Clock;

  // PacedService::BackEnd: the keys pressed since the last call, pushed and
  // their commands carried out; the picture when the display wants one; a
  // sleep that gives the browser its thread.
  PacedService::KeysTaken TakeKeys(Keyboard& keyboard, Clock::time_point now) override;
  void ShowNews(Clock::time_point /*now*/) override { DrawIfWanted(); }
  Clock::time_point WaitUntil(Clock::time_point now, Clock::time_point resume) override;
  // The picture into the canvas: at the display's frames while the run
  // goes (drawing more often only costs the loop), and when it freezes.
  void DrawIfWanted();
  void Draw();

  struct Pressed {
    PcKeyPress Press;
    KeyCommand Command;
  };

  const GraphicsSurface* surface_ = nullptr;
  void (*on_service_)() = nullptr;
  ColourLookup colours_{};
  std::uint8_t colours_for_ = 0xFF;  // the background colour colours_ was made for
  std::vector<std::uint32_t> canvas_pixels_;
  std::vector<Pressed> pressed_;
  PacedService service_;
  std::optional<std::uint64_t> stop_pass_;
  // The pass whose poll the next service answers; the first poll is in pass 1.
  std::uint64_t service_pass_ = 1;
  Clock::time_point last_turn_ = Clock::now();
};

}  // namespace pidemo
