// pidemo where no display can be opened, in the environment that a user over
// ssh, in cron or in a container has: the graphics error and exit status 1,
// at once. A video driver that shows nothing counts as no display unless the
// user names it.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/apps/child_process.h"

namespace pidemo::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 20s;

TEST(PidemoNoDisplayTest, FailsWithTheGraphicsError) {
  struct Case {
    const char* what;
    EnvironmentChanges environment;
  };
  const Case cases[] = {
      {"no display at all",
       {{"DISPLAY", std::nullopt},
        {"WAYLAND_DISPLAY", std::nullopt},
        {"SDL_VIDEODRIVER", std::nullopt}}},
      {"a display that is not there",
       {{"DISPLAY", ":32767"},
        {"WAYLAND_DISPLAY", std::nullopt},
        {"SDL_VIDEODRIVER", std::nullopt}}},
      {"x11 asked for, and no display",
       {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "x11"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChildProcess pidemo(PIDEMO_PROGRAM, {}, {.Environment = c.environment});
    const std::optional<ProcessEnd> end = pidemo.WaitForEnd(kPatience);
    ASSERT_TRUE(end) << "pidemo did not end";
    EXPECT_EQ(end->Signal, 0);
    EXPECT_EQ(end->ExitStatus, 1);
    EXPECT_EQ(pidemo.StandardError(), "Graphics Error: Graphics not initialized (use InitGraph)\n");
  }
}

// Whether the process catches the signal: /proc's SigCgt mask has its bit.
bool Catches(pid_t pid, int signal_number) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const std::uint64_t mask = std::stoull(line.substr(7), nullptr, 16);
    return (mask >> (signal_number - 1) & 1) != 0;
  }
  return false;
}

// A driver that shows nothing, asked for by name, is the user's choice: the
// run goes on unseen until it is interrupted. Had the graphics start failed,
// pidemo would have ended with status 1 before the interrupt.
TEST(PidemoNoDisplayTest, RunsOnADriverThatShowsNothingWhenItIsNamed) {
  for (const char* driver : {"offscreen", "dummy"}) {
    SCOPED_TRACE(driver);
    ChildProcess pidemo(PIDEMO_PROGRAM, {},
                        {.Environment = {{"DISPLAY", std::nullopt},
                                         {"WAYLAND_DISPLAY", std::nullopt},
                                         {"SDL_VIDEODRIVER", driver}}});
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (pidemo.IsRunning() && !Catches(pidemo.Pid(), SIGINT) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(5ms);
    }
    // The interrupt handler comes before the window: give the run time to
    // have passed the graphics start too.
    std::this_thread::sleep_for(300ms);
    pidemo.SendSignal(SIGINT);
    const std::optional<ProcessEnd> end = pidemo.WaitForEnd(kPatience);
    ASSERT_TRUE(end) << "pidemo did not end";
    EXPECT_EQ(end->Signal, 0);
    EXPECT_EQ(end->ExitStatus, 255);
    EXPECT_EQ(pidemo.StandardError(), "^C\n");
  }
}

}  // namespace
}  // namespace pidemo::testing
