#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/apps/child_process.h"
#include "tests/apps/x_session.h"
#include "tests/apps/xvfb_server.h"

namespace pidemo::testing {

// Whether the tests run in CI (CI=true), where a missing tool is a failure
// rather than a reason to skip.
bool InCi();

// Whether the condition holds within the timeout, looked at every 10 ms.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// A test of the real pidemo on an X server of its own, as a user starts it.
class PidemoOnX : public ::testing::Test {
 protected:
  // How long starting the server and the program may take on a loaded
  // machine; nothing waits this long when all is well.
  static constexpr std::chrono::milliseconds kPatience = std::chrono::seconds(20);

  // In SetUp: with a tool missing (named), the test fails in CI and is
  // skipped elsewhere; with none (nullptr), nothing happens.
  static void RequireTool(const char* missing);

  // Starts an X server with one screen of that size and pidemo on it, with
  // `environment` added to what pidemo gets, the arguments given and in
  // that working folder (empty: the test's) and no file larger than
  // file_size_limit, waits for pidemo's window and gives it the keyboard.
  void Launch(WindowSize screen, const EnvironmentChanges& environment = {},
              const std::vector<std::string>& arguments = {},
              const std::string& working_folder = {},
              std::optional<rlim_t> file_size_limit = std::nullopt);

  Screenshot Capture() { return x_->Capture(window_); }

  // Declared in the order they start: pidemo goes first, the server last.
  std::unique_ptr<XvfbServer> server_;
  std::unique_ptr<XSession> x_;
  std::unique_ptr<ChildProcess> pidemo_;
  XWindowId window_ = 0;
};

}  // namespace pidemo::testing
