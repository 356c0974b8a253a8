#include "tests/apps/screen_in_window.h"

#include <algorithm>

#include "platform/palette.h"

namespace pidemo::testing {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr int kHitMapFirst = 1;
constexpr int kHitMapLast = 479;
constexpr int kSquareEdge = 478;
constexpr int kPanelBottom = 175;  // below the last line of the panel's text

}  // namespace

ScreenInWindow ScreenInWindow::Expected(WindowSize window) {
  const int scale = std::max(1, std::min(window.Width / kWidth, window.Height / kHeight));
  return {scale, (window.Width - kWidth * scale) / 2, (window.Height - kHeight * scale) / 2};
}

std::optional<int> ColourNumber(std::uint32_t rgb) {
  const auto* found = std::find(kDefaultPalette.begin(), kDefaultPalette.end(), rgb);
  if (found == kDefaultPalette.end()) return std::nullopt;
  return static_cast<int>(found - kDefaultPalette.begin());
}

bool ShowsSquarePixelsOnBlack(const Screenshot& shot, ScreenInWindow screen) {
  for (int y = 0; y < shot.Height; ++y) {
    for (int x = 0; x < shot.Width; ++x) {
      const std::uint32_t colour = shot.At(x, y);
      if (!ColourNumber(colour)) return false;
      const int screen_x = (x - screen.Left) / screen.Scale;
      const int screen_y = (y - screen.Top) / screen.Scale;
      const bool inside = x >= screen.Left && y >= screen.Top &&
                          screen_x < ScreenInWindow::kWidth && screen_y < ScreenInWindow::kHeight;
      const std::uint32_t expected = inside ? screen.Pixel(shot, screen_x, screen_y) : kBlack;
      if (colour != expected) return false;
    }
  }
  return true;
}

long HitMapTotal(const Screenshot& shot, ScreenInWindow screen) {
  long total = 0;
  for (int y = kHitMapFirst; y <= kHitMapLast; ++y) {
    for (int x = kHitMapFirst; x <= kHitMapLast; ++x) {
      if (x >= kSquareEdge && y <= kPanelBottom) continue;
      total += ColourNumber(screen.Pixel(shot, x, y)).value_or(0);
    }
  }
  return total;
}

}  // namespace pidemo::testing
