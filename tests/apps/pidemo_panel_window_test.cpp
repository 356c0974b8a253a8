// pidemo's panel as a user reads it off the window, with the clock stopped
// at midnight so that the run starts from RandomSeed 0. The loop refreshes
// the panel every few microseconds, so the test stops it with a key and then
// reads the total of the last refresh: the other values shown must be those
// of a run without a window from seed 0, stopped at that total.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "tests/apps/child_process.h"
#include "tests/apps/panel_on_screen.h"
#include "tests/apps/pidemo_on_x.h"
#include "tests/apps/screen_in_window.h"
#include "tests/apps/screen_text.h"
#include "tests/apps/stopped_clock.h"
#include "tests/apps/x_session.h"
#include "tests/apps/xvfb_server.h"
#include "tests/estimator/run/run_rig.h"

namespace pidemo::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kWhite = 0xFFFFFF;

// Two screenshots this far apart that are the same show a frozen picture:
// while the run samples, the panel changes many times within it.
constexpr std::chrono::milliseconds kStillness = 200ms;

struct PanelLine {
  int Y;
  std::string_view Text;
};
constexpr PanelLine kLabels[] = {{25, " Ilosc p. w kole :"},
                                 {55, " Ilosc p. w kwadr.:"},
                                 {85, " Wartosc Pi :"},
                                 {115, " Przyblizenie Pi :"},
                                 {145, " Blad : "}};
constexpr PanelLine kPi = {100, "3.141592653589793240"};

::testing::AssertionResult Shows(const PanelReading& reading, std::string_view text) {
  if (!text.empty() && reading.FirstCell.find(text.front()) != std::string::npos &&
      reading.Rest == text.substr(1)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the screen shows [" << reading.FirstCell << "] then \""
                                       << reading.Rest << "\", not \"" << text << "\"";
}

enum class KeyMoment {
  // The window shows before the frame is drawn and the sampling starts, and
  // a key typed by then is seen at the first poll: the run may stop before
  // its first refresh.
  kAsSoonAsTheWindowMaps,
  // The run is then sure to stop after a refresh: the check against seed 0.
  kOnceTheCountsShow,
};

struct PanelCase {
  WindowSize Screen;
  int Scale;
  KeyMoment Key;
};
void PrintTo(const PanelCase& panel, std::ostream* out) {
  *out << panel.Screen.Width << "x" << panel.Screen.Height << " at scale " << panel.Scale
       << (panel.Key == KeyMoment::kAsSoonAsTheWindowMaps ? ", key as soon as the window maps"
                                                          : ", key once the counts show");
}

class PidemoPanelTest : public PidemoOnX, public ::testing::WithParamInterface<PanelCase> {
 protected:
  void SetUp() override {
    clock_ = ClockStoppedAtMidnight();
    RequireTool(!XvfbServer::IsInstalled() ? "Xvfb" : !clock_ ? "libfaketime" : nullptr);
  }

  // pidemo with its clock stopped.
  void Launch(WindowSize screen) { PidemoOnX::Launch(screen, *clock_); }

  static bool ShowsTheFrame(const Screenshot& shot) {
    return ScreenInWindow::Expected({shot.Width, shot.Height}).Pixel(shot, 0, 0) == kWhite;
  }

  // Waits until the panel shows a total: the run is then past its first
  // refresh, whatever it has drawn since.
  void AwaitCounts() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
      const Screenshot shot = Capture();
      const ScreenInWindow screen = ScreenInWindow::Expected({shot.Width, shot.Height});
      if (ShowsTheFrame(shot) && ReadValue(shot, screen, kTotalRow).Rest != kBlankValue.substr(1)) {
        return;
      }
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "pidemo never showed a total";
      std::this_thread::sleep_for(10ms);
    }
  }

  // The picture once it shows the frame and has stopped changing.
  Screenshot AwaitFrozenPicture() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    Screenshot previous = Capture();
    while (std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(kStillness);
      Screenshot next = Capture();
      if (next == previous && ShowsTheFrame(next)) return next;
      previous = std::move(next);
    }
    ADD_FAILURE() << "the picture never stopped changing";
    return previous;
  }

  std::optional<EnvironmentChanges> clock_;
};

TEST_P(PidemoPanelTest, ShowsTheValuesOfSeedZeroAtTheTotalShown) {
  ASSERT_NO_FATAL_FAILURE(Launch(GetParam().Screen));
  if (GetParam().Key == KeyMoment::kOnceTheCountsShow) {
    ASSERT_NO_FATAL_FAILURE(AwaitCounts());
  }
  // The first key stops the sampling; the panel keeps its last refresh.
  x_->PressKey(XK_a);
  const Screenshot shot = AwaitFrozenPicture();
  ASSERT_TRUE(pidemo_->IsRunning()) << "pidemo ended; it wrote: " << pidemo_->StandardError();

  const ScreenInWindow screen = ScreenInWindow::Expected({shot.Width, shot.Height});
  ASSERT_EQ(screen.Scale, GetParam().Scale);
  // Every screen pixel is then one colour, so its top-left window pixel,
  // which the reading looks at, stands for all of it.
  ASSERT_TRUE(ShowsSquarePixelsOnBlack(shot, screen));

  for (const PanelLine& label : kLabels) {
    EXPECT_TRUE(Shows(ReadPanelLine(shot, screen, label.Y, static_cast<int>(label.Text.size())),
                      label.Text))
        << "label at row " << label.Y;
  }
  EXPECT_TRUE(Shows(ReadValue(shot, screen, kPi.Y), kPi.Text)) << "Pi";

  const PanelReading inside = ReadValue(shot, screen, kInsideRow);
  const PanelReading total = ReadValue(shot, screen, kTotalRow);
  const PanelReading approx = ReadValue(shot, screen, kApproxRow);
  const PanelReading error = ReadValue(shot, screen, kErrorRow);
  if (total.Rest == kBlankValue.substr(1)) {
    // Stopped before the first refresh, which a key typed after one cannot do.
    EXPECT_EQ(GetParam().Key, KeyMoment::kAsSoonAsTheWindowMaps) << "the total shown has gone";
    RecordProperty("TotalCount", "below 2500");
    EXPECT_TRUE(Shows(total, kBlankValue)) << "total count before the first refresh";
    EXPECT_TRUE(Shows(inside, kBlankValue)) << "inside count before the first refresh";
    EXPECT_TRUE(Shows(approx, kBlankValue)) << "approximation before the first refresh";
    EXPECT_TRUE(Shows(error, kBlankValue)) << "error before the first refresh";
    return;
  }
  const std::optional<std::int64_t> total_shown = CountIn(total.Rest);
  ASSERT_TRUE(total_shown) << "the total reads \"" << total.Rest << "\"";

  // The same run without a window, from seed 0, up to the total shown.
  RunRig replay;
  replay.run.FixRandomSeed(0);
  replay.StopAfter(static_cast<std::uint64_t>(*total_shown));
  const auto replay_start = std::chrono::steady_clock::now();
  replay.run.Execute();
  const auto replay_time = std::chrono::steady_clock::now() - replay_start;
  RecordProperty("TotalCount", std::to_string(*total_shown));
  RecordProperty("ReplayMilliseconds",
                 std::to_string(std::chrono::duration<double, std::milli>(replay_time).count()));

  const StatisticsPanel& panel = replay.run.Panel;
  EXPECT_TRUE(Shows(total, panel.TotalText())) << "total count";
  EXPECT_TRUE(Shows(inside, panel.InsideText())) << "inside count at " << *total_shown;
  EXPECT_TRUE(Shows(approx, panel.ApproxText())) << "approximation at " << *total_shown;
  EXPECT_TRUE(Shows(error, panel.ErrorText())) << "error at " << *total_shown;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PidemoPanelTest,
    ::testing::Values(PanelCase{{1000, 800}, 1, KeyMoment::kAsSoonAsTheWindowMaps},
                      PanelCase{{1600, 1200}, 2, KeyMoment::kOnceTheCountsShow},
                      PanelCase{{2000, 1500}, 3, KeyMoment::kOnceTheCountsShow}),
    [](const ::testing::TestParamInfo<PanelCase>& test) {
      return std::to_string(test.param.Screen.Width) + "x" +
             std::to_string(test.param.Screen.Height) +
             (test.param.Key == KeyMoment::kAsSoonAsTheWindowMaps ? "KeyAsSoonAsMapped"
                                                                  : "KeyOnceCountsShow");
    });

}  // namespace
}  // namespace pidemo::testing
