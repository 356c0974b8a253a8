#pragma once

#include <cstdint>
#include <optional>

namespace pidemo {

struct ScreenSize {
  int Width = 0;
  int Height = 0;
};

// What a graphics surface is shown on. InitGraph asks it for a screen, and
// CloseGraph gives the screen back; neither is on a hot path.
class DisplayDevice {
 public:
  virtual ~DisplayDevice() = default;

  // The size of the screen that auto-detection chose, or nothing when no
  // display can be had (the surface then stays off).
  virtual std::optional<ScreenSize> Open() = 0;

  // Leaves graphics mode: the window, if any, goes away. The surface keeps
  // its last picture in memory so that a caller can still save it.
  virtual void Close() = 0;
};

// A screen that exists only in memory, of a size chosen in advance; used by
// pidemo-batch and the tests. A size of nothing makes every Open fail, as a
// machine without a display would.
class HeadlessDisplay final : public DisplayDevice {
 public:
  explicit HeadlessDisplay(std::optional<ScreenSize> size) : size_(size) {}

  std::optional<ScreenSize> Open() override {
    is_open_ = size_.has_value();
    return size_;
  }
  void Close() override { is_open_ = false; }

  bool IsOpen() const { return is_open_; }

 private:
  std::optional<ScreenSize> size_;
  bool is_open_ = false;
};

}  // namespace pidemo
