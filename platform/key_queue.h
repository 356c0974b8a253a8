#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <span>

#include "platform/pc_key_translation.h"

namespace pidemo {

// Key presses and the request to close the window, from the thread that
// receives them from the window system to the thread that runs the
// estimation (which alone touches the Keyboard). Taking is one atomic load
// when nothing waits, so the sampling loop's services stay cheap; the lock
// is taken only when there is something to take.
class KeyQueue {
 public:
  // More than the keyboard buffer holds: a full queue drops the new key, as
  // the buffer would have.
  static constexpr std::size_t kCapacity = 16;

  struct Arrivals {
    std::array<PcKeyPress, kCapacity> Keys{};
    std::size_t KeyCount = 0;
    bool CloseRequested = false;

    std::span<const PcKeyPress> KeysInOrder() const {
      return std::span<const PcKeyPress>(Keys).first(KeyCount);
    }
  };

  // Window's thread. A press of kind Nothing is not queued.
  void Push(PcKeyPress press);
  // Window's thread: the user closed the window. The request stays once
  // made; every Take reports it.
  void RequestClose();

  // Estimation's thread: the keys since the last call, oldest first, and
  // whether the window is to close.
  Arrivals Take();
  // Estimation's thread: returns when something waits to be taken, or after
  // the timeout.
  void WaitFor(std::chrono::milliseconds timeout);

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::array<PcKeyPress, kCapacity> keys_{};
  std::size_t key_count_ = 0;
  bool close_requested_ = false;
  // Whether Take would find anything; written under the lock.
  std::atomic<bool> pending_{false};
};

}  // namespace pidemo
