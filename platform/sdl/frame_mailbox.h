#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pidemo {

// Pictures from the thread that draws them to the thread that shows them,
// without either ever waiting for the other: a triple buffer. The writer
// fills a frame of its own and swaps it with the one in the middle; the
// reader swaps its own with the middle one when that is newer. So a slow
// reader only misses frames, the newest always wins, and no frame is written
// while it is read.
//
// One writer thread and one reader thread. The frames are allocated once,
// here: posting and taking allocate nothing.
class FrameMailbox {
 public:
  struct Frame {
    std::vector<std::uint8_t> Pixels;  // colour numbers, row by row
    std::uint8_t BackgroundColour = 0;
  };

  explicit FrameMailbox(std::size_t pixel_count);
  FrameMailbox(const FrameMailbox&) = delete;
  FrameMailbox& operator=(const FrameMailbox&) = delete;

  std::size_t PixelCount() const { return frames_[0].Pixels.size(); }

  // Writer: copies the picture in and makes it the newest frame. A picture
  // of another size than PixelCount() is not posted (false).
  bool Post(std::span<const std::uint8_t> pixels, std::uint8_t background_colour);

  // Reader: the newest frame if one was posted since the last call, else
  // nullptr. The frame is the reader's until its next call: the writer
  // leaves it alone.
  const Frame* TakeNewest();

 private:
  static constexpr std::uint8_t kIndexMask = 0x3;
  // Set in middle_ while its frame is one the reader has not taken.
  static constexpr std::uint8_t kFresh = 0x4;

  std::array<Frame, 3> frames_;
  // The frame between the two sides, with kFresh; exchanged, never locked.
  // Acquire and release on it carry the pixels from writer to reader.
  std::atomic<std::uint8_t> middle_{1};
  std::uint8_t writing_ = 0;  // the writer's alone
  std::uint8_t reading_ = 2;  // the reader's alone
};

}  // namespace pidemo
