#include "platform/sdl/frame_mailbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace pidemo {
namespace {

constexpr std::size_t kPixels = 64;

std::vector<std::uint8_t> PictureOf(std::uint8_t colour) {
  return std::vector<std::uint8_t>(kPixels, colour);
}

TEST(FrameMailboxTest, TheNewestFrameWinsAndIsTakenOnce) {
  FrameMailbox mailbox(kPixels);
  EXPECT_EQ(mailbox.TakeNewest(), nullptr) << "nothing posted yet";

  ASSERT_TRUE(mailbox.Post(PictureOf(3), 1));
  ASSERT_TRUE(mailbox.Post(PictureOf(7), 2));
  const FrameMailbox::Frame* newest = mailbox.TakeNewest();
  ASSERT_NE(newest, nullptr);
  EXPECT_EQ(newest->Pixels, PictureOf(7));
  EXPECT_EQ(newest->BackgroundColour, 2);
  EXPECT_EQ(mailbox.TakeNewest(), nullptr);

  ASSERT_TRUE(mailbox.Post(PictureOf(9), 0));
  newest = mailbox.TakeNewest();
  ASSERT_NE(newest, nullptr);
  EXPECT_EQ(newest->Pixels, PictureOf(9));
}

// However many frames come while the reader holds one, posting goes on
// without waiting and leaves the reader's frame alone.
TEST(FrameMailboxTest, TheWriterNeverWaitsNorWritesTheFrameBeingRead) {
  FrameMailbox mailbox(kPixels);
  ASSERT_TRUE(mailbox.Post(PictureOf(1), 1));
  const FrameMailbox::Frame* held = mailbox.TakeNewest();
  ASSERT_NE(held, nullptr);
  for (std::uint8_t colour = 2; colour < 12; ++colour) {
    ASSERT_TRUE(mailbox.Post(PictureOf(colour), colour));
  }
  EXPECT_EQ(held->Pixels, PictureOf(1));
  EXPECT_EQ(held->BackgroundColour, 1);

  const FrameMailbox::Frame* newest = mailbox.TakeNewest();
  ASSERT_NE(newest, nullptr);
  EXPECT_EQ(newest->Pixels, PictureOf(11));
}

TEST(FrameMailboxTest, APictureOfAnotherSizeIsNotPosted) {
  FrameMailbox mailbox(kPixels);
  EXPECT_FALSE(mailbox.Post(std::vector<std::uint8_t>(kPixels - 1, 5), 0));
  EXPECT_FALSE(mailbox.Post({}, 0));
  EXPECT_EQ(mailbox.TakeNewest(), nullptr);
}

// A writer and a reader on two threads: every frame the reader takes is one
// the writer posted whole, and they come in the order posted. Each frame
// carries its number in its first two pixels and its low byte in all the
// others.
TEST(FrameMailboxTest, ThreadsSeeWholeFramesInOrder) {
  constexpr int kFrames = 5000;
  FrameMailbox mailbox(kPixels);
  std::thread writer([&] {
    std::vector<std::uint8_t> picture(kPixels);
    for (int number = 1; number <= kFrames; ++number) {
      const auto low = static_cast<std::uint8_t>(number & 0xFF);
      std::fill(picture.begin(), picture.end(), low);
      picture[0] = static_cast<std::uint8_t>(number >> 8);
      mailbox.Post(picture, low);
    }
  });
  int last_seen = 0;
  int frames_taken = 0;
  bool whole = true;
  while (last_seen < kFrames && whole) {
    const FrameMailbox::Frame* frame = mailbox.TakeNewest();
    if (frame == nullptr) {
      std::this_thread::yield();
      continue;
    }
    const std::vector<std::uint8_t>& pixels = frame->Pixels;
    const int number = pixels[0] << 8 | pixels[1];
    whole = std::all_of(pixels.begin() + 1, pixels.end(),
                        [&](std::uint8_t pixel) { return pixel == pixels[1]; }) &&
            frame->BackgroundColour == pixels[1];
    EXPECT_TRUE(whole) << "frame " << number << " is torn";
    EXPECT_GT(number, last_seen);
    last_seen = number;
    ++frames_taken;
  }
  writer.join();
  EXPECT_EQ(last_seen, kFrames) << "the last frame was not taken";
  EXPECT_GE(frames_taken, 1);
}

}  // namespace
}  // namespace pidemo
