#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pidemo {

// What the environment says about the displays a video driver could reach.
struct VideoEnvironment {
  // SDL_VIDEODRIVER, when set and not empty: the user's own choice.
  std::optional<std::string> RequestedDriver;
  // WAYLAND_DISPLAY or WAYLAND_SOCKET is set.
  bool WaylandDisplayNamed = false;
};

// Whether an SDL video driver shows its windows nowhere (the offscreen
// driver, the dummy driver and its variant with keyboard input from evdev).
// Names compare without regard to case, as SDL compares them.
bool ShowsNothing(std::string_view driver);

// The video drivers to try, in turn, so that the window is either seen or not
// made at all: a run that nobody can see, nor end with a key, must fail as a
// failed graphics start does.
//   - With a driver requested, that one alone: the user asked for it by name,
//     a driver that shows nothing included.
//   - Otherwise the drivers SDL has (`available`, in SDL's order of
//     preference) without those that show nothing, and without Wayland when
//     no Wayland display is named: its library would look for a default one
//     and, with XDG_RUNTIME_DIR unset (ssh, cron), write an error line of its
//     own before failing.
//   VideoDriversToTry({"x11", "wayland", "KMSDRM", "offscreen", "dummy"}, {})
//     == {"x11", "KMSDRM"}
std::vector<std::string> VideoDriversToTry(const std::vector<std::string>& available,
                                           const VideoEnvironment& environment);

}  // namespace pidemo
