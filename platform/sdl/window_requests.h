#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "graphics/display_device.h"
#include "runtime/program_termination.h"

namespace pidemo {

// What the estimation's thread asks of the window's thread, which alone
// calls SDL (some systems allow window and event calls on the main thread
// only): open the window, close it, and end the program. Opening and
// closing wait for the window's thread to have done it; they come only at
// InitGraph and CloseGraph, far from the sampling loop.
//
// One thread of each kind. The window's thread must keep serving requests
// until the end, or the estimation's thread waits for ever.
class WindowRequests {
 public:
  enum class Request { None, Open, Close, End };

  // Estimation's thread: the window's screen, or nothing when no display
  // can be opened.
  std::optional<ScreenSize> Open();
  // Estimation's thread.
  void Close();
  // Estimation's thread, its last act: how the program is to end (exit
  // status 0 without a message for a run that finished).
  void End(ProgramTermination end);

  // Window's thread: waits for a request until the deadline; None when
  // there was none. A request stays until answered.
  Request WaitUntil(std::chrono::steady_clock::time_point deadline);
  // Window's thread: Open or Close is done; the screen is Open's answer.
  void Answer(std::optional<ScreenSize> screen = std::nullopt);
  // Window's thread, once WaitUntil said End.
  const ProgramTermination& Ending() const { return *end_; }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  Request request_ = Request::None;
  bool answered_ = false;
  std::optional<ScreenSize> screen_;
  std::optional<ProgramTermination> end_;
};

}  // namespace pidemo
