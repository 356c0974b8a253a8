/*
 * Gives window tests their common start: a check for tools, then a server, a session and a pidemo
 * process, each built on the one before. Launch leaves them in the fixture with the window's id,
 * which later captures and title reads need.
 */
#include "tests/apps/pidemo_on_x.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pidemo::testing {

bool InCi() {
  const char* ci = std::getenv("CI");
  // Only the exact text "true" counts: CI=1 or CI=True is taken as a local run.
  return ci != nullptr && std::string_view(ci) == "true";
}

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is tried before the clock, so even a zero timeout gets one look.
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void PidemoOnX::RequireTool(const char* missing) {
  if (missing == nullptr) return;
  // FAIL returns from this function, so the skip below is reached only outside CI.
  if (InCi()) FAIL() << missing << " is not installed; scripts/setup test installs it";
  GTEST_SKIP() << missing << " is not installed; scripts/setup test installs it";
}

void PidemoOnX::Launch(WindowSize screen, const EnvironmentChanges& environment,
                       const std::vector<std::string>& arguments, const std::string& working_folder,
                       std::optional<rlim_t> file_size_limit) {
  server_ = std::make_unique<XvfbServer>(screen.Width, screen.Height);
  x_ = std::make_unique<XSession>(server_->DisplayName());
  ChildProcess::Options options;
  options.Environment = environment;
  options.WorkingFolder = working_folder;
  options.FileSizeLimit = file_size_limit;
  options.Environment.insert(options.Environment.end(), {{"DISPLAY", server_->DisplayName()},
                                                         {"SDL_VIDEODRIVER", "x11"},
                                                         {"WAYLAND_DISPLAY", std::nullopt}});
  pidemo_ = std::make_unique<ChildProcess>(PIDEMO_PROGRAM, arguments, options);
  const std::optional<XWindowId> window =
      x_->AwaitWindowOf(pidemo_->Pid(), kPatience, [&] { return pidemo_->IsRunning(); });
  // A failure here returns from Launch alone, with window_ not set; callers need
  // ASSERT_NO_FATAL_FAILURE to stop too.
  ASSERT_TRUE(window) << "pidemo showed no window; it wrote: " << pidemo_->StandardError();
  window_ = *window;
  x_->Focus(window_);
}

}  // namespace pidemo::testing
