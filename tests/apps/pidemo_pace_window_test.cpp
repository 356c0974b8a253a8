// pidemo's window keys as a user meets them: the pace, the pause, the
// screenshot and the title that tells about them, with real key events on an
// X server of the test's own. What the screen shows is checked against
// pidemo-batch at the total the title gives.

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/apps/child_process.h"
#include "tests/apps/pidemo_on_x.h"
#include "tests/apps/screen_in_window.h"
#include "tests/apps/xvfb_server.h"
#include "tests/platform/files/png_reading.h"
#include "tests/platform/files/scratch_folder.h"

namespace pidemo::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kChangeTimeout = 10s;
constexpr std::uint32_t kSeed = 305419896;

// The exact total the title gives: "pidemo | 1,234,567 points | ...".
std::optional<std::int64_t> TotalIn(const std::string& title) {
  const std::string start = "pidemo | ";
  const std::size_t end = title.find(" points");
  if (!title.starts_with(start) || end == std::string::npos) return std::nullopt;
  std::int64_t total = 0;
  for (std::size_t at = start.size(); at < end; ++at) {
    if (title[at] == ',') continue;
    if (title[at] < '0' || title[at] > '9') return std::nullopt;
    total = total * 10 + (title[at] - '0');
  }
  return total;
}

// The seed the title gives: "... | seed 305419896 | ...".
std::optional<std::uint32_t> SeedIn(const std::string& title) {
  const std::string field = " | seed ";
  const std::size_t at = title.find(field);
  if (at == std::string::npos) return std::nullopt;
  std::istringstream digits(title.substr(at + field.size()));
  std::uint32_t seed = 0;
  if (!(digits >> seed)) return std::nullopt;
  return seed;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The colour numbers of the 640x480 screen in a screenshot of the window.
std::vector<std::uint8_t> ScreenColours(const Screenshot& shot) {
  const ScreenInWindow screen = ScreenInWindow::Expected({shot.Width, shot.Height});
  std::vector<std::uint8_t> colours;
  for (int y = 0; y < ScreenInWindow::kHeight; ++y) {
    for (int x = 0; x < ScreenInWindow::kWidth; ++x) {
      colours.push_back(
          static_cast<std::uint8_t>(ColourNumber(screen.Pixel(shot, x, y)).value_or(99)));
    }
  }
  return colours;
}

// pidemo-batch's picture after `points` points of the run that `start`
// (--seed N or --time T) begins.
std::vector<std::uint8_t> BatchPicture(const std::vector<std::string>& start, std::int64_t points) {
  ScratchFolder folder;
  const std::string png = folder.File("batch.png");
  std::vector<std::string> arguments = start;
  arguments.insert(arguments.end(), {"--points", std::to_string(points), "--png", png});
  ChildProcess batch(PIDEMO_BATCH, arguments, {});
  const std::optional<ProcessEnd> end = batch.WaitForEnd(60s);
  if (!end || end->ExitStatus != 0) throw std::runtime_error("pidemo-batch failed");
  return ReadIndexedPng(png).Indices;
}

// The command line of the desktop entry's action: "[Desktop Action NAME]"'s
// Exec, in words (the entry quotes nothing).
std::vector<std::string> DesktopActionCommand(const std::string& action) {
  std::istringstream entry(ReadWholeFile(PIDEMO_DESKTOP_ENTRY));
  bool in_action = false;
  for (std::string line; std::getline(entry, line);) {
    if (line.starts_with('[')) in_action = line == "[Desktop Action " + action + "]";
    if (in_action && line.starts_with("Exec=")) {
      std::istringstream words(line.substr(5));
      std::vector<std::string> command;
      for (std::string word; words >> word;) command.push_back(word);
      return command;
    }
  }
  return {};
}

class PidemoPaceWindowTest : public PidemoOnX {
 protected:
  void SetUp() override { RequireTool(XvfbServer::IsInstalled() ? nullptr : "Xvfb"); }

  void Start(const std::vector<std::string>& arguments) {
    ASSERT_NO_FATAL_FAILURE(Launch({1600, 1200}, {}, arguments, folder_.Path()));
  }

  std::string Title() { return x_->TitleOf(window_); }

  // The first title that meets the condition.
  std::string AwaitTitle(const std::function<bool(const std::string&)>& condition,
                         const char* what) {
    std::string title;
    EXPECT_TRUE(Eventually(
        [&] {
          title = Title();
          return condition(title);
        },
        kChangeTimeout))
        << "the title never showed " << what << "; it says: " << title;
    return title;
  }

  std::string AwaitTitleWith(const std::string& part) {
    return AwaitTitle([&](const std::string& title) { return Has(title, part); }, part.c_str());
  }

  std::int64_t AwaitTotalAbove(std::int64_t total) {
    return TotalIn(
               AwaitTitle(
                   [&](const std::string& title) { return TotalIn(title).value_or(-1) > total; },
                   "more points"))
        .value_or(-1);
  }

  // Points a second from the titles' totals over a little more than a
  // second, once the title has changed after a new pace.
  double MeasureRate() {
    const std::int64_t from = AwaitTotalAbove(TotalIn(Title()).value_or(0));
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(1500ms);
    const std::int64_t to = AwaitTotalAbove(from);
    const std::chrono::duration<double> span = std::chrono::steady_clock::now() - start;
    return static_cast<double>(to - from) / span.count();
  }

  // The window's contents once two looks a little apart agree: the frozen
  // picture may reach the screen a frame after the title tells the stop.
  Screenshot CaptureSettled() {
    Screenshot shot = Capture();
    EXPECT_TRUE(Eventually(
        [&] {
          std::this_thread::sleep_for(200ms);
          Screenshot next = Capture();
          const bool still = next == shot;
          shot = std::move(next);
          return still;
        },
        kChangeTimeout))
        << "the picture never stood still";
    return shot;
  }

  // As a person types: two presses of one key within a millisecond would
  // look like the key held down (X tells repeats by their times).
  void Press(XKeySym key, const std::vector<XKeySym>& modifiers = {}) {
    x_->PressKey(key, modifiers);
    std::this_thread::sleep_for(50ms);
  }

  ScratchFolder folder_;
};

// How the reproducible run starts: from a seed, or from a time of day;
// from a seed with the fair source of points; and from a seed at the
// growing pace (the others at 30,000 points a second).
class PidemoPacedRunTest : public PidemoPaceWindowTest,
                           public ::testing::WithParamInterface<std::vector<std::string>> {};

// The run at a pace, stopped by a key: the title's total is the exact
// number of points on the screen, whose picture is pidemo-batch's at that
// total from the same start (and source, which the title names when it is
// not the original), and Ctrl+F5 saves that picture under the seed and the
// total; a second one under a name of its own.
TEST_P(PidemoPacedRunTest, ShowsTheBatchPictureAtTheTotalInTheTitle) {
  const bool growing = GetParam().back() == "growing";
  // How the run starts, which pidemo-batch repeats, without the pace.
  std::vector<std::string> start = GetParam();
  if (growing) start.resize(start.size() - 2);
  std::vector<std::string> arguments = start;
  arguments.insert(arguments.end(), {"--pace", growing ? "growing" : "30000"});
  ASSERT_NO_FATAL_FAILURE(Start(arguments));
  const std::string sampling = AwaitTitle(
      [](const std::string& title) { return TotalIn(title).value_or(0) > 10'000; }, "points");
  EXPECT_TRUE(Has(sampling, growing ? "pace: growing tenfold every 25 s" : "pace: 30,000 points/s"))
      << sampling;
  EXPECT_TRUE(Has(sampling, "Ctrl+F11 slower, Ctrl+F12 faster")) << sampling;
  const std::optional<std::uint32_t> seed = SeedIn(sampling);
  ASSERT_TRUE(seed) << sampling;
  if (GetParam().front() == "--seed") {
    EXPECT_EQ(std::to_string(*seed), GetParam()[1]);
  }
  const bool fair = Has(sampling, " | source fair | ");
  EXPECT_EQ(fair, GetParam().back() == "fair") << sampling;
  EXPECT_FALSE(Has(sampling, "source original")) << sampling;

  Press(XK_a);
  const std::string stopped = AwaitTitleWith("stopped: press a key to end");
  EXPECT_FALSE(Has(stopped, "pace:")) << stopped;
  const std::optional<std::int64_t> total = TotalIn(stopped);
  ASSERT_TRUE(total) << stopped;
  const Screenshot shot = CaptureSettled();
  const std::vector<std::uint8_t> expected = BatchPicture(start, *total);
  EXPECT_TRUE(ScreenColours(shot) == expected)
      << "the screen differs from pidemo-batch at " << *total << " points";

  const std::string stem = "pidemo-" + std::to_string(*seed) + "-" + std::to_string(*total);
  Press(XK_F5, {XK_Control_L});
  const std::string saved = AwaitTitleWith("saved " + stem + ".png");
  EXPECT_TRUE(Has(saved, "stopped: press a key to end")) << saved;
  Press(XK_F5, {XK_Control_L});
  AwaitTitleWith("saved " + stem + "-2.png");
  // Whole files only, each the screen: nothing half written beside them.
  EXPECT_EQ(folder_.Names(), (std::set<std::string>{stem + ".png", stem + "-2.png"}));
  EXPECT_EQ(ReadIndexedPng(folder_.File(stem + ".png")).Indices, expected);
  EXPECT_EQ(ReadIndexedPng(folder_.File(stem + "-2.png")).Indices, expected);

  Press(XK_b);
  const std::optional<ProcessEnd> end = pidemo_->WaitForEnd(kPatience);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->ExitStatus, 0);
  EXPECT_EQ(pidemo_->StandardError(), "");
}

INSTANTIATE_TEST_SUITE_P(
    FromASeedOrATime, PidemoPacedRunTest,
    ::testing::Values(std::vector<std::string>{"--seed", std::to_string(kSeed)},
                      std::vector<std::string>{"--time", "12:34:56.78"},
                      std::vector<std::string>{"--seed", std::to_string(kSeed), "--source", "fair"},
                      std::vector<std::string>{"--seed", std::to_string(kSeed), "--pace",
                                               "growing"}),
    [](const ::testing::TestParamInfo<std::vector<std::string>>& start) {
      if (start.param.back() == "fair") return std::string("SeedFairSource");
      if (start.param.back() == "growing") return std::string("SeedGrowingPace");
      return std::string(start.param.front() == "--seed" ? "Seed" : "Time");
    });

TEST_F(PidemoPaceWindowTest, CtrlF11AndCtrlF12ChangeTheRateAndNothingElse) {
  ASSERT_NO_FATAL_FAILURE(Start({"--seed", "0", "--pace", "10000"}));
  AwaitTotalAbove(5000);
  const double ten_thousand = MeasureRate();

  Press(XK_F12, {XK_Control_L});
  Press(XK_F12, {XK_Control_L});
  AwaitTitleWith("pace: 100,000 points/s");
  const double hundred_thousand = MeasureRate();

  Press(XK_F11, {XK_Control_L});
  AwaitTitleWith("pace: 30,000 points/s");
  const double thirty_thousand = MeasureRate();

  // Wide margins: the ratios are 10 and 3.3.
  EXPECT_GT(hundred_thousand / ten_thousand, 4.0) << ten_thousand << " " << hundred_thousand;
  EXPECT_LT(hundred_thousand / ten_thousand, 25.0) << ten_thousand << " " << hundred_thousand;
  EXPECT_GT(hundred_thousand / thirty_thousand, 1.5) << thirty_thousand;
  EXPECT_LT(hundred_thousand / thirty_thousand, 8.0) << thirty_thousand;
  // Neither stopped the sampling, nor ended the run.
  EXPECT_FALSE(Has(Title(), "stopped"));
  EXPECT_TRUE(pidemo_->IsRunning());
  // Nor (with Ctrl held) asked for full screen, as F11 alone does: F11's
  // ask is the first and only one, to enter. Had Ctrl+F11 asked, F11's
  // would be a second, to leave, right after.
  Press(XK_F11);
  EXPECT_EQ(x_->AwaitFullScreenRequests(window_, 1, kChangeTimeout), std::vector<bool>{true});
  EXPECT_EQ(x_->AwaitFullScreenRequests(window_, 1, 2s), std::vector<bool>{});
}

// At the slowest step the hit map grows a few points at a time, frame
// after frame, not in a burst once a second: nearly every look a twentieth
// of a second after the last finds a new picture.
TEST_F(PidemoPaceWindowTest, AtTheSlowestPaceThePictureGrowsContinuously) {
  ASSERT_NO_FATAL_FAILURE(Start({"--seed", "0", "--pace", "1000"}));
  AwaitTotalAbove(200);
  Screenshot last = Capture();
  int looks = 0;
  int changes = 0;
  for (; looks < 40; ++looks) {
    std::this_thread::sleep_for(50ms);
    Screenshot next = Capture();
    if (!(next == last)) ++changes;
    last = std::move(next);
  }
  // A pace kept by the second would change the picture at 2 of these 40
  // looks; an even one at each (50 points between looks).
  EXPECT_GE(changes, looks / 2) << changes << " of " << looks << " looks found a new picture";
  EXPECT_TRUE(Has(Title(), "pace: 1,000 points/s"));
}

// Sampling, paused, sampling again, stopped: the title follows, the pause
// holds the picture and the total, a screenshot while paused is that very
// screen, and the run resumes where it was, having seen no key.
TEST_F(PidemoPaceWindowTest, AltPausePausesAndResumesWhereTheRunWas) {
  ASSERT_NO_FATAL_FAILURE(Start({"--seed", "0", "--pace", "100000"}));
  AwaitTotalAbove(10'000);
  Press(XK_Pause, {XK_Alt_L});
  const std::string paused = AwaitTitleWith("| paused |");
  EXPECT_TRUE(Has(paused, "pace: 100,000 points/s")) << paused;
  EXPECT_TRUE(Has(paused, "Alt+Pause resume")) << paused;
  const std::optional<std::int64_t> total = TotalIn(paused);
  ASSERT_TRUE(total) << paused;
  const Screenshot held = CaptureSettled();
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(TotalIn(Title()), total);
  EXPECT_TRUE(Capture() == held) << "the picture changed while paused";

  Press(XK_F5, {XK_Control_L});
  const std::string name = "pidemo-0-" + std::to_string(*total) + ".png";
  EXPECT_TRUE(Has(AwaitTitleWith("saved " + name), "| paused |"));
  const std::vector<std::uint8_t> saved = ReadIndexedPng(folder_.File(name)).Indices;
  EXPECT_TRUE(saved == ScreenColours(held)) << "the screenshot is not the screen";
  EXPECT_TRUE(saved == BatchPicture({"--seed", "0"}, *total));

  Press(XK_Pause, {XK_Alt_L});
  const std::int64_t resumed = AwaitTotalAbove(*total);
  const std::string sampling = Title();
  EXPECT_FALSE(Has(sampling, "paused")) << sampling;
  EXPECT_TRUE(Has(sampling, "pace: 100,000 points/s")) << sampling;
  // The run saw no key: it samples on until one comes.
  AwaitTotalAbove(resumed + 10'000);
  EXPECT_TRUE(pidemo_->IsRunning());
  Press(XK_a);
  const std::string stopped = AwaitTitleWith("stopped: press a key to end");
  // Neither a pace nor its keys apply to a frozen picture.
  EXPECT_FALSE(Has(stopped, "pace:")) << stopped;
  EXPECT_FALSE(Has(stopped, "Ctrl+F11")) << stopped;
}

// A folder that is gone cannot take a screenshot: the title and standard
// error say so, and the run goes on.
TEST_F(PidemoPaceWindowTest, AScreenshotThatCannotBeWrittenIsToldAndTheRunGoesOn) {
  ScratchFolder doomed;
  ASSERT_NO_FATAL_FAILURE(Launch({1600, 1200}, {}, {"--pace", "10000"}, doomed.Path()));
  std::filesystem::remove(doomed.Path());
  const std::int64_t before = AwaitTotalAbove(1000);
  Press(XK_F5, {XK_Control_L});
  const std::string told = AwaitTitleWith("no screenshot: cannot write");
  EXPECT_FALSE(Has(told, "stopped")) << told;
  AwaitTotalAbove(TotalIn(told).value_or(before) + 1000);
  EXPECT_TRUE(pidemo_->IsRunning());
  EXPECT_TRUE(pidemo_->StandardError().starts_with("pidemo: no screenshot: cannot write"))
      << pidemo_->StandardError();
}

// Nor can a file size limit (ulimit -f) smaller than the picture: told as
// well, the run goes on, and no part of the file is left.
TEST_F(PidemoPaceWindowTest, AScreenshotLargerThanTheFileSizeLimitIsToldAndTheRunGoesOn) {
  ScratchFolder folder;
  ASSERT_NO_FATAL_FAILURE(Launch({1600, 1200}, {}, {"--pace", "10000"}, folder.Path(), 64));
  const std::int64_t before = AwaitTotalAbove(1000);
  Press(XK_F5, {XK_Control_L});
  const std::string told = AwaitTitleWith("no screenshot: cannot write");
  EXPECT_TRUE(Has(told, "File too large")) << told;
  AwaitTotalAbove(TotalIn(told).value_or(before) + 1000);
  EXPECT_TRUE(pidemo_->IsRunning());
  EXPECT_TRUE(folder.Names().empty());
}

// The desktop entry's paced action starts pidemo at the growing pace,
// 12,000 points a second for its first 10 s.
TEST_F(PidemoPaceWindowTest, TheDesktopEntrysPacedActionRunsAtTheGrowingPace) {
  std::vector<std::string> command = DesktopActionCommand("paced");
  ASSERT_FALSE(command.empty()) << "no Exec in the paced action of " << PIDEMO_DESKTOP_ENTRY;
  EXPECT_EQ(command.front(), "pidemo");
  command.erase(command.begin());
  ASSERT_NO_FATAL_FAILURE(Start(command));
  AwaitTitleWith("pace: growing tenfold every 25 s");
  AwaitTotalAbove(5000);
  const double rate = MeasureRate();
  EXPECT_GT(rate / 12'000, 0.5) << rate;
  EXPECT_LT(rate / 12'000, 1.5) << rate;
}

// A bad pace is refused before any window, on a display that could show one.
TEST_F(PidemoPaceWindowTest, ABadPaceEndsWithStatusTwoAndNoWindow) {
  server_ = std::make_unique<XvfbServer>(1600, 1200);
  x_ = std::make_unique<XSession>(server_->DisplayName());
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--pace", "0"}, {"--pace", "fast"}, {"--pace"}}) {
    ChildProcess pidemo(PIDEMO_PROGRAM, arguments,
                        {.Environment = {{"DISPLAY", server_->DisplayName()},
                                         {"SDL_VIDEODRIVER", "x11"},
                                         {"WAYLAND_DISPLAY", std::nullopt}}});
    EXPECT_FALSE(x_->AwaitWindowOf(pidemo.Pid(), kPatience, [&] { return pidemo.IsRunning(); }))
        << arguments.back();
    const std::optional<ProcessEnd> end = pidemo.WaitForEnd(kPatience);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->ExitStatus, 2) << arguments.back();
    const std::string error = pidemo.StandardError();
    EXPECT_TRUE(error.starts_with("pidemo: ")) << error;
    EXPECT_EQ(error.find('\n'), error.size() - 1) << error;
  }
}

}  // namespace
}  // namespace pidemo::testing
