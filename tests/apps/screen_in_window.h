#pragma once

#include <cstdint>
#include <optional>

#include "tests/apps/x_session.h"

namespace pidemo::testing {

// Where the demonstration's 640x480 screen sits in a screenshot of its
// window, as a user expects it: at the largest whole scale that fits the
// window, centred, the rest black.
struct ScreenInWindow {
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  int Scale = 1;
  int Left = 0;
  int Top = 0;

  static ScreenInWindow Expected(WindowSize window);

  // The colour of screen pixel (x, y), read at its top-left window pixel.
  std::uint32_t Pixel(const Screenshot& shot, int x, int y) const {
    return shot.At(Left + x * Scale, Top + y * Scale);
  }
};

// Where the screen sits in a window smaller than it, as a user expects it:
// all of it, shrunk to the window's width or height with its aspect kept
// (the other side rounded to the nearest pixel), centred, the rest black.
// Each window pixel over it is the mean of the screen pixels it covers.
struct ShrunkScreenInWindow {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;

  static ShrunkScreenInWindow Expected(WindowSize window);

  // The window column and row where the centre of screen column x and of
  // screen row y shows.
  int Column(int x) const { return Left + (2 * x + 1) * Width / (2 * ScreenInWindow::kWidth); }
  int Row(int y) const { return Top + (2 * y + 1) * Height / (2 * ScreenInWindow::kHeight); }

  // The window's picture when the screen looks as `screen`, a screenshot of
  // it at scale 1: each pixel the integral of the screen's colours over
  // its area, rounded.
  Screenshot Shrink(const Screenshot& screen, WindowSize window) const;
};

// How many pixels of two pictures differ by more than `tolerance` in a
// channel; all of them when their sizes differ.
long PixelsApart(const Screenshot& a, const Screenshot& b, int tolerance);

// The colour number that a 0xRRGGBB colour of the 16-colour palette shows.
std::optional<int> ColourNumber(std::uint32_t rgb);

// Whether every window pixel is a colour of the palette, every screen pixel
// is a square of Scale x Scale window pixels of one colour, and everything
// around the screen is black.
bool ShowsSquarePixelsOnBlack(const Screenshot& shot, ScreenInWindow screen);

// The hit map's total: the colour numbers of the pixels the points land on
// (1..479 on both axes), without the panel's rows next to the square, where
// the panel's text may overwrite the hit map's edge. It only grows while the
// run samples.
long HitMapTotal(const Screenshot& shot, ScreenInWindow screen);

}  // namespace pidemo::testing
