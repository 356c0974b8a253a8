/*
 * Checks the command line of the window program by handing ParseCommandLine the arguments a shell
 * would give. The result is either WindowOptions, with which the program goes on, or a
 * CommandLineExit holding a status and text. Help is expected to exit with status 0 and its text
 * in Output, bad usage with status 2 and its message in Error.
 */
#include "apps/pidemo/window_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pidemo {
namespace {

// Takes the arguments without the program's name and puts it in front, where a real argv has it.
std::variant<WindowOptions, CommandLineExit> Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "pidemo");
  std::vector<const char*> argv;
  // The pointers are collected only after the insertion, which moves the strings and could leave
  // earlier pointers invalid. They last until this function returns, and no null pointer follows
  // the last one, so the count marks the end.
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(WindowOptionsTest, NoArgumentsIsTheDemonstrationSeededFromTheClock) {
  const auto parsed = Parse({});
  ASSERT_TRUE(std::holds_alternative<WindowOptions>(parsed));
  const auto& options = std::get<WindowOptions>(parsed);
  EXPECT_FALSE(options.Time);
  EXPECT_FALSE(options.Seed);
  EXPECT_EQ(options.StartingPace, Pace::Unlimited());
}

TEST(WindowOptionsTest, APaceIsPointsASecondGrowingOrMax) {
  // The paces run from 1 to kMaxPace, which is 1e12 and still accepted; 2e12 is among the refusals
  // in the last test.
  const std::pair<const char*, Pace> cases[] = {
      {"20000", Pace::PointsPerSecond(20'000)},
      {"1", Pace::PointsPerSecond(1)},
      {"3e8", Pace::PointsPerSecond(300'000'000)},
      {"1e12", Pace::PointsPerSecond(kMaxPace)},
      {"max", Pace::Unlimited()},
      {"growing", Pace::Growing()},
  };
  for (const auto& [text, pace] : cases) {
    const auto parsed = Parse({"--pace", text, "--seed", "0"});
    ASSERT_TRUE(std::holds_alternative<WindowOptions>(parsed)) << text;
    EXPECT_EQ(std::get<WindowOptions>(parsed).StartingPace, pace) << text;
  }
}

TEST(WindowOptionsTest, ASeedOrATimeMakesARunThatCanBeRepeated) {
  const auto seeded = Parse({"--seed", "305419896"});
  ASSERT_TRUE(std::holds_alternative<WindowOptions>(seeded));
  EXPECT_EQ(std::get<WindowOptions>(seeded).Seed, 305419896u);
  const auto timed = Parse({"--time", "12:34:56.78"});
  ASSERT_TRUE(std::holds_alternative<WindowOptions>(timed));
  EXPECT_EQ(std::get<WindowOptions>(timed).Time->Second, 56);
}

TEST(WindowOptionsTest, HelpTellsTheKeysTheExitStatusesAndHowToWatch) {
  const auto parsed = Parse({"--help"});
  ASSERT_TRUE(std::holds_alternative<CommandLineExit>(parsed));
  const auto& help = std::get<CommandLineExit>(parsed);
  EXPECT_EQ(help.Status, 0);
  // Fragments are looked for, not the whole text. The one with a line break in it also fixes where
  // the help wraps, so rewrapping that sentence fails the test.
  for (const char* text :
       {"Usage: pidemo [OPTIONS]", "--seed N", "--time HH:MM:SS.cc", "--version",
        "Keys:", "Ctrl+Break", "Examples:", "Exit status:",
        "to watch the bands of favoured values\nform, start it with --pace growing",
        "$ pidemo --pace growing"}) {
    EXPECT_NE(help.Output.find(text), std::string::npos) << text;
  }
}

TEST(WindowOptionsTest, AnythingElseIsBadUsage) {
  // The first entry spells out its type because the loop's list takes its element type from it;
  // bare braces have none to offer. The words for a pace are matched by case, so "MAX" and
  // "Growing" are refused although "max" and "growing" are valid, and the last entry lacks a value
  // altogether.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--points", "1000"},
                                                    {"picture.png"},
                                                    {"--seed", "x"},
                                                    {"--pace", "0"},
                                                    {"--pace", "2e12"},
                                                    {"--pace", "fast"},
                                                    {"--pace", "MAX"},
                                                    {"--pace", "Growing"},
                                                    {"--pace"}}) {
    const auto parsed = Parse(arguments);
    ASSERT_TRUE(std::holds_alternative<CommandLineExit>(parsed)) << arguments[0];
    const auto& exit = std::get<CommandLineExit>(parsed);
    EXPECT_EQ(exit.Status, 2);
    EXPECT_EQ(exit.Error.rfind("pidemo: ", 0), 0u) << exit.Error;
  }
}

}  // namespace
}  // namespace pidemo
