/*
 * Writes small animations with AnimatedGifWriter, reads them back through ReadAnimatedGif, and
 * compares the pictures, delays, palette and stored rectangles. Pattern makes a base picture, With
 * derives changed copies, and WriteAnimation runs the order of calls: construct on an open stream,
 * add the frames, finish, then close the stream, which stays the caller's. The other two tests
 * expect GifWriteError, for input out of range and for a device that takes no data.
 */
#include "platform/files/gif_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "graphics/palette.h"
#include "tests/platform/files/gif_reading.h"
#include "tests/platform/files/scratch_folder.h"

namespace pidemo {
namespace {

using testing::ReadAnimatedGif;
using testing::ScratchFolder;

constexpr int kWidth = 7;
constexpr int kHeight = 5;

// Every colour somewhere, differing from row to row.
std::vector<std::uint8_t> Pattern() {
  std::vector<std::uint8_t> pixels(kWidth * kHeight);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // i / kWidth is the row number, so the rows start differently: i = 7 gives (49 + 1) % 16 = 2,
    // i = 14 gives (98 + 2) % 16 = 4.
    pixels[i] = static_cast<std::uint8_t>((i * 7 + i / kWidth) % 16);
  }
  return pixels;
}

// The picture comes by value, so the caller's copy stays as it was. Adding 1 modulo 16 makes a
// named pixel differ and still fit the palette: 15 becomes 0.
std::vector<std::uint8_t> With(std::vector<std::uint8_t> pixels,
                               std::initializer_list<std::pair<int, int>> changed) {
  for (const auto& [x, y] : changed) {
    auto& pixel = pixels[static_cast<std::size_t>(y * kWidth + x)];
    pixel = static_cast<std::uint8_t>((pixel + 1) % 16);
  }
  return pixels;
}

struct Frame {
  std::vector<std::uint8_t> pixels;
  int delay;
};

void WriteAnimation(const std::string& path, const std::vector<Frame>& frames) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  AnimatedGifWriter gif(file, kWidth, kHeight, kDefaultPalette);
  for (const Frame& frame : frames) gif.AddFrame(frame.pixels, frame.delay);
  gif.Finish();
  std::fclose(file);
}

TEST(GifWriterTest, FramesDecodeToExactlyThePicturesGiven) {
  ScratchFolder folder;
  const auto first = Pattern();
  const auto second = With(first, {{2, 1}, {4, 3}});  // the rectangle 2..4 x 1..3
  // Two opposite corners: only two pixels change, but the rectangle around them is the whole
  // screen.
  const auto fourth = With(second, {{0, 0}, {6, 4}});
  const std::vector<Frame> frames = {{first, 8}, {second, 8}, {second, 0}, {fourth, 400}};
  WriteAnimation(folder.File("a.gif"), frames);

  const auto gif = ReadAnimatedGif(folder.File("a.gif"));
  EXPECT_EQ(gif.Width, kWidth);
  EXPECT_EQ(gif.Height, kHeight);
  EXPECT_EQ(gif.Palette,
            std::vector<std::uint32_t>(kDefaultPalette.begin(), kDefaultPalette.end()));
  EXPECT_TRUE(gif.LoopsForEver);
  // Must end the test on a mismatch, as the loop below indexes gif.Frames by the count given.
  ASSERT_EQ(gif.Frames.size(), frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(gif.Frames[i].Indices, frames[i].pixels) << "frame " << i;
    EXPECT_EQ(gif.Frames[i].DelayCentiseconds, frames[i].delay) << "frame " << i;
  }
  // Stored: the whole first frame, then only the changed rectangles; an
  // unchanged frame as a single pixel.
  const auto area = [&](std::size_t i) {
    const auto& f = gif.Frames[i];
    return std::vector<int>{f.Left, f.Top, f.Width, f.Height};
  };
  EXPECT_EQ(area(0), (std::vector<int>{0, 0, kWidth, kHeight}));
  // Columns 2 to 4 and rows 1 to 3: width 4 - 2 + 1 = 3, height 3 - 1 + 1 = 3.
  EXPECT_EQ(area(1), (std::vector<int>{2, 1, 3, 3}));
  EXPECT_EQ(area(2), (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(area(3), (std::vector<int>{0, 0, kWidth, kHeight}));
}

TEST(GifWriterTest, RefusesWhatAGifCannotHold) {
  ScratchFolder folder;
  std::FILE* file = std::fopen(folder.File("a.gif").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  const std::vector<std::uint32_t> fifteen(15, 0);
  EXPECT_THROW(AnimatedGifWriter(file, kWidth, kHeight, fifteen), GifWriteError);
  EXPECT_THROW(AnimatedGifWriter(file, 0, kHeight, kDefaultPalette), GifWriteError);
  {
    AnimatedGifWriter gif(file, kWidth, kHeight, kDefaultPalette);
    EXPECT_THROW(gif.Finish(), GifWriteError);  // no frame yet
    EXPECT_THROW(gif.AddFrame(std::vector<std::uint8_t>(kWidth * kHeight - 1), 8), GifWriteError);
    EXPECT_THROW(gif.AddFrame(With(Pattern(), {{0, 0}}), -1), GifWriteError);
    auto beyond = Pattern();
    // The palette's 16 entries have the indices 0 to 15, so 16 is the first one out of range.
    beyond[3] = 16;
    EXPECT_THROW(gif.AddFrame(beyond, 8), GifWriteError);
  }
  std::fclose(file);
}

TEST(GifWriterTest, AFailedWriteIsAnError) {
  // The device opens like an ordinary file, but writing to it fails for lack of space.
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  // Larger than the stream's buffer, so the write reaches the device.
  constexpr int kSide = 512;
  std::vector<std::uint8_t> noise(kSide * kSide);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * i % 16);
  EXPECT_THROW(
      {
        AnimatedGifWriter gif(full, kSide, kSide, kDefaultPalette);
        gif.AddFrame(noise, 8);
        gif.Finish();
      },
      GifWriteError);
  std::fclose(full);
}

}  // namespace
}  // namespace pidemo
