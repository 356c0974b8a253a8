#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "estimator/run/keyboard.h"
#include "estimator/sampling/point_source.h"
#include "graphics/display_device.h"
#include "graphics/graphics_surface.h"
#include "platform/pacing/pace.h"
#include "platform/pacing/paced_service.h"
#include "platform/sdl/window_channel.h"

namespace pidemo {

// The window as the estimation's thread sees it: the screen the surface
// opens and the keyboard's input source, while the window itself lives on
// another thread (see RunWindowLoop). It makes no SDL call, so a service costs
// the sampling loop only memory operations: two clock readings, an atomic
// load for keys, and about 65 times a second a copy of the picture into
// the frame mailbox. Presenting never makes the loop wait for the display.
//
// Services come about once a millisecond (the poll budget is set for it),
// in the steps of every paced back end (PacedService).
// An interrupt from the terminal becomes a Ctrl-Break, keys typed at the
// window become key presses, and closing the window ends the program
// normally, with exit status 0. While the picture is frozen it sleeps until
// a key or the close request arrives, looking at the interrupt flag ten
// times a second.
//
// The keys that ask something of the window (KeyCommandFor) act here,
// besides reaching the keyboard as the keys they are:
// - The pace (PaceKeeper): a paced service sleeps until the points made so
//   far are due and lets the next few go, so a slow pace costs no CPU and
//   the same points come in the same order, only later.
// - Pause: the service waits until Alt+Pause comes again, and the loop goes
//   on exactly where it was. A key that counts (not an extended one) ends
//   the pause and reaches the run, which stops the sampling as ever.
// - A screenshot: the screen as it stands is saved in the current folder
//   (SaveScreenshot); the title says under which name, or why it could not
//   be saved (standard error too), and the run goes on either way.
// A few times a second, and at once when the state changes, the title is
// posted for the window: the exact total, the state, the pace and the
// measured rate, the seed, the keys.
class WindowProxy final : public DisplayDevice, public InputSource, private PacedService::BackEnd {
 public:
  explicit WindowProxy(WindowChannel& channel);
  WindowProxy(const WindowProxy&) = delete;
  WindowProxy& operator=(const WindowProxy&) = delete;

  // The surface whose picture the window shows. It is built over this
  // proxy, so it is told afterwards, before the run starts; it must outlive
  // the proxy's use.
  void Show(const GraphicsSurface& surface) { surface_ = &surface; }
  // The run's total, read at services (the run writes it back before each),
  // the seed the run starts from and its source of points: for the pace,
  // the title and the screenshots' names. Before the run starts; the total
  // must outlive the proxy's use. Without it the total reads as 0.
  void Watch(const std::int64_t& total_count, std::uint32_t seed,
             PointSource source = PointSource::kOriginal) {
    service_.Watch(total_count, seed, source);
    seed_ = seed;
  }
  // The pace the run starts at; before it starts.
  void StartAt(Pace pace) { service_.StartAt(pace); }

  // Carried out by the window's thread; these wait for it.
  std::optional<ScreenSize> Open() override;
  void Close() override;

  void Service(Keyboard& keyboard) override;
  // The caller's duty: it draws nothing between two waits without a
  // service between them, for the frozen picture is handed over only once.
  void AwaitInput(Keyboard& keyboard) override;

 private:
  using Clock = PacedService::Clock;

  // PacedService::BackEnd: the keys and the close request from the key
  // queue, an interrupt as Ctrl-Break; the picture and the title; a wait on
  // the key queue.
  PacedService::KeysTaken TakeKeys(Keyboard& keyboard, Clock::time_point now) override;
  void ShowNews(Clock::time_point now) override;
  Clock::time_point WaitUntil(Clock::time_point now, Clock::time_point resume) override;

  void Carry(KeyCommand command, Clock::time_point now);
  void TakeScreenshot(Clock::time_point now);
  void HandOverPicture(Clock::time_point now);
  void PostTitle(Clock::time_point now);
  std::int64_t Total() const { return service_.Total(); }

  WindowChannel& channel_;
  const GraphicsSurface* surface_ = nullptr;
  std::uint32_t seed_ = 0;  // for the screenshots' names
  PacedService service_;
  Clock::time_point last_hand_over_{};
  // The loop ran since the last hand-over, so the picture may have changed.
  bool picture_changed_ = true;

  Clock::time_point last_title_{};
  // Something the title shows changed: post it at the next look.
  bool title_changed_ = true;
  std::string notice_;
  Clock::time_point notice_until_{};
};

}  // namespace pidemo
