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
#include <string>
#include <thread>
#include <vector>

#include "tests/apps/child_process.h"
#include "tests/apps/pidemo_on_x.h"
#include "tests/apps/screen_in_window.h"
#include "tests/apps/xvfb_server.h"
#include "tests/platform/png_reading.h"
#include "tests/platform/scratch_folder.h"

namespace pidemo::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kChangeTimeout = 10s;
constexpr std::uint32_t kSeed = 305419896;

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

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

// pidemo-batch's picture of the run from `seed` after `points` points.
std::vector<std::uint8_t> BatchPicture(std::uint32_t seed, std::int64_t points) {
  ScratchFolder folder;
  const std::string png = folder.File("batch.png");
  ChildProcess batch(
      PIDEMO_BATCH,
      {"--seed", std::to_string(seed), "--points", std::to_string(points), "--png", png}, {});
  const std::optional<ProcessEnd> end = batch.WaitForEnd(60s);
  if (!end || end->ExitStatus != 0) throw std::runtime_error("pidemo-batch failed");
  return ReadIndexedPng(png).Indices;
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

  // As a person types: two presses of one key within a millisecond would
  // look like the key held down (X tells repeats by their times).
  void Press(XKeySym key, const std::vector<XKeySym>& modifiers = {}) {
    x_->PressKey(key, modifiers);
    std::this_thread::sleep_for(50ms);
  }

  ScratchFolder folder_;
};

// The run at a pace, stopped by a key: the title's total is the exact
// number of points on the screen, whose picture is pidemo-batch's at that
// total, and Ctrl+F5 saves that picture under the seed and the total.
TEST_F(PidemoPaceWindowTest, APacedRunShowsTheBatchPictureAtTheTotalInTheTitle) {
  ASSERT_NO_FATAL_FAILURE(Start({"--seed", std::to_string(kSeed), "--pace", "30000"}));
  const std::string sampling = AwaitTitle(
      [](const std::string& title) { return TotalIn(title).value_or(0) > 10'000; }, "points");
  EXPECT_TRUE(Has(sampling, "pace: 30,000 points/s")) << sampling;
  EXPECT_TRUE(Has(sampling, "seed 305419896")) << sampling;
  EXPECT_TRUE(Has(sampling, "Ctrl+F11 slower, Ctrl+F12 faster")) << sampling;

  Press(XK_a);
  const std::string stopped =
      AwaitTitle([](const std::string& title) { return Has(title, "stopped: press a key to end"); },
                 "the stop");
  const std::optional<std::int64_t> total = TotalIn(stopped);
  ASSERT_TRUE(total) << stopped;
  // The frozen picture is on the screen once two looks agree.
  Screenshot shot = Capture();
  ASSERT_TRUE(Eventually(
      [&] {
        std::this_thread::sleep_for(200ms);
        Screenshot next = Capture();
        const bool still = next == shot;
        shot = std::move(next);
        return still;
      },
      kChangeTimeout));
  const std::vector<std::uint8_t> expected = BatchPicture(kSeed, *total);
  EXPECT_TRUE(ScreenColours(shot) == expected)
      << "the screen differs from pidemo-batch at " << *total << " points";

  Press(XK_F5, {XK_Control_L});
  const std::string name = "pidemo-305419896-" + std::to_string(*total) + ".png";
  const std::string saved = AwaitTitle(
      [&](const std::string& title) { return Has(title, "saved " + name); }, name.c_str());
  EXPECT_TRUE(Has(saved, "stopped: press a key to end")) << saved;
  EXPECT_EQ(ReadIndexedPng(folder_.File(name)).Indices, expected);
  EXPECT_EQ(folder_.Names(), std::set<std::string>{name});

  Press(XK_b);
  const std::optional<ProcessEnd> end = pidemo_->WaitForEnd(kPatience);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->ExitStatus, 0);
  EXPECT_EQ(pidemo_->StandardError(), "");
}

TEST_F(PidemoPaceWindowTest, CtrlF11AndCtrlF12ChangeTheRateAndNothingElse) {
  ASSERT_NO_FATAL_FAILURE(Start({"--seed", "0", "--pace", "10000"}));
  const WindowSize window = x_->SizeOf(window_);
  AwaitTotalAbove(5000);
  const double ten_thousand = MeasureRate();

  Press(XK_F12, {XK_Control_L});
  Press(XK_F12, {XK_Control_L});
  AwaitTitle([](const std::string& title) { return Has(title, "pace: 100,000 points/s"); },
             "the pace of 100,000");
  const double hundred_thousand = MeasureRate();

  Press(XK_F11, {XK_Control_L});
  AwaitTitle([](const std::string& title) { return Has(title, "pace: 30,000 points/s"); },
             "the pace of 30,000");
  const double thirty_thousand = MeasureRate();

  // Wide margins: the ratios are 10 and 3.3.
  EXPECT_GT(hundred_thousand / ten_thousand, 4.0) << ten_thousand << " " << hundred_thousand;
  EXPECT_LT(hundred_thousand / ten_thousand, 25.0) << ten_thousand << " " << hundred_thousand;
  EXPECT_GT(hundred_thousand / thirty_thousand, 1.5) << thirty_thousand;
  EXPECT_LT(hundred_thousand / thirty_thousand, 8.0) << thirty_thousand;
  // Neither stopped the sampling, nor ended the run, nor (with Ctrl held)
  // toggled full screen as F11 alone does.
  EXPECT_FALSE(Has(Title(), "stopped"));
  EXPECT_TRUE(pidemo_->IsRunning());
  EXPECT_EQ(x_->SizeOf(window_), window);
}

TEST_F(PidemoPaceWindowTest, AltPausePausesAndResumesWhereTheRunWas) {
  ASSERT_NO_FATAL_FAILURE(Start({"--seed", "0", "--pace", "100000"}));
  AwaitTotalAbove(10'000);
  Press(XK_Pause, {XK_Alt_L});
  const std::string paused =
      AwaitTitle([](const std::string& title) { return Has(title, "| paused |"); }, "the pause");
  EXPECT_TRUE(Has(paused, "Alt+Pause resume")) << paused;
  // The window may present the last frame of the run a little after the
  // title has changed.
  std::this_thread::sleep_for(200ms);
  const Screenshot held = Capture();
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(TotalIn(Title()), TotalIn(paused));
  EXPECT_TRUE(Capture() == held) << "the picture changed while paused";

  Press(XK_Pause, {XK_Alt_L});
  const std::int64_t resumed = AwaitTotalAbove(TotalIn(paused).value_or(0));
  EXPECT_FALSE(Has(Title(), "paused"));
  // The run saw no key: it samples on until one comes.
  AwaitTotalAbove(resumed + 10'000);
  EXPECT_TRUE(pidemo_->IsRunning());
  Press(XK_a);
  AwaitTitle([](const std::string& title) { return Has(title, "stopped"); }, "the stop");
}

// A folder that is gone cannot take a screenshot: the title and standard
// error say so, and the run goes on.
TEST_F(PidemoPaceWindowTest, AScreenshotThatCannotBeWrittenIsToldAndTheRunGoesOn) {
  ScratchFolder doomed;
  ASSERT_NO_FATAL_FAILURE(Launch({1600, 1200}, {}, {"--pace", "10000"}, doomed.Path()));
  std::filesystem::remove(doomed.Path());
  const std::int64_t before = AwaitTotalAbove(1000);
  Press(XK_F5, {XK_Control_L});
  const std::string told =
      AwaitTitle([](const std::string& title) { return Has(title, "no screenshot: cannot write"); },
                 "the failed screenshot");
  EXPECT_FALSE(Has(told, "stopped")) << told;
  AwaitTotalAbove(TotalIn(told).value_or(before) + 1000);
  EXPECT_TRUE(pidemo_->IsRunning());
  EXPECT_TRUE(pidemo_->StandardError().starts_with("pidemo: no screenshot: cannot write"))
      << pidemo_->StandardError();
}

}  // namespace
}  // namespace pidemo::testing
