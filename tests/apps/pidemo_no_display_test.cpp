// pidemo where no display can be opened: the graphics error, exit status 1.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/apps/child_process.h"

namespace pidemo::testing {
namespace {

TEST(PidemoNoDisplayTest, FailsWithTheGraphicsError) {
  // SDL may only try X: with any video driver allowed, a machine with a
  // graphics card might open its console instead.
  const EnvironmentChanges without_display[] = {
      {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "x11"}},
      {{"DISPLAY", ":32767"}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "x11"}},
  };
  for (const EnvironmentChanges& environment : without_display) {
    ChildProcess pidemo(PIDEMO_PROGRAM, {}, {.Environment = environment});
    const std::optional<ProcessEnd> end = pidemo.WaitForEnd(std::chrono::seconds(20));
    ASSERT_TRUE(end) << "pidemo did not end";
    EXPECT_EQ(end->Signal, 0);
    EXPECT_EQ(end->ExitStatus, 1);
    EXPECT_EQ(pidemo.StandardError(), "Graphics Error: Graphics not initialized (use InitGraph)\n");
  }
}

}  // namespace
}  // namespace pidemo::testing
