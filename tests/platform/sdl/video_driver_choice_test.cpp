/*
 * Checks which SDL video drivers are tried, given the list on offer and what the environment asks
 * for. A driver named there is the only one tried, even if it shows nothing or is not on the list;
 * otherwise the list is filtered and keeps its order.
 */
#include "platform/sdl/video_driver_choice.h"

#include <gtest/gtest.h>

namespace pidemo {
namespace {

// The drivers of Debian's SDL, in its order of preference.
const std::vector<std::string> kDebianDrivers = {"x11",       "wayland", "KMSDRM",
                                                 "offscreen", "dummy",   "evdev"};

TEST(VideoDriverChoiceTest, TriesOnlyDriversThatShowAWindowUnlessOneIsNamed) {
  struct Case {
    const char* what;
    const char* requested;  // SDL_VIDEODRIVER, or nullptr when unset
    bool wayland_display_named;
    std::vector<std::string> drivers;
  };
  // With no driver named, wayland stays only when a Wayland display is named, and offscreen, dummy
  // and evdev drop out.
  const Case cases[] = {
      {"nothing set (ssh, cron)", nullptr, false, {"x11", "KMSDRM"}},
      {"a Wayland session", nullptr, true, {"x11", "wayland", "KMSDRM"}},
      {"x11 asked for", "x11", false, {"x11"}},
      {"offscreen asked for by name", "offscreen", false, {"offscreen"}},
      {"dummy asked for by name, in capitals", "DUMMY", false, {"DUMMY"}},
      {"an unknown driver is SDL's to refuse", "nosuch", true, {"nosuch"}},
  };
  for (const Case& c : cases) {
    VideoEnvironment environment;
    if (c.requested != nullptr) environment.RequestedDriver = c.requested;
    environment.WaylandDisplayNamed = c.wayland_display_named;
    EXPECT_EQ(VideoDriversToTry(kDebianDrivers, environment), c.drivers) << c.what;
  }
}

TEST(VideoDriverChoiceTest, NothingToTryWhereEveryDriverShowsNothing) {
  // The capitals show that names are matched without regard to case.
  EXPECT_TRUE(VideoDriversToTry({"offscreen", "Dummy", "EVDEV"}, {}).empty());
}

}  // namespace
}  // namespace pidemo
