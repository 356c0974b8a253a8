/*
 * Hands one request at a time from one thread to the other through a single slot, with one mutex
 * and one condition variable serving both directions.
 */
#include "platform/sdl/window_requests.h"

#include <utility>

namespace pidemo {

std::optional<ScreenSize> WindowRequests::Open() {
  std::unique_lock lock(mutex_);
  request_ = Request::Open;
  // The last answer left this true; uncleared, it would end the wait below at once.
  answered_ = false;
  changed_.notify_all();
  changed_.wait(lock, [&] { return answered_; });
  return screen_;
}

void WindowRequests::Close() {
  std::unique_lock lock(mutex_);
  request_ = Request::Close;
  answered_ = false;
  changed_.notify_all();
  changed_.wait(lock, [&] { return answered_; });
}

void WindowRequests::End(ProgramTermination end) {
  const std::lock_guard lock(mutex_);
  end_ = std::move(end);
  request_ = Request::End;
  changed_.notify_all();
}

WindowRequests::Request WindowRequests::WaitUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  // A request made before this call is found at once, even with the deadline past.
  changed_.wait_until(lock, deadline, [&] { return request_ != Request::None; });
  return request_;
}

void WindowRequests::Answer(std::optional<ScreenSize> screen) {
  const std::lock_guard lock(mutex_);
  screen_ = screen;
  // Otherwise the next WaitUntil would return the same request again.
  request_ = Request::None;
  answered_ = true;
  changed_.notify_all();
}

}  // namespace pidemo
