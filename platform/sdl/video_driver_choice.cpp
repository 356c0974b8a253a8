/*
 * Picks the SDL video drivers worth trying: a requested name passes alone and unfiltered,
 * otherwise the available ones are filtered in their given order.
 */
#include "platform/sdl/video_driver_choice.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace pidemo {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    // tolower is undefined for negative values other than EOF, which a signed char can hold, hence
    // the casts.
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

bool ShowsNothing(std::string_view driver) {
  constexpr std::array<std::string_view, 3> kUnseen = {"offscreen", "dummy", "evdev"};
  return std::ranges::any_of(kUnseen,
                             [&](std::string_view unseen) { return SameName(driver, unseen); });
}

std::vector<std::string> VideoDriversToTry(const std::vector<std::string>& available,
                                           const VideoEnvironment& environment) {
  if (environment.RequestedDriver) return {*environment.RequestedDriver};
  std::vector<std::string> drivers;
  for (const std::string& driver : available) {
    if (ShowsNothing(driver)) continue;
    if (SameName(driver, "wayland") && !environment.WaylandDisplayNamed) continue;
    drivers.push_back(driver);
  }
  // May be empty; StartVideo then tries nothing and reports failure.
  return drivers;
}

}  // namespace pidemo
