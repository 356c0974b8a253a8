#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "estimator/keyboard.h"
#include "graphics/display_device.h"
#include "graphics/graphics_surface.h"
#include "platform/window_channel.h"

namespace pidemo {

// The window as the estimation's thread sees it: the screen the surface
// opens and the keyboard's input source, while the window itself lives on
// another thread (see RunWindowLoop). It makes no SDL call, so a service costs
// the sampling loop only memory operations: two clock readings, an atomic
// load for keys, and about 65 times a second a copy of the picture into
// the frame mailbox. Presenting never makes the loop wait for the display.
//
// Services come about once a millisecond (the poll budget is set for it).
// An interrupt from the terminal becomes a Ctrl-Break, keys typed at the
// window become key presses, and closing the window ends the program
// normally, with exit status 0. While the picture is frozen it sleeps until
// a key or the close request arrives, looking at the interrupt flag ten
// times a second.
class WindowProxy final : public DisplayDevice, public InputSource {
 public:
  explicit WindowProxy(WindowChannel& channel) : channel_(channel) {}
  WindowProxy(const WindowProxy&) = delete;
  WindowProxy& operator=(const WindowProxy&) = delete;

  // The surface whose picture the window shows. It is built over this
  // proxy, so it is told afterwards, before the run starts; it must outlive
  // the proxy's use.
  void Show(const GraphicsSurface& surface) { surface_ = &surface; }

  // Carried out by the window's thread; these wait for it.
  std::optional<ScreenSize> Open() override;
  void Close() override;

  void Service(Keyboard& keyboard) override;
  // The caller's duty: it draws nothing between two waits without a
  // service between them, for the frozen picture is handed over only once.
  void AwaitInput(Keyboard& keyboard) override;

 private:
  using Clock = std::chrono::steady_clock;

  void TakeInput(Keyboard& keyboard);
  void HandOverPicture(Clock::time_point now);

  WindowChannel& channel_;
  const GraphicsSurface* surface_ = nullptr;
  std::uint64_t poll_budget_ = 1;
  Clock::time_point loop_resumed_ = Clock::now();
  Clock::time_point last_hand_over_{};
  // The loop ran since the last hand-over, so the picture may have changed.
  bool picture_changed_ = true;
};

}  // namespace pidemo
