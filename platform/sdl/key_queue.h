#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

#include "platform/keyboard/key_command.h"
#include "platform/keyboard/pc_key_translation.h"

namespace pidemo {

// Key presses and the request to close the window, from the thread that
// receives them from the window system to the thread that runs the
// estimation (which alone touches the Keyboard). Taking is one atomic load
// when nothing waits, so the sampling loop's services stay cheap; the lock
// is taken only when there is something to take.
//
// Keys are taken one at a time, each at a service of its own: the run reads
// two keys that wait together as the first one alone (keys typed ahead are
// lost), so keys that the window could only hand over together, having been
// held up, still reach the run as they were typed, one after the other.
class KeyQueue {
 public:
  // More than the keyboard buffer holds: a full queue drops the new key, as
  // the buffer would have.
  static constexpr std::size_t kCapacity = 16;

  // A key press, and what it asks of the window besides (a press of kind
  // Nothing may still ask something: Alt+Pause).
  struct KeyArrival {
    PcKeyPress Press;
    KeyCommand Command = KeyCommand::kNone;
    friend bool operator==(const KeyArrival&, const KeyArrival&) = default;
  };

  struct Arrivals {
    std::optional<KeyArrival> Key;
    bool CloseRequested = false;
  };

  // Window's thread. A press of kind Nothing that asks nothing of the
  // window is not queued.
  void Push(PcKeyPress press, KeyCommand command = KeyCommand::kNone);
  // Window's thread: the user closed the window. The request stays once
  // made; every Take reports it.
  void RequestClose();
  // Window's thread: how many keys were queued so far, and how many of them
  // the estimation has taken; they are equal when it has every key typed.
  std::uint64_t KeysQueued();
  std::uint64_t KeysTaken();

  // Estimation's thread: the oldest key not taken yet, and whether the
  // window is to close.
  Arrivals Take();
  // Estimation's thread: returns when something waits to be taken, or after
  // the timeout (at the deadline).
  void WaitFor(std::chrono::milliseconds timeout);
  void WaitUntil(std::chrono::steady_clock::time_point deadline);

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::array<KeyArrival, kCapacity> keys_{};
  std::size_t key_count_ = 0;
  std::uint64_t keys_queued_ = 0;
  std::uint64_t keys_taken_ = 0;
  bool close_requested_ = false;
  // Whether Take would find anything; written under the lock.
  std::atomic<bool> pending_{false};
};

}  // namespace pidemo
