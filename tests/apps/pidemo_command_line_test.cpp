// pidemo's command line as a user meets it: answers that come before any
// window. Each run is given a display that cannot be opened, so a program
// that went on to open its window would end with the graphics error
// (status 1) instead.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/apps/child_process.h"

namespace pidemo::testing {
namespace {

struct Answer {
  ProcessEnd End;
  std::string Output;
  std::string Error;
};

Answer RunPidemo(const std::vector<std::string>& arguments) {
  const EnvironmentChanges no_display = {
      {"DISPLAY", ":32767"}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "x11"}};
  ChildProcess pidemo(PIDEMO_PROGRAM, arguments, {.Environment = no_display});
  const std::optional<ProcessEnd> end = pidemo.WaitForEnd(std::chrono::seconds(20));
  if (!end) throw std::runtime_error("pidemo did not end");
  return {*end, pidemo.StandardOutput(), pidemo.StandardError()};
}

TEST(PidemoCommandLineTest, VersionIsOneLine) {
  const Answer answer = RunPidemo({"--version"});
  EXPECT_EQ(answer.End.ExitStatus, 0);
  EXPECT_EQ(answer.Output, "pidemo " PIDEMO_VERSION "\n");
  EXPECT_EQ(answer.Error, "");
}

TEST(PidemoCommandLineTest, HelpGoesToStandardOutput) {
  const Answer answer = RunPidemo({"--help"});
  EXPECT_EQ(answer.End.ExitStatus, 0);
  EXPECT_EQ(answer.Output.rfind("Estimates Pi", 0), 0u) << answer.Output;
  EXPECT_NE(answer.Output.find("Usage: pidemo [OPTIONS]"), std::string::npos);
  EXPECT_EQ(answer.Error, "");
}

TEST(PidemoCommandLineTest, BadUsageIsOneLineAndStatusTwoBeforeAnyWindow) {
  const std::vector<std::string> cases[] = {
      {"--bogus"},
      {"extra"},
      {"--seed", "4294967296"},
      {"--time", "12:34"},
      {"--seed", "1", "--time", "00:00:00.00"},
      {"--pace", "0"},
      {"--pace", "fast"},
      {"--pace"},
      {"--source", "halten"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    const Answer answer = RunPidemo(arguments);
    EXPECT_EQ(answer.End.ExitStatus, 2) << arguments[0];
    EXPECT_EQ(answer.Output, "");
    EXPECT_EQ(answer.Error.rfind("pidemo: ", 0), 0u) << answer.Error;
    EXPECT_EQ(answer.Error.find('\n'), answer.Error.size() - 1) << answer.Error;
  }
}

TEST(PidemoCommandLineTest, AGoodCommandLineGoesOnToTheWindow) {
  const Answer answer = RunPidemo({"--seed", "0"});
  EXPECT_EQ(answer.End.ExitStatus, 1);
  EXPECT_EQ(answer.Error, "Graphics Error: Graphics not initialized (use InitGraph)\n");
}

}  // namespace
}  // namespace pidemo::testing
