// pidemo-batch run as a user runs it: a process in a scratch folder of its
// own, judged by its exit status, its standard output and error, and the
// files it leaves.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "graphics/display_device.h"
#include "graphics/graphics_surface.h"
#include "runtime/random_source.h"
#include "tests/apps/batch_process.h"
#include "tests/platform/files/png_reading.h"
#include "tests/platform/files/scratch_folder.h"

namespace pidemo {
namespace {

using namespace std::chrono_literals;
using testing::BatchProcess;
using testing::Field;
using testing::HasTemporaryFiles;
using testing::IsLongRunNotice;
using testing::ProcessEnd;
using testing::ReadIndexedPng;
using testing::ReadWholeFile;
using testing::RunBatch;
using testing::ScratchFolder;
using testing::WithoutLongRunNotice;
using testing::WriteWholeFile;
using Names = std::set<std::string>;

// The panel's values as the text report gives them, each under its label:
// inside, total, Pi, approximation, error.
std::vector<std::string> PanelValues(const std::string& report) {
  // The report opens with ten lines, a label and then its value five times over, so the
  // odd-numbered lines counted from 0 are the values. They are returned in the order inside,
  // total, Pi, approximation, error, blanks kept and line ends dropped.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (int i = 0; i < 10; ++i) {
    const std::size_t end = report.find('\n', start);
    // A report that breaks off early gives fewer values, not empty ones, so the tests check for a
    // size of 5 before they index the result.
    if (end == std::string::npos) break;
    if (i % 2 == 1) lines.push_back(report.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The panel sets its counts right-aligned in 20 columns, so an expected value is padded by 20 less
// its digits: 17 blanks before "364", 16 before "2500", 15 before "25000".
std::string Blanks(std::size_t count) { return std::string(count, ' '); }

// The panel is refreshed every 2500 points. A run of a multiple of 2500 therefore shows its final
// counts there, while one that stops in between reports its true total below a panel that lags
// behind it.
TEST(PidemoBatchTest, SeedZeroGivesTheKnownCountsAndPanel) {
  ScratchFolder folder;
  struct Case {
    std::vector<std::string> seeding;
    const char* points;
    // An inside count of -1 marks a case whose final count is not checked. The panel texts are
    // still compared for it.
    std::int64_t total, inside;
    std::string inside_text, total_text;  // as of the last refresh
  };
  // Midnight on the clock amounts to seed 0, so cases seeded either way belong to one and the same
  // sequence of points and the report must give "seed: 0" for each of them.
  const std::vector<std::string> midnight = {"--time", "00:00:00.00"};
  const Case cases[] = {
      {midnight, "2500", 2500, 364, Blanks(17) + "364", Blanks(16) + "2500"},
      {midnight, "5000", 5000, 730, Blanks(17) + "730", Blanks(16) + "5000"},
      {{"--seed", "0"}, "25_000", 25000, 3621, Blanks(16) + "3621", Blanks(15) + "25000"},
      // Stopped short of the second refresh: the panel still shows the first.
      {midnight, "4999", 4999, -1, Blanks(17) + "364", Blanks(16) + "2500"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.seeding;
    arguments.insert(arguments.end(), {"--points", c.points});
    const ProcessEnd end = RunBatch(folder, arguments);
    EXPECT_EQ(end.ExitStatus, 0) << c.points;
    EXPECT_EQ(end.Error, "");
    EXPECT_EQ(Field(end.Output, "seed"), "0");
    EXPECT_EQ(Field(end.Output, "total_count"), std::to_string(c.total));
    if (c.inside >= 0) {
      EXPECT_EQ(Field(end.Output, "inside_count"), std::to_string(c.inside));
    }
    const std::vector<std::string> panel = PanelValues(end.Output);
    // The size is asserted, not just expected, because the lines below index the panel and must
    // not run when values are missing.
    ASSERT_EQ(panel.size(), 5u) << end.Output;
    EXPECT_EQ(panel[0], c.inside_text) << c.points;
    EXPECT_EQ(panel[1], c.total_text) << c.points;
    EXPECT_EQ(panel[2], "3.141592653589793240");
  }
  // Without an option that names a file, the runs leave the folder as empty as they found it.
  EXPECT_EQ(folder.Names(), Names{});
}

TEST(PidemoBatchTest, TextReportOfTheFirstRefresh) {
  ScratchFolder folder;
  const ProcessEnd end = RunBatch(folder, {"--time", "00:00:00.00", "--points", "2500"});
  EXPECT_EQ(end.ExitStatus, 0);
  EXPECT_EQ(end.Output, std::string(" Ilosc p. w kole :\n") + Blanks(17) + "364\n" +
                            " Ilosc p. w kwadr.:\n" + Blanks(16) + "2500\n" +
                            " Wartosc Pi :\n3.141592653589793240\n"
                            " Przyblizenie Pi :\n2.329600000000937140\n"
                            " Blad : \n 8.11992653589E-0001\n"
                            "\nseed: 0\ntime: 00:00:00.00\nscreen: 640x480\npoints: 2500\n"
                            "source: original\ntotal_count: 2500\ninside_count: 364\n"
                            "long_run_original_period: 2.331433281302452 = 156459839/67108864\n"
                            "long_run_original_expectation: 2.331433098763227 = "
                            "625839307/268435456\n"
                            "long_run_fair_period: 3.141504419036736 = 76885531/24474112\n"
                            "long_run_fair_expectation: 3.141457765749959 = "
                            "7178028688/2284935601\n"
                            "exit_status: 0\n");
}

TEST(PidemoBatchTest, JsonReportHasItsDocumentedFields) {
  ScratchFolder folder;
  const ProcessEnd end = RunBatch(folder, {"--seed", "0", "--points", "2500", "--format", "json"});
  EXPECT_EQ(end.ExitStatus, 0);
  EXPECT_EQ(end.Output, R"({
  "seed": 0,
  "time": null,
  "screen": {
    "width": 640,
    "height": 480
  },
  "points": 2500,
  "source": "original",
  "total_count": 2500,
  "inside_count": 364,
  "long_run": {
    "original_period": {
      "numerator": 156459839,
      "denominator": 67108864,
      "decimal": "2.331433281302452"
    },
    "original_expectation": {
      "numerator": 625839307,
      "denominator": 268435456,
      "decimal": "2.331433098763227"
    },
    "fair_period": {
      "numerator": 76885531,
      "denominator": 24474112,
      "decimal": "3.141504419036736"
    },
    "fair_expectation": {
      "numerator": 7178028688,
      "denominator": 2284935601,
      "decimal": "3.141457765749959"
    }
  },
  "panel": {
    "labels": [
      " Ilosc p. w kole :",
      " Ilosc p. w kwadr.:",
      " Wartosc Pi :",
      " Przyblizenie Pi :",
      " Blad : "
    ],
    "inside": "                 364",
    "total": "                2500",
    "pi": "3.141592653589793240",
    "approximation": "2.329600000000937140",
    "error": " 8.11992653589E-0001"
  },
  "exit_status": 0,
  "runtime_error": null
}
)");
}

// Each source through the whole program: the report and the series say
// which ran, and each estimate is near where its source settles, past the
// square's turning white (where the original and fair runs would jump ahead
// on their orbits, which the Halton points do not have).
TEST(PidemoBatchTest, EachSourceIsReportedAndSettlesWhereItShould) {
  ScratchFolder folder;
  struct Case {
    const char* source;
    // The value the estimate tends to, the same as the long-run expectation in the report: the
    // original source has one of its own, the other two share the fair one.
    double settles_at;
    // The distance allowed after 3e7 points. For independent points the estimate's standard
    // deviation there is about 0.0012, so 0.01 leaves ample room, while 0.0002 would be too tight
    // for anything but the evenly spread Halton points.
    double within;
  };
  const Case cases[] = {
      {"original", 2.331433098763227, 0.01},
      {"fair", 3.141457765749959, 0.01},
      // Quasi-random: far closer than random points get.
      {"halton", 3.141457765749959, 0.0002},
  };
  for (const Case& c : cases) {
    const ProcessEnd end =
        RunBatch(folder, {"--seed", "7", "--points", "3e7", "--source", c.source});
    ASSERT_EQ(end.ExitStatus, 0) << end.Error;
    EXPECT_EQ(Field(end.Output, "source"), c.source);
    // The circle's radius is a quarter of the square's side, so it covers Pi / 16 of the square
    // and the share of points inside is multiplied by 16. The divisor has to stay equal to the
    // --points given above.
    const double estimate = 16.0 * std::stod(Field(end.Output, "inside_count")) / 3e7;
    EXPECT_NEAR(estimate, c.settles_at, c.within) << c.source;
    // A second, short run for the series: 5000 points make two rows, just enough to have one row
    // end and another begin.
    const ProcessEnd with_series = RunBatch(folder, {"--seed", "7", "--points", "5000", "--source",
                                                     c.source, "--series", "series.csv"});
    ASSERT_EQ(with_series.ExitStatus, 0) << with_series.Error;
    const std::string series = ReadWholeFile(folder.File("series.csv"));
    // The text searched for spans the end of the first row and the start of the second. It is
    // found only if the source is the last field of the 2500 row, so a name elsewhere in the file
    // would not do.
    EXPECT_NE(series.find(std::string(",") + c.source + "\r\n5000,"), std::string::npos) << series;
  }
  // The Halton points do not depend on the seed; the fair draw's do.
  const auto inside = [&](const char* source, const char* seed) {
    return Field(RunBatch(folder, {"--seed", seed, "--points", "1e5", "--source", source}).Output,
                 "inside_count");
  };
  EXPECT_EQ(inside("halton", "1"), inside("halton", "2"));
  EXPECT_NE(inside("fair", "1"), inside("fair", "2"));
}

TEST(PidemoBatchTest, ClockSeedIsReportedAndRepeatsTheRun) {
  ScratchFolder folder;
  // With neither --seed nor --time the program takes its seed from the clock. The test cannot know
  // that seed beforehand, so it reads the reported time and works the seed out again from it.
  const ProcessEnd clocked = RunBatch(folder, {"--points", "25000"});
  ASSERT_EQ(clocked.ExitStatus, 0);
  const std::string time = Field(clocked.Output, "time");
  // The time reads hh:mm:ss.cc, 11 characters, with its four numbers at 0, 3, 6 and 9. The length
  // is asserted first because the substr calls below rely on it.
  ASSERT_EQ(time.size(), 11u) << clocked.Output;
  const auto number = [&](std::size_t at) {
    return static_cast<std::uint8_t>(std::stoi(time.substr(at, 2)));
  };
  RandomSource expected;
  // The same class that the program's points come from turns the four numbers into a seed, so the
  // reported time and the reported seed are checked against each other.
  expected.SeedFromClock({number(0), number(3), number(6), number(9)});
  const std::string seed = Field(clocked.Output, "seed");
  EXPECT_EQ(seed, std::to_string(expected.RandomSeed));

  // Repeating by seed is compared on the count and the panel, since such a run was given no time
  // of day. Repeating by time, further down, must reproduce the whole report, the time line
  // included.
  const ProcessEnd repeated = RunBatch(folder, {"--seed", seed, "--points", "25000"});
  EXPECT_EQ(Field(repeated.Output, "inside_count"), Field(clocked.Output, "inside_count"));
  EXPECT_EQ(PanelValues(repeated.Output), PanelValues(clocked.Output));
  const ProcessEnd from_time = RunBatch(folder, {"--time", time, "--points", "25000"});
  EXPECT_EQ(from_time.Output, clocked.Output);
}

// The frame as start-up draws it, without the labels: square and circle.
std::vector<std::uint8_t> FrameOutline(ScreenSize screen) {
  // The display is declared before the surface that is built on it, so it is also destroyed after
  // it.
  HeadlessDisplay display(screen);
  GraphicsSurface surface(display);
  std::int16_t driver = GraphicsSurface::kDetect;
  std::int16_t mode = 0;
  surface.InitGraph(driver, mode, "");
  const auto max_y = static_cast<std::int16_t>(screen.Height - 1);
  // The frame's measures all derive from the screen's height by whole-number division. For 640x480
  // max_y is 479, so the square runs from 0 to 478, and the circle has its centre at 239, 239 and
  // a radius of 119.
  surface.Rectangle(0, 0, static_cast<std::int16_t>(max_y - 1),
                    static_cast<std::int16_t>(max_y - 1));
  surface.Circle(static_cast<std::int16_t>(max_y / 2), static_cast<std::int16_t>(max_y / 2),
                 static_cast<std::uint16_t>(max_y / 4));
  // The pixels are copied out, because the surface and its display end with this function.
  return {surface.Pixels().begin(), surface.Pixels().end()};
}

// A pixel's colour index is the number of points that fell on it, up to 15. The test draws the
// same points with its own RandomSource, counts them pixel by pixel and compares the counts with
// the picture.
TEST(PidemoBatchTest, PictureIndicesAreTheHitCounts) {
  ScratchFolder folder;
  // This must stay equal to the 2e6 passed to the program below, or the counts made here belong to
  // a different run.
  constexpr std::uint64_t kPoints = 2'000'000;
  const ProcessEnd end =
      RunBatch(folder, {"--seed", "0", "--points", "2e6", "--png", "picture.png"});
  ASSERT_EQ(end.ExitStatus, 0) << end.Error;
  EXPECT_EQ(folder.Names(), Names{"picture.png"});
  const auto png = ReadIndexedPng(folder.File("picture.png"));
  ASSERT_EQ(png.Width, 640);
  ASSERT_EQ(png.Height, 480);
  EXPECT_EQ(png.BitDepth, 4);
  // The order matters as much as the colours: index 15 is white, so a pixel that has reached the
  // highest count looks the same as the frame.
  EXPECT_EQ(png.Palette,
            (std::vector<std::uint32_t>{0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                        0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                        0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF}));

  // The same points, drawn here: fine positions 0..47800 on each axis,
  // a hundred to a pixel, from pixel 1.
  constexpr int kSide = 478;
  std::vector<int> hits(640 * 480);
  // Left at its initial seed, which has to be the 0 given to the program for the two sequences to
  // match.
  RandomSource random;
  for (std::uint64_t i = 0; i < kPoints; ++i) {
    // Each point takes two draws, x before y. Swapping them, or drawing once more in between,
    // would shift every later point. A draw of 250 lands on pixel 250 / 100 + 1 = 3, and the
    // highest draw, 47800, on pixel 479.
    const int x = random.RandomBelow(47801) / 100 + 1;
    const int y = random.RandomBelow(47801) / 100 + 1;
    ++hits[static_cast<std::size_t>(y * 640 + x)];
  }
  const std::vector<std::uint8_t> outline = FrameOutline({640, 480});
  int saturated = 0;
  for (int y = 0; y <= kSide; ++y) {
    for (int x = 0; x <= kSide; ++x) {
      const auto i = static_cast<std::size_t>(y * 640 + x);
      // The frame keeps its white whatever falls on it. Elsewhere the count stops at 15: 9 hits
      // give index 9, and 20 hits give 15.
      const int expected = outline[i] == 15 ? 15 : std::min(hits[i], 15);
      // Counts the pixels that are white through hits alone, leaving out the frame, to show
      // afterwards that the limit of 15 was really reached in this run.
      saturated += expected == 15 && outline[i] != 15;
      ASSERT_EQ(png.Indices[i], expected) << "pixel " << x << "," << y;
    }
  }
  EXPECT_GT(saturated, 1000);  // the top-left block is white by now
}

TEST(PidemoBatchTest, SeriesHasARowPerRefreshInEitherFormat) {
  ScratchFolder folder;
  // The two texts are the same in the panel and in both file formats. They are quoted, and the
  // error keeps its leading blank inside the quotes.
  const std::string first_texts = R"("2.329600000000937140"," 8.11992653589E-0001",)";
  for (const char* name : {"series.csv", "series.jsonl"}) {
    const ProcessEnd end = RunBatch(folder, {"--seed", "0", "--points", "7500", "--series", name});
    ASSERT_EQ(end.ExitStatus, 0) << end.Error;
    const std::string series = ReadWholeFile(folder.File(name));
    if (std::string(name) == "series.csv") {
      // A search backwards from position 0 can match nowhere but at the start, so this asks
      // whether the file begins with the header and the first row.
      EXPECT_EQ(
          series.rfind(
              "total_count,inside_count,approximation_text,error_text,approximation,source\r\n"
              "2500,364," +
                  first_texts + "2.329600000000937",
              0),
          0u)
          << series;
      EXPECT_NE(series.find("\r\n5000,730,\""), std::string::npos) << series;
      EXPECT_NE(series.find("\r\n7500,"), std::string::npos) << series;
      // 7500 points make three refreshes. The CSV has a header line besides its three rows, so
      // four line ends; the JSON lines have no header, so three.
      EXPECT_EQ(std::count(series.begin(), series.end(), '\n'), 4);
    } else {
      EXPECT_EQ(series.rfind(R"({"total_count":2500,"inside_count":364,"approximation_text":)"
                             R"("2.329600000000937140","error_text":" 8.11992653589E-0001",)"
                             R"("approximation":2.329600000000937,"source":"original"})"
                             "\n",
                             0),
                0u)
          << series;
      EXPECT_NE(series.find("\n{\"total_count\":7500,"), std::string::npos) << series;
      EXPECT_EQ(std::count(series.begin(), series.end(), '\n'), 3);
    }
  }
  // Both runs wrote into the same folder, so this also shows that neither left anything besides
  // its series.
  EXPECT_EQ(folder.Names(), (Names{"series.csv", "series.jsonl"}));
}

bool IsWhite(const testing::IndexedPngContents& png, int x, int y) {
  return png.Indices[static_cast<std::size_t>(y * png.Width + x)] == 15;
}

// Runs long enough for the square to turn white (some 17.5 million points
// on 640x480, fewer on 640x350, some 4 million with the Halton points),
// after which the threads take over, for every source.
TEST(PidemoBatchTest, AnyNumberOfThreadsGivesTheSameOutputsByteForByte) {
  const std::vector<std::string> runs[] = {
      {"--seed", "0", "--points", "3e7"},
      {"--time", "12:34:56.78", "--screen", "640x350", "--points", "2e7", "--format", "json"},
      {"--seed", "7", "--source", "fair", "--points", "3e7"},
      {"--seed", "1", "--source", "fair", "--screen", "640x350", "--points", "2.5e7"},
      {"--source", "halton", "--seed", "0", "--points", "2e7", "--format", "json"},
  };
  for (const std::vector<std::string>& run : runs) {
    SCOPED_TRACE(::testing::PrintToString(run));
    std::string one_thread[3];
    for (const char* threads : {"1", "2", "7", "64"}) {
      ScratchFolder folder;
      std::vector<std::string> arguments = run;
      arguments.insert(arguments.end(),
                       {"--threads", threads, "--png", "picture.png", "--series", "series.csv"});
      const ProcessEnd end = RunBatch(folder, arguments);
      ASSERT_EQ(end.ExitStatus, 0) << end.Error;
      const std::string outputs[3] = {end.Output, ReadWholeFile(folder.File("series.csv")),
                                      ReadWholeFile(folder.File("picture.png"))};
      if (std::string(threads) == "1") {
        std::copy(std::begin(outputs), std::end(outputs), std::begin(one_thread));
        continue;
      }
      EXPECT_EQ(outputs[0], one_thread[0]) << threads << " threads";
      EXPECT_TRUE(outputs[1] == one_thread[1]) << "the series differs on " << threads << " threads";
      EXPECT_TRUE(outputs[2] == one_thread[2])
          << "the picture differs on " << threads << " threads";
    }
  }
}

// A run given several threads that sampled a real share of its points on
// one says so after the sampling, in one line on standard error: a square
// that never turned white, stretches too short to share between the frames
// of an animation. Given one thread, when the threads took nearly every
// point, or when those they did not take go by in a fraction of a second
// (the lesson's figure among them), it says nothing.
TEST(PidemoBatchTest, SaysWhenAShareOfThePointsRanOnFewerThreadsThanAsked) {
  const std::string white = "the threads take over only once the square has turned white";
  const struct {
    std::vector<std::string> arguments;
    std::string said;
  } cases[] = {
      // A square of one pixel has no inside to turn white.
      {{"--seed", "0", "--screen", "10x3", "--points", "1e8", "--threads", "3",
        "--sample-every-point"},
       "all 100000000 points ran on one thread, not 3: " + white +
           ", which it did not in this run"},
      {{"--seed", "0", "--screen", "100x50", "--points", "1e8", "--threads", "2", "--animate",
        "forming.gif", "--frames", "10000"},
       "99925000 of the 100000000 points ran on one thread, not 2: the threads take over only "
       "stretches of at least 262144 points between the run's stops (the frames of --animate, "
       "the orbit's checks, its end)"},
      // The points before the square turns white take a few hundredths of
      // a second, more than half of these runs' points though they are.
      {{"--seed", "0", "--points", "3e7", "--threads", "7"}, ""},
      {{"--seed", "0", "--source", "halton", "--points", "1e6", "--threads", "2"}, ""},
      {{"--seed", "0", "--points", "1e8", "--plot", "figure.svg"}, ""},
      {{"--seed", "0", "--screen", "10x3", "--points", "1e8", "--threads", "1",
        "--sample-every-point"},
       ""},
      {{"--seed", "0", "--screen", "100x50", "--points", "1e8", "--threads", "4",
        "--sample-every-point"},
       ""},
  };
  for (const auto& c : cases) {
    ScratchFolder folder;
    const ProcessEnd end = RunBatch(folder, c.arguments);
    ASSERT_EQ(end.ExitStatus, 0) << ::testing::PrintToString(c.arguments) << ": " << end.Error;
    EXPECT_EQ(end.Error, c.said.empty() ? "" : "pidemo-batch: " + c.said + "\n")
        << ::testing::PrintToString(c.arguments);
  }
}

TEST(PidemoBatchTest, EgaScreenSettlesNearItsOwnValue) {
  ScratchFolder folder;
  // A fixed seed: from the clock's, ten million points land anywhere within
  // about 0.01 of the value.
  const ProcessEnd end = RunBatch(folder, {"--screen", "640x350", "--seed", "0", "--points", "1e7",
                                           "--format", "json", "--png", "picture.png"});
  ASSERT_EQ(end.ExitStatus, 0) << end.Error;
  const nlohmann::json report = nlohmann::json::parse(end.Output);
  EXPECT_EQ(report.at("screen"), (nlohmann::json{{"width", 640}, {"height", 350}}));
  EXPECT_EQ(report.at("total_count"), 10000000);
  // 10,000,000 is a multiple of 2500, so the last refresh came with the last point and the panel's
  // approximation covers the whole run.
  EXPECT_NEAR(std::stod(report.at("panel").at("approximation").get<std::string>()), 3.5433, 0.005);
  EXPECT_EQ(report.at("long_run").at("original_expectation").at("decimal"), "3.543298020958900");
  EXPECT_EQ(report.at("long_run").at("fair_expectation").at("decimal"), "3.141406258243345");

  const auto png = ReadIndexedPng(folder.File("picture.png"));
  ASSERT_EQ(png.Width, 640);
  ASSERT_EQ(png.Height, 350);
  // With 350 rows max_y is 349, so the square's sides lie at 0 and 348. One pass checks the top,
  // left, bottom and right sides together.
  for (int i = 0; i <= 348; ++i) {
    EXPECT_TRUE(IsWhite(png, i, 0) && IsWhite(png, 0, i) && IsWhite(png, i, 348) &&
                IsWhite(png, 348, i))
        << i;
  }
  // The circle's centre is at 349 / 2 = 174 and its radius is 349 / 4 = 87. Its topmost and
  // rightmost points, (174, 87) and (261, 174), stand for the rest of it.
  EXPECT_TRUE(IsWhite(png, 174, 174 - 87) && IsWhite(png, 174 + 87, 174));
}

// On a screen this tall the program stops with runtime error 201 after the frame is drawn and
// before the first point. It still writes its report and both files, and its exit status is the
// error's number.
TEST(PidemoBatchTest, TallScreenEndsWithRangeCheckAfterTheFrameAndKeepsItsOutputs) {
  ScratchFolder folder;
  const ProcessEnd end = RunBatch(folder, {"--screen", "1024x768", "--seed", "0", "--points", "10",
                                           "--png", "picture.png", "--series", "series.csv"});
  EXPECT_EQ(end.ExitStatus, 201);
  EXPECT_EQ(end.Error, "Runtime error 201 at 0002:0040.\n");
  EXPECT_EQ(Field(end.Output, "total_count"), "0");
  EXPECT_EQ(Field(end.Output, "exit_status"), "201");
  EXPECT_EQ(Field(end.Output, "runtime_error"), "Runtime error 201 at 0002:0040.");
  const std::vector<std::string> panel = PanelValues(end.Output);
  ASSERT_EQ(panel.size(), 5u);
  // Pi is on the panel from the start, while the other four values first appear with a refresh,
  // which this run never reaches. They must be empty, not zero.
  EXPECT_EQ(panel, (std::vector<std::string>{"", "", "3.141592653589793240", "", ""}));

  EXPECT_EQ(folder.Names(), (Names{"picture.png", "series.csv"}));
  // The header is written even though no row follows it.
  EXPECT_EQ(ReadWholeFile(folder.File("series.csv")),
            "total_count,inside_count,approximation_text,error_text,approximation,source\r\n");
  // Left of the panel's column the picture is the frame and nothing else.
  const auto png = ReadIndexedPng(folder.File("picture.png"));
  ASSERT_EQ(png.Width, 1024);
  ASSERT_EQ(png.Height, 768);
  // max_y is 767 here, so the frame ends at 766. The loops stop short of column 766, and the
  // frame's corner in that column is checked on its own after them.
  const std::vector<std::uint8_t> outline = FrameOutline({1024, 768});
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 766; ++x) {
      const auto i = static_cast<std::size_t>(y * 1024 + x);
      ASSERT_EQ(png.Indices[i], outline[i]) << "pixel " << x << "," << y;
    }
  }
  EXPECT_TRUE(IsWhite(png, 766, 766));
}

// With a hundred fine positions to a pixel, as on 640x480, a height of 657 gives 655 * 100 = 65500
// as the highest position, which fits in 16 bits. A height of 658 gives 65600, past the largest
// 16-bit value of 65535.
TEST(PidemoBatchTest, LargestScreenThatRunsIs657High) {
  ScratchFolder folder;
  EXPECT_EQ(RunBatch(folder, {"--screen", "800x657", "--points", "100"}).ExitStatus, 0);
  EXPECT_EQ(RunBatch(folder, {"--screen", "800x658", "--points", "100"}).ExitStatus, 201);
}

TEST(PidemoBatchTest, BadInputIsOneLineExitTwoAndNothingWritten) {
  struct Case {
    std::vector<std::string> arguments;
    // A part of the message, not all of it; the prefix and the single line are checked for every
    // case in the loop.
    std::string problem;
    // Set for the cases about the locked folder. Root may write to a folder whatever its
    // permission bits say, so under root these cases would not fail as they should without a
    // change of user.
    bool as_ordinary_user = false;
  };
  // The cases tell apart text that is not a number, a number out of range, and a size that can be
  // read but is too large: 32768 * 32768 = 1073741824 pixels, against the 268435456 allowed.
  // Others concern the file names: a missing or locked folder, a wrong ending, or two options
  // naming one file.
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"picture.png"}, "not expected: picture.png"},
      {{"--points", "abc"}, "--points: 'abc' is not a whole number"},
      {{"--points", "0"}, "--points: '0' is out of range"},
      {{"--points", "1.5"}, "--points: '1.5' is not a whole number"},
      {{"--points", "-3"}, "--points: '-3' is not a whole number"},
      {{"--seed", "4294967296"}, "--seed: '4294967296' is out of range"},
      {{"--time", "24:00:00.00"}, "--time: '24:00:00.00' is not a time of day"},
      {{"--time", "12:34"}, "--time: '12:34' is not a time of day"},
      {{"--screen", "0x480"}, "--screen: '0x480' is not a screen size"},
      {{"--screen", "100000x100000"}, "--screen: '100000x100000' is not a screen size"},
      {{"--screen", "32768x32768"}, "more than the 268435456 a screen may have"},
      {{"--format", "xml"}, "--format: xml"},
      {{"--png", "picture.png", "--source", "fiar"}, "--source: 'fiar' is not a source of points"},
      {{"--png", "missing/picture.png"}, "folder 'missing' does not exist"},
      {{"--series", "missing/series.csv"}, "folder 'missing' does not exist"},
      {{"--png", "locked/picture.png"}, "folder 'locked' is not writable", true},
      {{"--series", "locked/series.csv"}, "folder 'locked' is not writable", true},
      {{"--png", "folder"}, "cannot write 'folder': it is a folder"},
      // The first file could be made; the second cannot, and takes the first with it.
      {{"--png", "picture.png", "--series", "missing/series.csv"}, "folder 'missing'"},
      {{"--png", "previous.png", "--points", "0"}, "--points: '0' is out of range"},
      {{"--animate", "forming.gif", "--frames", "0"}, "--frames: '0' is out of range"},
      {{"--animate", "forming.png"}, "--animate: the file name must end in .gif"},
      {{"--frames", "60"}, "--frames needs --animate"},
      {{"--png", "same.gif", "--animate", "same.gif"}, "--png and --animate name the same file"},
      {{"--animate", "missing/forming.gif"}, "folder 'missing' does not exist"},
      {{"--plot", "figure.jpg"}, "--plot: the file name must end in .svg, .png or .pdf"},
      {{"--plot", "figure"}, "--plot: the file name must end in .svg, .png or .pdf"},
      {{"--plot", "missing/figure.svg"}, "folder 'missing' does not exist"},
      {{"--png", "same.png", "--plot", "same.png"}, "--png and --plot name the same file"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    // The ordinary user must be able to enter the scratch folder, or those cases would fail on it
    // before they come to the locked folder inside.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0755));
    std::filesystem::create_directory(folder.File("folder"));
    std::filesystem::create_directory(folder.File("locked"));
    std::filesystem::permissions(folder.File("locked"), std::filesystem::perms(0555));
    // An older picture under a name that one case asks for; a refused run must not touch it.
    WriteWholeFile(folder.File("previous.png"), "previous");
    // Taken after the set-up, so that the comparison below shows what the program itself added or
    // removed.
    const Names before = folder.Names();

    const ProcessEnd end = RunBatch(folder, c.arguments, {.AsOrdinaryUser = c.as_ordinary_user});
    EXPECT_EQ(end.ExitStatus, 2) << c.problem;
    EXPECT_EQ(end.Output, "") << c.problem;
    EXPECT_EQ(end.Error.rfind("pidemo-batch: ", 0), 0u) << end.Error;
    EXPECT_NE(end.Error.find(c.problem), std::string::npos) << end.Error;
    // The first line end is also the last character, so the message is exactly one line. That
    // there is a message at all is settled by the prefix check above.
    EXPECT_EQ(end.Error.find('\n'), end.Error.size() - 1) << end.Error;
    EXPECT_EQ(folder.Names(), before) << c.problem;
    // The two folders inside are looked into separately, to catch a file left there and not at the
    // top.
    EXPECT_TRUE(std::filesystem::is_empty(folder.File("folder")));
    EXPECT_TRUE(std::filesystem::is_empty(folder.File("locked")));
    EXPECT_EQ(ReadWholeFile(folder.File("previous.png")), "previous");
  }
}

TEST(PidemoBatchTest, HelpAndVersionExitZero) {
  ScratchFolder folder;
  const ProcessEnd help = RunBatch(folder, {"--help"});
  EXPECT_EQ(help.ExitStatus, 0);
  EXPECT_NE(help.Output.find("Usage: pidemo-batch [OPTIONS]"), std::string::npos);
  EXPECT_EQ(help.Error, "");
  const ProcessEnd version = RunBatch(folder, {"--version"});
  EXPECT_EQ(version.ExitStatus, 0);
  // PIDEMO_VERSION is joined to its neighbours as a string literal when the test is compiled, so
  // the test and the program have to be built with the same version.
  EXPECT_EQ(version.Output, "pidemo-batch " PIDEMO_VERSION "\n");
  EXPECT_EQ(version.Error, "");
  EXPECT_EQ(folder.Names(), Names{});
}

TEST(PidemoBatchTest, InterruptKeepsTheOldFilesAndLeavesNoTemporaryOne) {
  ScratchFolder folder;
  WriteWholeFile(folder.File("picture.png"), "previous");
  BatchProcess process(folder,
                       {"--points", "5e17", "--png", "picture.png", "--animate", "forming.gif"});
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (folder.Names().size() < 3 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_TRUE(HasTemporaryFiles(folder));
  // Long enough for a progress bar to show, if standard error were a terminal.
  std::this_thread::sleep_for(1500ms);
  process.Interrupt();
  const std::optional<ProcessEnd> end = process.Wait(10s);
  ASSERT_TRUE(end) << "an interrupt should end the run";
  EXPECT_EQ(end->ExitStatus, 255);
  EXPECT_EQ(WithoutLongRunNotice(end->Error), "^C\n");
  EXPECT_EQ(end->Output, "");
  EXPECT_EQ(folder.Names(), Names{"picture.png"});
  EXPECT_EQ(ReadWholeFile(folder.File("picture.png")), "previous");
}

// Ctrl+C's "^C" comes on a blank line; SIGTERM, which ends the program
// in its handler, leaves a blank line too, for the shell's prompt.
TEST(PidemoBatchTest, ProgressBarOnATerminalIsErasedBeforeTheLastWords) {
  struct Case {
    int signal;
    int status;
    std::string last_words;
  };
  const Case cases[] = {{SIGINT, 255, "^C\r\n"}, {SIGTERM, 143, ""}};
  for (const Case& c : cases) {
    ScratchFolder folder;
    int terminal = -1;
    int program_side = -1;
    ASSERT_EQ(::openpty(&terminal, &program_side, nullptr, nullptr, nullptr), 0);
    // Every point sampled, so that the run lasts until it is interrupted.
    BatchProcess process(folder, {"--points", "5e17", "--sample-every-point"},
                         {.ErrorDescriptor = program_side});
    ::close(program_side);

    std::string screen;
    // Reads until `text` shows, or what there is by the timeout.
    const auto read_until = [&](const std::string& text, std::chrono::seconds timeout) {
      const auto deadline = std::chrono::steady_clock::now() + timeout;
      ::fcntl(terminal, F_SETFL, O_NONBLOCK);
      while ((text.empty() || screen.find(text) == std::string::npos) &&
             std::chrono::steady_clock::now() < deadline) {
        char buffer[256];
        const ssize_t count = ::read(terminal, buffer, sizeof buffer);
        if (count > 0) {
          screen.append(buffer, static_cast<std::size_t>(count));
        } else if (count < 0 && errno == EIO) {
          break;  // the program has gone and closed its side
        } else {
          std::this_thread::sleep_for(10ms);
        }
      }
      return !text.empty() && screen.find(text) != std::string::npos;
    };
    EXPECT_TRUE(read_until(" of 500000000000000000 points", 10s)) << screen;
    // The forecast of years comes first, on a line of its own, then the bar.
    const std::size_t notice_end = screen.find("\r\n");
    ASSERT_NE(notice_end, std::string::npos) << screen;
    EXPECT_TRUE(IsLongRunNotice(screen.substr(0, notice_end) + "\n")) << screen;
    EXPECT_EQ(screen.find("\r[", notice_end), notice_end + 2) << screen;
    process.Signal(c.signal);
    const std::optional<ProcessEnd> end = process.Wait(10s);
    read_until("", 1s);
    ::close(terminal);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->ExitStatus, c.status);
    // The last bar is blanked out and the cursor put back.
    const std::size_t last_bar = screen.rfind("\r[");
    const std::size_t bar_end = screen.find('\r', last_bar + 1);
    ASSERT_NE(bar_end, std::string::npos) << screen;
    const std::size_t width = bar_end - last_bar - 1;
    EXPECT_EQ(screen.substr(bar_end), std::string("\r") + Blanks(width) + "\r" + c.last_words)
        << "signal " << c.signal << ": " << screen;
    EXPECT_EQ(screen.find("this run will sample", notice_end), std::string::npos) << "said once";
  }
}

// Whatever makes a run sample for long (every point asked for, the
// animation's frames, the other sources, the figure's runs alongside, on
// one thread or every core) is said on standard error before the first
// moments are over, once, though it is not a terminal; what the orbit
// answers at once, and a run of seconds, say nothing.
TEST(PidemoBatchTest, ALongRunSaysSoOnceBeforeItSamples) {
  const std::vector<std::vector<std::string>> long_runs = {
      {"--points", "5e17", "--sample-every-point"},
      {"--points", "5e17", "--sample-every-point", "--threads", "0"},
      {"--points", "5e17", "--animate", "forming.gif"},
      {"--points", "1e12", "--source", "fair", "--sample-every-point"},
      {"--points", "1e12", "--source", "halton", "--threads", "0"},
      {"--points", "1e12", "--plot", "figure.svg"},
  };
  for (const std::vector<std::string>& run : long_runs) {
    ScratchFolder folder;
    BatchProcess process(folder, run);
    std::this_thread::sleep_for(1500ms);
    process.Interrupt();
    const std::optional<ProcessEnd> end = process.Wait(10s);
    ASSERT_TRUE(end) << ::testing::PrintToString(run);
    EXPECT_EQ(end->ExitStatus, 255) << ::testing::PrintToString(run);
    const std::size_t line_end = end->Error.find('\n');
    ASSERT_NE(line_end, std::string::npos) << ::testing::PrintToString(run);
    EXPECT_TRUE(IsLongRunNotice(end->Error.substr(0, line_end + 1)))
        << ::testing::PrintToString(run) << ": " << end->Error;
    EXPECT_EQ(end->Error.substr(line_end + 1), "^C\n") << ::testing::PrintToString(run);
    EXPECT_TRUE(folder.Names().empty()) << ::testing::PrintToString(run);
  }
  const std::vector<std::vector<std::string>> quick_runs = {
      {"--points", "5e17"},
      {"--points", "5e17", "--threads", "0", "--png", "picture.png"},
      {"--points", "5e17", "--source", "fair"},
      {"--points", "2e8", "--source", "halton"},
  };
  for (const std::vector<std::string>& run : quick_runs) {
    ScratchFolder folder;
    const ProcessEnd end = RunBatch(folder, run);
    EXPECT_EQ(end.ExitStatus, 0) << ::testing::PrintToString(run);
    EXPECT_EQ(end.Error, "") << ::testing::PrintToString(run);
  }
}

// The orbit tables against every point sampled: the same report and the
// same files, byte for byte. Original runs before the square is white,
// past it, past one period (2^31 points) and several, on both parities
// (seeds 0 and 1 start on different ones), on a screen whose tables are
// computed at start, with any number of threads. Fair runs (a period of
// Bound x 32768 points) on both parities, past one period with the edge
// white and an animation, and past several on a screen whose tables are
// computed at start.
TEST(PidemoBatchTest, OrbitTablesGiveWhatSamplingEveryPointGives) {
  const std::vector<std::vector<std::string>> runs = {
      {"--seed", "0", "--points", "2501"},
      {"--seed", "1", "--points", "30000001"},
      {"--time", "12:34:56.78", "--screen", "640x350", "--points", "5e8", "--threads", "3",
       "--format", "json"},
      {"--seed", "1", "--points", "2147495993", "--threads", "0"},
      {"--seed", "0", "--points", "6442463232", "--threads", "0"},
      {"--seed", "9", "--screen", "800x600", "--points", "2147490000", "--threads", "0"},
      {"--seed", "0", "--source", "fair", "--points", "30000001"},
      // 34801 x 32768 + 12345 points.
      {"--seed", "1", "--source", "fair", "--screen", "640x350", "--points", "1140371513",
       "--animate", "forming.gif", "--frames", "5"},
      // 3 x 5801 x 32768 + 7 points.
      {"--seed", "9", "--source", "fair", "--screen", "160x60", "--points", "570261511", "--format",
       "json"},
  };
  for (const std::vector<std::string>& run : runs) {
    const bool animated = std::ranges::find(run, "--animate") != run.end();
    std::string outputs[2];
    std::string pictures[2];
    std::string animations[2];
    for (const bool every_point : {false, true}) {
      ScratchFolder folder;
      std::vector<std::string> arguments = run;
      arguments.insert(arguments.end(), {"--png", "picture.png"});
      if (every_point) arguments.emplace_back("--sample-every-point");
      const ProcessEnd end = RunBatch(folder, arguments);
      ASSERT_EQ(end.ExitStatus, 0) << end.Error;
      outputs[every_point ? 1 : 0] = end.Output;
      pictures[every_point ? 1 : 0] = ReadWholeFile(folder.File("picture.png"));
      if (animated) animations[every_point ? 1 : 0] = ReadWholeFile(folder.File("forming.gif"));
    }
    std::string named;
    for (const std::string& argument : run) named += argument + " ";
    EXPECT_EQ(outputs[0], outputs[1]) << named;
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the picture differs: " << named;
    EXPECT_TRUE(animations[0] == animations[1]) << "the animation differs: " << named;
  }
}

// The corner pixel (479, 479) is hit once a period, by one parity's points
// alone: 14 periods and 12288 points give it 14 hits (15 if the rest holds
// its hit) from one of seeds 0 and 1 and none from the other; 15 periods
// make it white.
TEST(PidemoBatchTest, CornerGainsAHitAPeriodFromOneParity) {
  // Runs the program and returns the corner's colour index. The frame ends at 478, so pixel (479,
  // 479) lies outside it and its index comes from hits alone. The status is checked with EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  const auto corner = [](const char* seed, const char* points) {
    ScratchFolder folder;
    const ProcessEnd end =
        RunBatch(folder, {"--seed", seed, "--points", points, "--png", "picture.png"});
    EXPECT_EQ(end.ExitStatus, 0) << end.Error;
    return ReadIndexedPng(folder.File("picture.png")).Indices[479 * 640 + 479];
  };
  const std::string fourteen_periods = std::to_string(14 * (std::uint64_t{1} << 31) + 12288);
  const std::string fifteen_periods = std::to_string(15 * (std::uint64_t{1} << 31) + 12288);
  const int hits[2] = {corner("0", fourteen_periods.c_str()),
                       corner("1", fourteen_periods.c_str())};
  // The test does not need to know which of the two seeds reaches the corner: the larger count
  // belongs to that one, and the smaller must be 0.
  const int hit = std::max(hits[0], hits[1]);
  EXPECT_EQ(std::min(hits[0], hits[1]), 0);
  EXPECT_TRUE(hit == 14 || hit == 15) << hit;
  // Run again with the seed that reached the corner. Fifteen periods bring at least 15 hits, and
  // as the index stops at 15, a further hit in the remaining 12288 points would change nothing.
  EXPECT_EQ(corner(hits[0] != 0 ? "0" : "1", fifteen_periods.c_str()), 15);
}

}  // namespace
}  // namespace pidemo
