/*
 * Turns lists of command-line arguments into either a BatchOptions or a CommandLineExit, the two
 * alternatives ParseCommandLine returns, and compares the result with what each list should mean.
 * Arguments pass through Parse, which adds the program name; Options goes one step further and
 * unwraps the accepted alternative. Accepted values are compared field by field. Help and refusals
 * share the other alternative: help has status 0 and its text in Output, a refusal has status 2
 * and one line in Error.
 */
#include "apps/pidemo-batch/batch_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pidemo {
namespace {

// The pointers in argv borrow from the strings in arguments, so the program name has to go in
// before they are taken: inserting it later would move the strings and leave the pointers
// dangling. No null pointer ends argv; the count alone marks its length.
std::variant<BatchOptions, CommandLineExit> Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "pidemo-batch");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// A refusal is recorded as a failure of the calling test, with the parser's message, and default
// options come back. The caller then carries on to its own expectations instead of ending in the
// exception std::get throws for the wrong alternative.
BatchOptions Options(std::vector<std::string> arguments) {
  auto parsed = Parse(std::move(arguments));
  if (auto* exit = std::get_if<CommandLineExit>(&parsed)) {
    ADD_FAILURE() << "refused: " << exit->Error;
    return {};
  }
  return std::get<BatchOptions>(parsed);
}

TEST(BatchOptionsTest, DefaultsAreAMillionPointsOnTheReferenceScreenFromTheClock) {
  const BatchOptions options = Options({});
  EXPECT_FALSE(options.Time);
  EXPECT_FALSE(options.Seed);
  EXPECT_EQ(options.Points, 1000000u);
  EXPECT_EQ(options.Screen.Width, 640);
  EXPECT_EQ(options.Screen.Height, 480);
  EXPECT_EQ(options.Format, ReportFormat::kText);
  EXPECT_FALSE(options.PngPath);
  EXPECT_FALSE(options.SeriesPath);
  // One thread unless asked otherwise; 0 is the value that means every core.
  EXPECT_EQ(options.Threads, 1u);
  EXPECT_EQ(options.Source, PointSource::kOriginal);
}

TEST(BatchOptionsTest, EveryOptionTakesItsValue) {
  // Between them these arguments also cover the spellings: a value as the next argument or after
  // an equals sign, and digits grouped with underscores, so 10_000_000 reads as 10000000.
  const BatchOptions options =
      Options({"--time", "12:34:56.78", "--points", "10_000_000", "--screen", "640x350", "--format",
               "json", "--png", "out/picture.png", "--series=series.jsonl", "--threads", "0",
               "--source", "halton"});
  ASSERT_TRUE(options.Time);
  EXPECT_EQ(options.Time->Second, 56);
  EXPECT_EQ(options.Points, 10000000u);
  EXPECT_EQ(options.Screen.Height, 350);
  EXPECT_EQ(options.Format, ReportFormat::kJson);
  EXPECT_EQ(options.PngPath, "out/picture.png");
  EXPECT_EQ(options.SeriesPath, "series.jsonl");
  EXPECT_EQ(options.Threads, 0u);
  // No argument above chose a method, so this is the default. The flag on the next line takes no
  // value and switches it.
  EXPECT_EQ(options.Method, CountingMethod::kOrbitTables);
  EXPECT_EQ(Options({"--sample-every-point"}).Method, CountingMethod::kSampleEveryPoint);
  EXPECT_EQ(options.Source, PointSource::kHalton);

  // Both values are the largest accepted, which shows the limits are inclusive: 4294967295 is 2^32
  // - 1, and 5e17, in exponent form, is a whole number equal to kMaxPoints.
  const BatchOptions seeded = Options({"--seed", "4294967295", "--points", "5e17"});
  EXPECT_EQ(seeded.Seed, 4294967295u);
  EXPECT_FALSE(seeded.Time);
  EXPECT_EQ(seeded.Points, kMaxPoints);
}

// The figure samples three sources' every point: on every core, unless
// --threads says otherwise, in either order.
TEST(BatchOptionsTest, PlotTakesEveryCoreUnlessToldOtherwise) {
  EXPECT_EQ(Options({"--plot", "figure.svg"}).Threads, 0u);
  // An explicit 1 equals the ordinary default, so the parser has to know whether --threads was
  // given, not just compare its value with 1.
  EXPECT_EQ(Options({"--plot", "figure.svg", "--threads", "1"}).Threads, 1u);
  EXPECT_EQ(Options({"--threads", "3", "--plot", "figure.svg"}).Threads, 3u);
}

// The last ending decides, whatever its case: a.b.pdf is a PDF, and series.jsonl.txt is CSV
// because .txt is not the JSON Lines ending. A series has CSV to fall back on.
TEST(BatchOptionsTest, AnOutputsFormatComesWithItsPathFromTheNamesEnding) {
  // The first element alone spells out std::pair. Its deduced type, a const char* with a format,
  // is what the braced elements after it are converted to.
  for (const auto& [path, format] : {std::pair{"convergence.svg", FigureFormat::kSvg},
                                     {"out/Figure.PNG", FigureFormat::kPng},
                                     {"a.b.pdf", FigureFormat::kPdf}}) {
    const BatchOptions options = Options({"--plot", path});
    EXPECT_EQ(options.PlotPath, path);
    EXPECT_EQ(options.FigureAs, format) << path;
  }
  for (const auto& [path, format] : {std::pair{"series.csv", SeriesFormat::kCsv},
                                     {"S.JSONL", SeriesFormat::kJsonLines},
                                     {"series.jsonl.txt", SeriesFormat::kCsv}}) {
    EXPECT_EQ(Options({"--series", path}).SeriesAs, format) << path;
  }
}

TEST(BatchOptionsTest, HelpDescribesEveryOptionWithAnExample) {
  // Help arrives as a CommandLineExit, just as a refusal does, since in both cases there is no run
  // to make.
  auto parsed = Parse({"--help"});
  ASSERT_TRUE(std::holds_alternative<CommandLineExit>(parsed));
  const CommandLineExit& help = std::get<CommandLineExit>(parsed);
  EXPECT_EQ(help.Status, 0);
  EXPECT_EQ(help.Error, "");
  // Fragments are looked up one by one, so the order of the options and the words between them may
  // change without failing the test. The parentheses belong to the examples and tell the form,
  // --seed N, from a value that can be typed, (--seed 305419896).
  const char* const in_help[] = {"--time HH:MM:SS.cc",
                                 "(--time 12:34:56.78)",
                                 "--seed N",
                                 "(--seed 305419896)",
                                 "--points N",
                                 "--points 25000)",
                                 "--screen WxH",
                                 "--screen 640x350)",
                                 "--format text|json",
                                 "--format json)",
                                 "--png FILE",
                                 "(--png picture.png)",
                                 "--series FILE",
                                 "(--series series.csv)",
                                 "--threads N",
                                 "--threads 0)",
                                 "--sample-every-point",
                                 "--animate FILE.gif",
                                 "--source original|fair|halton",
                                 "--source fair)",
                                 "Examples:",
                                 "Exit status:",
                                 "0 to 1024",
                                 "Heights 2 to 657 run"};
  for (const char* text : in_help) {
    EXPECT_NE(help.Output.find(text), std::string::npos) << text;
  }
}

TEST(BatchOptionsTest, BadUsageIsOneLineNamingTheProblem) {
  struct Case {
    std::vector<std::string> arguments;
    // A part of the expected message, not the whole of it: the conflict of --time with --seed is
    // pinned by one word.
    std::string problem;
  };
  // Several cases sit one step past a limit: 0 points, seed 4294967296, 1025 threads, hour 24.
  // Midnight is paired with seed 0 so that a conflict judged by value, not by presence, would be
  // missed and fail here. The two paths same.png and ./same.png differ as strings, so comparing
  // the raw text would not find the clash.
  const Case cases[] = {
      {{"--bogus"}, "The following argument was not expected: --bogus"},
      {{"picture.png"}, "The following argument was not expected: picture.png"},
      {{"--points"}, "--points: 1 required N missing"},
      {{"--points", "0"}, "--points: '0' is out of range: 1 to 500000000000000000"},
      {{"--points", "6e17"}, "--points: '6e17' is out of range"},
      {{"--points", "1.5"}, "--points: '1.5' is not a whole number"},
      {{"--points", "-5"}, "--points: '-5' is not a whole number"},
      {{"--seed", "4294967296"}, "--seed: '4294967296' is out of range: 0 to 4294967295"},
      {{"--time", "24:00:00.00"}, "--time: '24:00:00.00' is not a time of day"},
      {{"--time", "00:00:00.00", "--seed", "0"}, "excludes"},
      {{"--screen", "0x480"}, "--screen: '0x480' is not a screen size"},
      {{"--screen", "65536x65536"}, "--screen: '65536x65536' is not a screen size"},
      {{"--format", "xml"}, "--format: xml not in {text,json}"},
      {{"--png", ""}, "--png: the file name is empty"},
      {{"--series", ""}, "--series: the file name is empty"},
      {{"--threads", "1025"}, "--threads: '1025' is out of range: 0 to 1024"},
      {{"--png", "same.png", "--series", "./same.png"}, "--png and --series name the same file"},
      // Whatever an argument holds, the message stays on one line.
      {{"--points", "1\n2"}, "--points: '1\\n2' is not a whole number"},
      {{"new\nline.png"}, "not expected: new\\nline.png"},
  };
  for (const Case& c : cases) {
    auto parsed = Parse(c.arguments);
    // Fatal, because std::get below would throw on accepted options.
    ASSERT_TRUE(std::holds_alternative<CommandLineExit>(parsed)) << c.problem;
    const CommandLineExit& exit = std::get<CommandLineExit>(parsed);
    EXPECT_EQ(exit.Status, 2);
    EXPECT_EQ(exit.Output, "");
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(exit.Error.rfind("pidemo-batch: ", 0), 0u) << exit.Error;
    EXPECT_NE(exit.Error.find(c.problem), std::string::npos) << exit.Error;
    // The first newline has to be the last character, which allows exactly one line. An empty text
    // would pass too, with npos on both sides, but the prefix check has already ruled that out.
    EXPECT_EQ(exit.Error.find('\n'), exit.Error.size() - 1) << exit.Error;
  }
}

}  // namespace
}  // namespace pidemo
