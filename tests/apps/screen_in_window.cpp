/*
 * Works out where the 640x480 screen should lie in a window and checks screenshots against that.
 * The two Expected functions turn a window size into a placement, one by whole-number enlargement
 * and one by shrinking. Shrink then builds the reference picture for the shrunk case, which
 * PixelsApart can compare with a capture, while the square-pixel check and the hit map total read
 * a capture through an enlarged placement. Nothing is shared between calls except constants.
 */
#include "tests/apps/screen_in_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/palette.h"

namespace pidemo::testing {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr int kHitMapFirst = 1;
constexpr int kHitMapLast = 479;
constexpr int kSquareEdge = 478;
constexpr int kPanelBottom = 175;  // below the last line of the panel's text

}  // namespace

ScreenInWindow ScreenInWindow::Expected(WindowSize window) {
  // A 1920x1080 window allows 3 across and 2 down, so the scale is 2, Left 320 and Top 60. The
  // floor of 1 keeps later divisions by the scale valid; in a smaller window the offsets then turn
  // negative.
  const int scale = std::max(1, std::min(window.Width / kWidth, window.Height / kHeight));
  return {scale, (window.Width - kWidth * scale) / 2, (window.Height - kHeight * scale) / 2};
}

ShrunkScreenInWindow ShrunkScreenInWindow::Expected(WindowSize window) {
  constexpr int kWidth = ScreenInWindow::kWidth;
  constexpr int kHeight = ScreenInWindow::kHeight;
  int width = window.Width;
  int height = window.Height;
  // Cross-multiplied to compare aspect ratios without rounding. For 320x400, 153600 <= 256000, so
  // the width limits: the height becomes 240 and Top 80.
  if (window.Width * kHeight <= window.Height * kWidth) {
    height = static_cast<int>(std::lround(double(window.Width) * kHeight / kWidth));
  } else {
    width = static_cast<int>(std::lround(double(window.Height) * kWidth / kHeight));
  }
  return {(window.Width - width) / 2, (window.Height - height) / 2, width, height};
}

Screenshot ShrunkScreenInWindow::Shrink(const Screenshot& screen, WindowSize window) const {
  Screenshot shot{window.Width, window.Height,
                  std::vector<std::uint32_t>(static_cast<std::size_t>(window.Width) *
                                                 static_cast<std::size_t>(window.Height),
                                             kBlack)};
  const double column_width = double(screen.Width) / Width;
  const double row_height = double(screen.Height) / Height;
  // Length of the part of [begin, end) that lies within the given pixel, zero if they don't meet.
  const auto overlap = [](double begin, double end, int pixel) {
    return std::max(0.0, std::min(end, pixel + 1.0) - std::max(begin, double(pixel)));
  };
  for (int y = 0; y < Height; ++y) {
    const double top = y * row_height;
    const double bottom = top + row_height;
    for (int x = 0; x < Width; ++x) {
      const double left = x * column_width;
      const double right = left + column_width;
      double sums[3] = {0, 0, 0};
      // Fractional edges share a source pixel between neighbours: at Width 480 a column spans
      // 1.333, so x = 1 takes 0.667 each of source columns 1 and 2. The size checks also stop a
      // rounded-up edge from reading past the picture.
      for (int sy = static_cast<int>(top); sy < screen.Height && sy < bottom; ++sy) {
        for (int sx = static_cast<int>(left); sx < screen.Width && sx < right; ++sx) {
          const double weight = overlap(top, bottom, sy) * overlap(left, right, sx);
          for (int channel = 0; channel < 3; ++channel) {
            sums[channel] += weight * (screen.At(sx, sy) >> (8 * channel) & 0xFF);
          }
        }
      }
      std::uint32_t pixel = 0;
      for (int channel = 0; channel < 3; ++channel) {
        // The weights add up to the area, so the mean stays within 0..255 and cannot spill into
        // the next channel.
        const auto mean =
            static_cast<std::uint32_t>(std::lround(sums[channel] / (column_width * row_height)));
        pixel |= mean << (8 * channel);
      }
      shot.Pixels[static_cast<std::size_t>(Top + y) * static_cast<std::size_t>(window.Width) +
                  static_cast<std::size_t>(Left + x)] = pixel;
    }
  }
  return shot;
}

long PixelsApart(const Screenshot& a, const Screenshot& b, int tolerance) {
  if (a.Width != b.Width || a.Height != b.Height) {
    return std::max(static_cast<long>(a.Pixels.size()), static_cast<long>(b.Pixels.size()));
  }
  long apart = 0;
  for (std::size_t i = 0; i < a.Pixels.size(); ++i) {
    for (int channel = 0; channel < 3; ++channel) {
      const int difference = static_cast<int>(a.Pixels[i] >> (8 * channel) & 0xFF) -
                             static_cast<int>(b.Pixels[i] >> (8 * channel) & 0xFF);
      if (std::abs(difference) > tolerance) {
        ++apart;
        // A pixel counts once, however many channels differ.
        break;
      }
    }
  }
  return apart;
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
      // Division truncates towards zero, so a pixel just left of the screen also gets screen_x 0;
      // only the comparisons with Left and Top exclude it.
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
      // Skips columns 478 and 479 in rows 1 to 175.
      if (x >= kSquareEdge && y <= kPanelBottom) continue;
      // A colour outside the palette adds nothing.
      total += ColourNumber(screen.Pixel(shot, x, y)).value_or(0);
    }
  }
  return total;
}

}  // namespace pidemo::testing
