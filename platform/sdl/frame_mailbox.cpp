#include "platform/sdl/frame_mailbox.h"

#include <algorithm>

namespace pidemo {

FrameMailbox::FrameMailbox(std::size_t pixel_count) {
  for (Frame& frame : frames_) frame.Pixels.resize(pixel_count);
}

bool FrameMailbox::Post(std::span<const std::uint8_t> pixels, std::uint8_t background_colour) {
  Frame& frame = frames_[writing_];
  if (pixels.size() != frame.Pixels.size()) return false;
  std::copy(pixels.begin(), pixels.end(), frame.Pixels.begin());
  frame.BackgroundColour = background_colour;
  const auto fresh = static_cast<std::uint8_t>(writing_ | kFresh);
  writing_ = middle_.exchange(fresh, std::memory_order_acq_rel) & kIndexMask;
  return true;
}

const FrameMailbox::Frame* FrameMailbox::TakeNewest() {
  if ((middle_.load(std::memory_order_relaxed) & kFresh) == 0) return nullptr;
  // Only the writer changes middle_ meanwhile, and only to another fresh
  // frame: the exchange takes a fresh one either way.
  reading_ = middle_.exchange(reading_, std::memory_order_acq_rel) & kIndexMask;
  return &frames_[reading_];
}

}  // namespace pidemo
