#include "platform/sdl/picture_shrinking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace pidemo {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

struct Picture {
  ScreenSize Size;
  std::vector<std::uint32_t> Pixels;

  Picture(ScreenSize size, std::uint32_t colour)
      : Size(size), Pixels(static_cast<std::size_t>(size.Width * size.Height), colour) {}
  std::uint32_t& At(int x, int y) { return Pixels[static_cast<std::size_t>(y * Size.Width + x)]; }
  std::uint32_t At(int x, int y) const {
    return Pixels[static_cast<std::size_t>(y * Size.Width + x)];
  }
};

Picture Shrunk(const Picture& source, ScreenSize to) {
  Picture shrunk(to, 0);
  PictureShrinker shrinker(source.Size, to);
  shrinker.Shrink(source.Pixels.data(), static_cast<std::size_t>(source.Size.Width),
                  shrunk.Pixels.data(), static_cast<std::size_t>(to.Width));
  return shrunk;
}

int Channel(std::uint32_t pixel, int channel) {
  return static_cast<int>(pixel >> (8 * channel) & 0xFF);
}

// The slow reference: for every shrunk pixel, the overlap of its rectangle
// with every source pixel's, in real numbers.
double Reference(const Picture& source, ScreenSize to, int x, int y, int channel) {
  const double scale_x = double(source.Size.Width) / to.Width;
  const double scale_y = double(source.Size.Height) / to.Height;
  double sum = 0;
  for (int sy = 0; sy < source.Size.Height; ++sy) {
    const double height = std::min(sy + 1.0, (y + 1) * scale_y) - std::max(double(sy), y * scale_y);
    if (height <= 0) continue;
    for (int sx = 0; sx < source.Size.Width; ++sx) {
      const double width =
          std::min(sx + 1.0, (x + 1) * scale_x) - std::max(double(sx), x * scale_x);
      if (width <= 0) continue;
      sum += width * height *
             Channel(source.Pixels[static_cast<std::size_t>(sy * source.Size.Width + sx)], channel);
    }
  }
  return sum / (scale_x * scale_y);
}

TEST(PictureShrinkerTest, AveragesWhatEachPixelCovers) {
  Picture two({2, 1}, kWhite);
  two.At(1, 0) = kBlack;
  EXPECT_EQ(Shrunk(two, {1, 1}).Pixels[0], 0xFF808080);  // 127.5 rounds up
  // The same halfway mean over the whole screen's area, and just below it.
  Picture half({640, 480}, kBlack);
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 640; ++x) half.At(x, y) = kWhite;
  }
  EXPECT_EQ(Shrunk(half, {1, 1}).Pixels[0], 0xFF808080);
  half.At(0, 0) = 0xFFFEFEFE;
  EXPECT_EQ(Shrunk(half, {1, 1}).Pixels[0], 0xFF7F7F7F);

  // Halving averages 2x2 blocks, each channel on its own.
  Picture block({4, 2}, kBlack);
  block.At(0, 0) = 0xFFFF0000;
  block.At(1, 1) = 0xFF00FF00;
  block.At(2, 0) = 0xFF000004;
  block.At(3, 1) = 0xFF000002;  // 1.5 rounds up
  EXPECT_EQ(Shrunk(block, {2, 1}).Pixels, (std::vector<std::uint32_t>{0xFF404000, 0xFF000002}));
}

TEST(PictureShrinkerTest, KeepsAPictureOfOneColourAndTheSameSize) {
  const Picture blue({640, 480}, 0xFF0000AA);
  for (const ScreenSize to : {ScreenSize{267, 200}, ScreenSize{639, 479}, ScreenSize{1, 1}}) {
    const Picture shrunk = Shrunk(blue, to);
    EXPECT_EQ(std::count(shrunk.Pixels.begin(), shrunk.Pixels.end(), 0xFF0000AA),
              to.Width * to.Height);
  }
  Picture noise({7, 5}, 0);
  std::mt19937 random(1);
  for (std::uint32_t& pixel : noise.Pixels) pixel = 0xFF000000 | (random() & 0xFFFFFF);
  EXPECT_EQ(Shrunk(noise, {7, 5}).Pixels, noise.Pixels);
}

// The reason to average: a line one pixel wide never vanishes, whatever
// the scale and wherever it lies.
TEST(PictureShrinkerTest, NoLineOfOnePixelIsLost) {
  for (const ScreenSize to : {ScreenSize{267, 200}, ScreenSize{100, 75}, ScreenSize{20, 15}}) {
    for (int column = 0; column < 640; column += 7) {
      Picture line({640, 480}, kBlack);
      for (int y = 0; y < 480; ++y) line.At(column, y) = kWhite;
      const Picture shrunk = Shrunk(line, to);
      const int shown = column * to.Width / 640;
      // At least the line's share of the shrunk pixel it lies most in.
      const int least = static_cast<int>(255.0 * to.Width / 640 / 2);
      int lit = 0;
      for (int x = std::max(0, shown - 1); x <= std::min(to.Width - 1, shown + 1); ++x) {
        lit = std::max(lit, Channel(shrunk.At(x, to.Height / 2), 0));
      }
      EXPECT_GE(lit, least) << "column " << column << " shrunk to " << to.Width;
    }
  }
}

TEST(PictureShrinkerTest, MatchesTheAreaIntegralToRounding) {
  Picture noise({64, 48}, 0);
  std::mt19937 random(7);
  for (std::uint32_t& pixel : noise.Pixels) pixel = 0xFF000000 | (random() & 0xFFFFFF);
  for (const ScreenSize to : {ScreenSize{27, 20}, ScreenSize{63, 47}, ScreenSize{32, 24},
                              ScreenSize{5, 48}, ScreenSize{1, 1}}) {
    const Picture shrunk = Shrunk(noise, to);
    for (int y = 0; y < to.Height; ++y) {
      for (int x = 0; x < to.Width; ++x) {
        for (int channel = 0; channel < 3; ++channel) {
          ASSERT_LE(
              std::abs(Channel(shrunk.At(x, y), channel) - Reference(noise, to, x, y, channel)),
              0.5 + 1e-9)
              << to.Width << "x" << to.Height << " at " << x << "," << y;
        }
      }
      EXPECT_EQ(shrunk.At(0, y) >> 24, 0xFFu);
    }
  }
}

// Rows of the picture may lie further apart than its width, as in a locked
// texture; what lies between them is neither read nor written.
TEST(PictureShrinkerTest, HonoursStrides) {
  std::vector<std::uint32_t> source = {kWhite, kWhite, 0x12345678, kBlack, kBlack, 0x12345678};
  std::vector<std::uint32_t> destination = {0, 7, 0, 7};
  PictureShrinker shrinker({2, 2}, {1, 2});
  shrinker.Shrink(source.data(), 3, destination.data(), 2);
  EXPECT_EQ(destination, (std::vector<std::uint32_t>{kWhite, 7, kBlack, 7}));
}

}  // namespace
}  // namespace pidemo
