/*
 * Passes keys and the close request between two threads under one lock. Push and RequestClose
 * change the state, set pending_ and then wake the waiter, while Take checks pending_ first to
 * avoid the lock. The two waits remove nothing, so a Take must follow to fetch the key.
 */
#include "platform/sdl/key_queue.h"

#include <algorithm>

namespace pidemo {

void KeyQueue::Push(PcKeyPress press, KeyCommand command) {
  if (press.Kind == PcKeyKind::Nothing && command == KeyCommand::kNone) return;
  {
    const std::lock_guard lock(mutex_);
    // A dropped key is not counted as queued, or KeysTaken could never catch up with KeysQueued.
    if (key_count_ == kCapacity) return;
    keys_[key_count_++] = {press, command};
    ++keys_queued_;
    pending_.store(true, std::memory_order_release);
  }
  arrived_.notify_one();
}

void KeyQueue::RequestClose() {
  {
    const std::lock_guard lock(mutex_);
    close_requested_ = true;
    pending_.store(true, std::memory_order_release);
  }
  arrived_.notify_one();
}

std::uint64_t KeyQueue::KeysQueued() {
  const std::lock_guard lock(mutex_);
  return keys_queued_;
}

std::uint64_t KeyQueue::KeysTaken() {
  const std::lock_guard lock(mutex_);
  return keys_taken_;
}

KeyQueue::Arrivals KeyQueue::Take() {
  Arrivals arrivals;
  if (!pending_.load(std::memory_order_acquire)) return arrivals;
  const std::lock_guard lock(mutex_);
  if (key_count_ > 0) {
    arrivals.Key = keys_[0];
    std::shift_left(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(key_count_), 1);
    --key_count_;
    ++keys_taken_;
  }
  arrivals.CloseRequested = close_requested_;
  // Written while the lock is still held, so it cannot overwrite the true of a Push that comes in
  // between.
  pending_.store(key_count_ > 0 || close_requested_, std::memory_order_relaxed);
  return arrivals;
}

void KeyQueue::WaitFor(std::chrono::milliseconds timeout) {
  WaitUntil(std::chrono::steady_clock::now() + timeout);
}

void KeyQueue::WaitUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  // The condition is tested before the first wait too, so a key queued earlier, or a close
  // request, returns at once.
  arrived_.wait_until(lock, deadline, [&] { return key_count_ > 0 || close_requested_; });
}

}  // namespace pidemo
