/*
 * Checks the shared command line handling by parsing argument lists with a small CLI11 program.
 * Probe binds the options to its own fields, and its Parse returns nothing when the run may go on,
 * or a CommandLineExit with the status and the texts to print. A test then reads either the fields
 * or that exit. Values stay in the fields once parsed, so each parse here gets a fresh Probe.
 */
#include "apps/common/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pidemo {
namespace {

// A program with the shared options and one flag of its own.
struct Probe {
  std::optional<TimeOfDay> time;
  std::optional<std::uint32_t> seed;
  bool flag = false;
  PointSource source = PointSource::kOriginal;
  CLI::App app{"A probe.", "probe"};

  Probe() {
    AddSeedOptions(app, time, seed);
    AddSourceOption(app, source);
    // CLI11 keeps a reference to the field and writes to it while parsing, so the field has to
    // live as long as the app.
    app.add_flag("--flag", flag, "A flag");
  }

  std::optional<CommandLineExit> Parse(std::vector<std::string> arguments) {
    // The name takes the place of argv[0]. It goes in before the pointers are collected, because
    // an insertion may move the strings and leave earlier c_str() pointers dangling.
    arguments.insert(arguments.begin(), "probe");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    return ParseArguments(app, static_cast<int>(argv.size()), argv.data());
  }
};

TEST(CommandLineTest, VersionIsTheNameAndTheProjectVersionOnOneLine) {
  // Both sides of the output comparison below use ProgramVersion(), so an empty version would go
  // unnoticed without this check.
  EXPECT_FALSE(ProgramVersion().empty());
  Probe probe;
  const std::optional<CommandLineExit> exit = probe.Parse({"--version"});
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->Status, 0);
  EXPECT_EQ(exit->Output, "probe " + std::string(ProgramVersion()) + "\n");
  EXPECT_EQ(exit->Error, "");
}

TEST(CommandLineTest, HelpListsTheSharedOptionsAndVersion) {
  Probe probe;
  const std::optional<CommandLineExit> exit = probe.Parse({"--help"});
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->Status, 0);
  EXPECT_EQ(exit->Error, "");
  for (const char* text : {"Usage: probe", "--time HH:MM:SS.cc", "--seed N", "--version"}) {
    EXPECT_NE(exit->Output.find(text), std::string::npos) << text;
  }
}

TEST(CommandLineTest, ARunTakesItsValues) {
  Probe probe;
  // The largest 32-bit seed, 2^32 - 1, with its digits grouped by underscores.
  EXPECT_FALSE(probe.Parse({"--seed", "4_294_967_295", "--flag"}));
  EXPECT_EQ(probe.seed, 4294967295u);
  EXPECT_FALSE(probe.time);
  EXPECT_TRUE(probe.flag);
  EXPECT_EQ(probe.source, PointSource::kOriginal);
  for (const NamedPointSource& named : kPointSources) {
    Probe sourced;
    EXPECT_FALSE(sourced.Parse({"--source", std::string(named.Name)}));
    EXPECT_EQ(sourced.source, named.Source) << named.Name;
  }

  Probe timed;
  EXPECT_FALSE(timed.Parse({"--time=23:59:59.99"}));
  ASSERT_TRUE(timed.time);
  EXPECT_EQ(timed.time->Hour, 23);
  EXPECT_EQ(timed.time->Hundredths, 99);
  EXPECT_FALSE(timed.seed);
}

TEST(CommandLineTest, BadUsageIsOneLineNamingTheProgramAndTheProblem) {
  struct Case {
    std::vector<std::string> arguments;
    std::string problem;
  };
  // Each problem is looked up as a part of the message, so a fragment such as "excludes" is
  // enough. "Fair" is refused where "fair" is a source: names are matched with their case.
  const Case cases[] = {
      {{"--bogus"}, "The following argument was not expected: --bogus"},
      {{"--seed"}, "--seed: 1 required N missing"},
      {{"--seed", "-1"}, "--seed: '-1' is not a whole number"},
      {{"--time", "7:00:00.00"}, "--time: '7:00:00.00' is not a time of day"},
      {{"--time", "00:00:00.00", "--seed", "0"}, "excludes"},
      {{"--source", "fiar"},
       "--source: 'fiar' is not a source of points: original, fair or halton"},
      {{"--source", "Fair"}, "--source: 'Fair' is not a source of points"},
      {{"--source", ""}, "--source: '' is not a source of points"},
  };
  for (const Case& c : cases) {
    Probe probe;
    const std::optional<CommandLineExit> exit = probe.Parse(c.arguments);
    ASSERT_TRUE(exit) << c.problem;
    EXPECT_EQ(exit->Status, kUsageStatus);
    EXPECT_EQ(exit->Output, "");
    EXPECT_EQ(exit->Error.rfind("probe: ", 0), 0u) << exit->Error;
    EXPECT_NE(exit->Error.find(c.problem), std::string::npos) << exit->Error;
    EXPECT_TRUE(exit->Error.ends_with(" (see probe --help)\n")) << exit->Error;
    // The first newline is also the last character, so the message is one line. An empty text
    // would pass this too, since npos equals 0 - 1, but the checks above rule that out.
    EXPECT_EQ(exit->Error.find('\n'), exit->Error.size() - 1) << exit->Error;
  }
  EXPECT_EQ(UsageError(Probe().app, "two things clash").Error,
            "probe: two things clash (see probe --help)\n");
}

}  // namespace
}  // namespace pidemo
