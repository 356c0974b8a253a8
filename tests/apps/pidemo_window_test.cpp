// pidemo as a user meets it: its window on an X server of the test's own,
// real key events typed at it, its picture read back from the screen.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/apps/child_process.h"
#include "tests/apps/panel_on_screen.h"
#include "tests/apps/pidemo_on_x.h"
#include "tests/apps/screen_in_window.h"
#include "tests/apps/stopped_clock.h"
#include "tests/apps/x_session.h"
#include "tests/apps/xvfb_server.h"
#include "tests/estimator/run/run_rig.h"

namespace pidemo::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// How long a change that should come may keep us waiting; nothing waits
// this long when all is well.
constexpr std::chrono::milliseconds kChangeTimeout = 5s;
// Two screenshots this far apart that are the same show a frozen picture:
// while the run samples, the hit map changes many times within it. It is
// also long enough for a key press to have been handled.
constexpr std::chrono::milliseconds kStillness = 200ms;

// The frame as the run draws it on the 640x480 screen.
constexpr int kSquareEdge = 478;
constexpr int kCircleCentre = 239;
constexpr int kCircleRadius = 119;
constexpr int kLabelRows[] = {25, 55, 85, 115, 145};
// From this row and column on, points land half as often as above and left
// of it (the random source favours small values).
constexpr int kSparseHits = 178;

struct Key {
  XKeySym Symbol;
  std::vector<XKeySym> Modifiers;
  const char* Name;
};
const Key kLetterA{XK_a, {}, "a"};
const Key kLetterB{XK_b, {}, "b"};
const Key kCtrlC{XK_c, {XK_Control_L}, "CtrlC"};
const Key kF11{XK_F11, {}, "F11"};
const Key kCtrlPause{XK_Pause, {XK_Control_L}, "CtrlPause"};

class PidemoWindowTest : public PidemoOnX {
 protected:
  void SetUp() override { RequireTool(XvfbServer::IsInstalled() ? nullptr : "Xvfb"); }

  void Launch(WindowSize screen = {1600, 1200}) { PidemoOnX::Launch(screen); }

  // The frame is on the screen once the square's top-left corner is.
  void AwaitFirstFrame() {
    ASSERT_TRUE(Eventually(
        [&] {
          first_frame_ = Capture();
          const Screenshot& shot = first_frame_;
          return ScreenInWindow::Expected({shot.Width, shot.Height}).Pixel(shot, 0, 0) == kWhite;
        },
        kPatience))
        << "pidemo's window never showed the frame";
  }

  long HitMap() {
    const Screenshot shot = Capture();
    return HitMapTotal(shot, ScreenInWindow::Expected({shot.Width, shot.Height}));
  }

  // While the run samples, the panel's counts change with every refresh and
  // the hit map with most points: no two frames are alike. (The hit map
  // alone is no sign for long: a fast machine turns it white within a
  // second.)
  void ExpectSampling() {
    const Screenshot before = Capture();
    EXPECT_TRUE(Eventually([&] { return Capture() != before; }, kChangeTimeout))
        << "the picture stopped changing";
  }

  void ExpectFrozen() {
    Screenshot previous = Capture();
    EXPECT_TRUE(Eventually(
        [&] {
          std::this_thread::sleep_for(kStillness);
          Screenshot next = Capture();
          const bool still = next == previous;
          previous = std::move(next);
          return still;
        },
        kChangeTimeout))
        << "the picture never stopped changing";
    EXPECT_TRUE(pidemo_->IsRunning()) << "pidemo ended instead of freezing the picture";
  }

  void Press(const Key& key) { x_->PressKey(key.Symbol, key.Modifiers); }

  // Keys that should change nothing in the run; those among them that
  // toggle full screen ask it of a window manager, in that order (true to
  // enter). Waits for the window to have asked, which it does once it has
  // handed the keys to the run, then gives the run time to have read them
  // before looking.
  void PressWithoutEffect(const std::vector<Key>& keys,
                          const std::vector<bool>& full_screen_requests = {}) {
    for (const Key& key : keys) Press(key);
    EXPECT_EQ(x_->AwaitFullScreenRequests(window_, full_screen_requests.size(), kChangeTimeout),
              full_screen_requests);
    std::this_thread::sleep_for(kStillness);
  }

  void ExpectEnd(int exit_status, const std::string& standard_error) {
    const std::optional<ProcessEnd> end = pidemo_->WaitForEnd(kPatience);
    ASSERT_TRUE(end) << "pidemo did not end";
    EXPECT_EQ(end->Signal, 0);
    EXPECT_EQ(end->ExitStatus, exit_status);
    EXPECT_EQ(pidemo_->StandardError(), standard_error);
  }

  Screenshot first_frame_;
};

struct ScreenCase {
  WindowSize Screen;
  int Scale;
};
void PrintTo(const ScreenCase& screen, std::ostream* out) {
  *out << screen.Screen.Width << "x" << screen.Screen.Height << " at scale " << screen.Scale;
}

class PidemoScreenTest : public PidemoWindowTest,
                         public ::testing::WithParamInterface<ScreenCase> {};

int CountOf(std::uint32_t colour, const Screenshot& shot, ScreenInWindow screen, int x0, int y0,
            int x1, int y1) {
  int count = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) count += screen.Pixel(shot, x, y) == colour ? 1 : 0;
  }
  return count;
}

// Stopped at once, the hit map has had no time to turn any pixel white:
// every white pixel is then the frame's.
TEST_P(PidemoScreenTest, ShowsTheFrameAtTheLargestScaleThatFits) {
  ASSERT_NO_FATAL_FAILURE(Launch(GetParam().Screen));
  Press(kLetterA);
  ASSERT_NO_FATAL_FAILURE(AwaitFirstFrame());
  ASSERT_NO_FATAL_FAILURE(ExpectFrozen());

  const Screenshot shot = Capture();
  const int scale = GetParam().Scale;
  ASSERT_EQ((WindowSize{shot.Width, shot.Height}),
            (WindowSize{ScreenInWindow::kWidth * scale, ScreenInWindow::kHeight * scale}));
  const ScreenInWindow screen{scale, 0, 0};
  EXPECT_TRUE(ShowsSquarePixelsOnBlack(shot, screen));

  // The square's outline spans 0..478 on both axes. No point lands on its
  // top or left edge, nor beyond it in row and column 0.
  const int edge_length = kSquareEdge + 1;
  EXPECT_EQ(CountOf(kWhite, shot, screen, 0, 0, kSquareEdge, 0), edge_length);
  EXPECT_EQ(CountOf(kWhite, shot, screen, 0, 0, 0, kSquareEdge), edge_length);
  EXPECT_EQ(CountOf(kWhite, shot, screen, kSquareEdge, 0, kSquareEdge, kSquareEdge), edge_length);
  EXPECT_EQ(CountOf(kWhite, shot, screen, 0, kSquareEdge, kSquareEdge, kSquareEdge), edge_length);
  EXPECT_EQ(CountOf(kBlack, shot, screen, kSquareEdge + 1, 0, ScreenInWindow::kWidth - 1, 0),
            ScreenInWindow::kWidth - edge_length);
  EXPECT_EQ(CountOf(kBlack, shot, screen, 0, kSquareEdge + 1, 0, ScreenInWindow::kHeight - 1),
            ScreenInWindow::kHeight - edge_length);

  // The circle: white all the way round, and nothing else white where the
  // hit map turns pixels white last (should the key have come late).
  int angles_on_circle = 0;
  for (int degrees = 0; degrees < 360; ++degrees) {
    const double angle = degrees * std::numbers::pi / 180.0;
    const int x = static_cast<int>(std::lround(kCircleCentre + kCircleRadius * std::cos(angle)));
    const int y = static_cast<int>(std::lround(kCircleCentre + kCircleRadius * std::sin(angle)));
    angles_on_circle += CountOf(kWhite, shot, screen, x - 1, y - 1, x + 1, y + 1) > 0 ? 1 : 0;
  }
  EXPECT_EQ(angles_on_circle, 360);
  int white_off_circle = 0;
  for (int y = kSparseHits; y < kSquareEdge; ++y) {
    for (int x = kSparseHits; x < kSquareEdge; ++x) {
      const double distance = std::hypot(x - kCircleCentre, y - kCircleCentre);
      const bool near_circle = std::abs(distance - kCircleRadius) <= 1.5;
      white_off_circle += !near_circle && screen.Pixel(shot, x, y) == kWhite ? 1 : 0;
    }
  }
  EXPECT_EQ(white_off_circle, 0);

  // The five labels, right of the square.
  for (const int row : kLabelRows) {
    EXPECT_GT(
        CountOf(kWhite, shot, screen, kSquareEdge + 1, row, ScreenInWindow::kWidth - 1, row + 7), 0)
        << "label at row " << row;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, PidemoScreenTest,
                         ::testing::Values(ScreenCase{{1000, 800}, 1}, ScreenCase{{1600, 1200}, 2},
                                           ScreenCase{{2000, 1500}, 3}),
                         [](const ::testing::TestParamInfo<ScreenCase>& test) {
                           return std::to_string(test.param.Screen.Width) + "x" +
                                  std::to_string(test.param.Screen.Height);
                         });

TEST_F(PidemoWindowTest, KeepsSquarePixelsOnBlackBordersWhenResized) {
  struct Resize {
    WindowSize Window;
    ScreenInWindow Screen;
  };
  const auto expect_shown = [&](const Resize& resize) {
    x_->PlaceAt(window_, resize.Window.Width, resize.Window.Height);
    EXPECT_TRUE(Eventually(
        [&] {
          const Screenshot shot = Capture();
          return WindowSize{shot.Width, shot.Height} == resize.Window &&
                 resize.Screen.Pixel(shot, 0, 0) == kWhite &&
                 ShowsSquarePixelsOnBlack(shot, resize.Screen);
        },
        kChangeTimeout))
        << "not shown at scale " << resize.Screen.Scale << " in " << resize.Window.Width << "x"
        << resize.Window.Height;
  };
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(AwaitFirstFrame());

  expect_shown({{1400, 1040}, {2, 60, 40}});
  Press(kLetterA);
  ASSERT_NO_FATAL_FAILURE(ExpectFrozen());
  expect_shown({{700, 600}, {1, 30, 60}});
  expect_shown({{1290, 970}, {2, 5, 5}});

  Press(kLetterB);
  ExpectEnd(0, "");
}

// The brightest channel of a window pixel.
int Brightness(std::uint32_t colour) {
  return static_cast<int>(std::max({colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF}));
}

// A desktop smaller than the screen (a small VNC desktop): the window fits
// it and shows all of the screen, shrunk. Stopped at once, the hit map is
// still dark, so what is bright is the frame's: the square's outline, the
// circle and the panel's texts, each where the shrunk screen puts it.
TEST_F(PidemoWindowTest, FitsASmallDesktopWithTheWholeScreenShrunk) {
  constexpr WindowSize kDesktop{320, 200};
  ASSERT_NO_FATAL_FAILURE(Launch(kDesktop));
  Press(kLetterA);
  const WindowArea area = x_->AreaOf(window_);
  EXPECT_GE(area.Left, 0);
  EXPECT_GE(area.Top, 0);
  EXPECT_LE(area.Left + area.Width, kDesktop.Width);
  EXPECT_LE(area.Top + area.Height, kDesktop.Height);
  // As large as the desktop allows with the screen's aspect: its height.
  EXPECT_EQ((WindowSize{area.Width, area.Height}), (WindowSize{267, 200}));

  const WindowSize window{area.Width, area.Height};
  const ShrunkScreenInWindow screen = ShrunkScreenInWindow::Expected(window);
  ASSERT_TRUE(Eventually(
      [&] { return Brightness(Capture().At(screen.Column(0), screen.Row(0))) > 0x40; }, kPatience))
      << "pidemo's window never showed the frame";
  ASSERT_NO_FATAL_FAILURE(ExpectFrozen());
  const Screenshot shot = Capture();
  ASSERT_EQ((WindowSize{shot.Width, shot.Height}), window);

  // A line one screen pixel wide covers at least half of its share of the
  // window pixel it shows in.
  const int line = static_cast<int>(255.0 * screen.Height / ScreenInWindow::kHeight / 2);
  const auto lit = [&](int screen_x, int screen_y) {
    const int x = screen.Column(screen_x);
    const int y = screen.Row(screen_y);
    int brightest = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (x + dx < 0 || y + dy < 0 || x + dx >= shot.Width || y + dy >= shot.Height) continue;
        brightest = std::max(brightest, Brightness(shot.At(x + dx, y + dy)));
      }
    }
    return brightest >= line;
  };
  int outline_unlit = 0;
  for (int along = 0; along <= kSquareEdge; ++along) {
    outline_unlit += lit(along, 0) ? 0 : 1;
    outline_unlit += lit(along, kSquareEdge) ? 0 : 1;
    outline_unlit += lit(0, along) ? 0 : 1;
    outline_unlit += lit(kSquareEdge, along) ? 0 : 1;
  }
  // Its bottom edge shows in the window's last row: nothing is cut off below.
  EXPECT_EQ(outline_unlit, 0) << "screen pixels of the square's outline not in sight";
  int circle_unlit = 0;
  for (int degrees = 0; degrees < 360; ++degrees) {
    const double angle = degrees * std::numbers::pi / 180.0;
    circle_unlit +=
        lit(static_cast<int>(std::lround(kCircleCentre + kCircleRadius * std::cos(angle))),
            static_cast<int>(std::lround(kCircleCentre + kCircleRadius * std::sin(angle))))
            ? 0
            : 1;
  }
  EXPECT_EQ(circle_unlit, 0) << "degrees of the circle not in sight";

  // Each label and the value of Pi, right of the square; Pi's last digit
  // ends at the screen's column 637, so the window shows the screen's right
  // end.
  for (const int row : kLabelRows) EXPECT_TRUE(lit(kSquareEdge + 12, row + 3)) << "row " << row;
  constexpr int kPiRow = 100;
  constexpr int kPiLastDigit = 630;
  int brightest_of_last_digit = 0;
  for (int y = screen.Row(kPiRow); y <= screen.Row(kPiRow + 7); ++y) {
    for (int x = screen.Column(kPiLastDigit); x <= screen.Column(kPiLastDigit + 7); ++x) {
      brightest_of_last_digit = std::max(brightest_of_last_digit, Brightness(shot.At(x, y)));
    }
  }
  EXPECT_GE(brightest_of_last_digit, line) << "Pi's last digit is not in sight";
  // Below the panel, right of the square, the screen is black.
  int lit_below_panel = 0;
  for (int y = screen.Row(180); y < window.Height; ++y) {
    for (int x = screen.Column(481); x < window.Width; ++x) {
      lit_below_panel += shot.At(x, y) == kBlack ? 0 : 1;
    }
  }
  EXPECT_EQ(lit_below_panel, 0);
  // Averaged, not sampled: the outline's pixels are greys no palette colour
  // is, where sampling would show each screen pixel's colour or skip it.
  EXPECT_FALSE(ColourNumber(shot.At(screen.Column(kSquareEdge / 2), screen.Row(0))))
      << std::hex << shot.At(screen.Column(kSquareEdge / 2), screen.Row(0));
}

// A window made smaller than the screen by its user shows all of the screen
// shrunk, black bars beside or above and below it; made larger again, the
// screen at a whole scale once more. The picture is frozen at scale 1
// first, so that each shrunk picture is known to the pixel: the screen's,
// averaged over each window pixel.
TEST_F(PidemoWindowTest, AWindowSmallerThanTheScreenShowsAllOfItLetterboxed) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(AwaitFirstFrame());
  Press(kLetterA);
  ASSERT_NO_FATAL_FAILURE(ExpectFrozen());
  constexpr WindowSize kScreenSize{ScreenInWindow::kWidth, ScreenInWindow::kHeight};
  x_->PlaceAt(window_, kScreenSize.Width, kScreenSize.Height);
  Screenshot full;
  ASSERT_TRUE(Eventually(
      [&] {
        full = Capture();
        if (WindowSize{full.Width, full.Height} != kScreenSize ||
            !ShowsSquarePixelsOnBlack(full, {1, 0, 0})) {
          return false;
        }
        // Drawn anew, not what is left of the larger window: the square's
        // far corner is at 478,478.
        for (int along = 0; along <= kSquareEdge; ++along) {
          if (full.At(kSquareEdge, along) != kWhite || full.At(along, kSquareEdge) != kWhite) {
            return false;
          }
        }
        return true;
      },
      kChangeTimeout))
      << "not shown at scale 1 in a window of the screen's size";

  struct Resize {
    WindowSize Window;
    ShrunkScreenInWindow Screen;
  };
  const Resize resizes[] = {
      {{400, 400}, {0, 50, 400, 300}},  // bars above and below
      {{500, 240}, {90, 0, 320, 240}},  // bars left and right
      {{639, 479}, {0, 0, 639, 479}},   // one pixel short each way
      {{101, 330}, {0, 127, 101, 76}},  // tiny
  };
  for (const Resize& resize : resizes) {
    const Screenshot expected = resize.Screen.Shrink(full, resize.Window);
    x_->PlaceAt(window_, resize.Window.Width, resize.Window.Height);
    long apart = 0;
    EXPECT_TRUE(Eventually(
        [&] {
          apart = PixelsApart(Capture(), expected, 1);
          return apart == 0;
        },
        kChangeTimeout))
        << apart << " pixels are not the whole screen shrunk to " << resize.Screen.Width << "x"
        << resize.Screen.Height << " in " << resize.Window.Width << "x" << resize.Window.Height;
  }

  // The frozen picture was kept through it all.
  x_->PlaceAt(window_, 700, 600);
  EXPECT_TRUE(Eventually(
      [&] {
        const Screenshot shot = Capture();
        const ScreenInWindow screen{1, 30, 60};
        if (WindowSize{shot.Width, shot.Height} != WindowSize{700, 600}) return false;
        for (int y = 0; y < kScreenSize.Height; ++y) {
          for (int x = 0; x < kScreenSize.Width; ++x) {
            if (screen.Pixel(shot, x, y) != full.At(x, y)) return false;
          }
        }
        return ShowsSquarePixelsOnBlack(shot, screen);
      },
      kChangeTimeout))
      << "the frozen picture is not the same at scale 1 again";
  Press(kLetterB);
  ExpectEnd(0, "");
}

// The colour numbers of the 640x480 screen as the window shows it; 16 for
// a colour that is none of the palette's.
std::vector<std::uint8_t> ColourNumbersShown(const Screenshot& shot, ScreenInWindow screen) {
  std::vector<std::uint8_t> numbers;
  numbers.reserve(static_cast<std::size_t>(ScreenInWindow::kWidth * ScreenInWindow::kHeight));
  for (int y = 0; y < ScreenInWindow::kHeight; ++y) {
    for (int x = 0; x < ScreenInWindow::kWidth; ++x) {
      numbers.push_back(
          static_cast<std::uint8_t>(ColourNumber(screen.Pixel(shot, x, y)).value_or(16)));
    }
  }
  return numbers;
}

// The same run without a window, from seed 0, stopped in the pass that
// draws the given point: its picture's colour numbers.
std::vector<std::uint8_t> ReplayedPicture(std::uint64_t points) {
  RunRig replay;
  replay.run.FixRandomSeed(0);
  replay.StopAfter(points);
  replay.run.Execute();
  std::vector<std::uint8_t> numbers = replay.Picture();
  for (std::uint8_t& number : numbers) number &= 0x0F;
  return numbers;
}

// Whether no pixel of `picture` is above the one of `bound`.
bool NowhereAbove(const std::vector<std::uint8_t>& picture,
                  const std::vector<std::uint8_t>& bound) {
  for (std::size_t i = 0; i < picture.size(); ++i) {
    if (picture[i] > bound[i]) return false;
  }
  return true;
}

enum class KeyMoment {
  // Seen at one of the first polls: the hit map is still dark, and each
  // point drawn shows.
  kAsSoonAsTheWindowMaps,
  // A fast machine has turned the hit map almost white by then.
  kOnceTheHitMapHasGrown,
};
void PrintTo(KeyMoment moment, std::ostream* out) {
  *out << (moment == KeyMoment::kAsSoonAsTheWindowMaps ? "key as soon as the window maps"
                                                       : "key once the hit map has grown");
}

class PidemoFrozenHitMapTest : public PidemoWindowTest,
                               public ::testing::WithParamInterface<KeyMoment> {};

// The hit map grows while the run samples, and the key freezes the picture
// where the run stopped. With the clock stopped at midnight the run is seed
// 0's, so the frozen picture must be, to the pixel, that of a run without a
// window from seed 0 stopped after the refresh that the panel shows and
// before the next. In that range only hits change the picture, and they
// only raise pixels, so the last point of the range whose picture is
// nowhere above the window's is the one where the key was seen (or a later
// one, for hits on white), found by bisection. This is what the freeze
// must keep, beyond a still picture: every hit drawn until the key, and
// nothing else.
TEST_P(PidemoFrozenHitMapTest, HitMapGrowsUntilAKeyFreezesIt) {
  const std::optional<EnvironmentChanges> clock = ClockStoppedAtMidnight();
  RequireTool(clock ? nullptr : "libfaketime");
  if (!clock) return;
  ASSERT_NO_FATAL_FAILURE(PidemoOnX::Launch({1000, 800}, *clock));
  if (GetParam() == KeyMoment::kAsSoonAsTheWindowMaps) Press(kLetterA);
  ASSERT_NO_FATAL_FAILURE(AwaitFirstFrame());
  if (GetParam() == KeyMoment::kOnceTheHitMapHasGrown) {
    const long at_first_frame = HitMapTotal(
        first_frame_, ScreenInWindow::Expected({first_frame_.Width, first_frame_.Height}));
    EXPECT_TRUE(Eventually([&] { return HitMap() > at_first_frame; }, kChangeTimeout))
        << "the hit map did not grow from " << at_first_frame;
    Press(kLetterA);
  }
  ASSERT_NO_FATAL_FAILURE(ExpectFrozen());

  const Screenshot shot = Capture();
  const ScreenInWindow screen = ScreenInWindow::Expected({shot.Width, shot.Height});
  const std::vector<std::uint8_t> shown = ColourNumbersShown(shot, screen);
  // Blank before the first refresh; the first poll follows the first point.
  const std::optional<std::int64_t> total = TotalShown(shot, screen);
  if (GetParam() == KeyMoment::kOnceTheHitMapHasGrown) {
    ASSERT_TRUE(total) << "no total shown, though the hit map grew";
  }
  auto first = static_cast<std::uint64_t>(total.value_or(1));
  std::uint64_t last = static_cast<std::uint64_t>(total.value_or(0)) + 2499;
  ASSERT_TRUE(NowhereAbove(ReplayedPicture(first), shown))
      << "the window shows less than seed 0's run at " << first;
  while (first < last) {
    const std::uint64_t middle = first + (last - first + 1) / 2;
    if (NowhereAbove(ReplayedPicture(middle), shown)) {
      first = middle;
    } else {
      last = middle - 1;
    }
  }
  RecordProperty("StoppedAfter", std::to_string(first));
  RecordProperty("HitMapTotal", std::to_string(HitMapTotal(shot, screen)));
  EXPECT_TRUE(ReplayedPicture(first) == shown)
      << "the frozen picture is not seed 0's at any point from " << total.value_or(1) << " to "
      << total.value_or(0) + 2499;
}

INSTANTIATE_TEST_SUITE_P(Keys, PidemoFrozenHitMapTest,
                         ::testing::Values(KeyMoment::kAsSoonAsTheWindowMaps,
                                           KeyMoment::kOnceTheHitMapHasGrown),
                         [](const ::testing::TestParamInfo<KeyMoment>& test) {
                           return test.param == KeyMoment::kAsSoonAsTheWindowMaps
                                      ? "AsSoonAsTheWindowMaps"
                                      : "OnceTheHitMapHasGrown";
                         });

TEST_F(PidemoWindowTest, CursorFunctionAndFullScreenKeysNeitherStopNorEnd) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(AwaitFirstFrame());
  // F11 into full screen, Alt+Enter out again once the window has asked
  // (typed before, it would be merged with F11 into no change at all).
  const std::vector<Key> entering = {{XK_Left, {}, "Left"}, {XK_F1, {}, "F1"}, kF11};
  const std::vector<Key> leaving = {{XK_Return, {XK_Alt_L}, "AltEnter"}, {XK_Home, {}, "Home"}};
  PressWithoutEffect(entering, {true});
  PressWithoutEffect(leaving, {false});
  ExpectSampling();

  Press(kLetterA);
  ExpectFrozen();
  PressWithoutEffect(entering, {true});
  PressWithoutEffect(leaving, {false});
  EXPECT_TRUE(pidemo_->IsRunning());
  Press(kLetterB);
  ExpectEnd(0, "");
}

// Without a window manager, SDL waits some 100 ms at each full-screen
// change for one to answer, and the window's thread waits with it. Keys
// typed meanwhile must still reach the run each on its own (the run reads
// two keys that come together as the first one alone, and an F11 reads as
// nothing), and toggles typed faster than they are carried out must not
// pile up into seconds of waiting.
TEST_F(PidemoWindowTest, ACharacterKeyRightAfterTwoFullScreenTogglesStopsTheRun) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(AwaitFirstFrame());
  ExpectSampling();
  Press(kF11);
  Press(kF11);
  Press(kLetterA);
  ExpectFrozen();
  Press(kLetterB);
  ExpectEnd(0, "");
}

TEST_F(PidemoWindowTest, ABurstOfFullScreenTogglesNeitherFreezesTheTitleNorLosesAKey) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(AwaitFirstFrame());
  ExpectSampling();
  // Thirty presses a second for ten seconds, the letter at nine.
  constexpr int kPresses = 300;
  constexpr int kLetterAt = 270;
  constexpr auto kApart = 33ms;
  // While the run samples, the title tells a new total four times a second.
  constexpr auto kFrozenTitle = 2s;
  std::string title = x_->TitleOf(window_);
  auto last_change = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration longest_still{};
  for (int press = 0; press < kPresses; ++press) {
    Press(press == kLetterAt ? kLetterA : kF11);
    std::this_thread::sleep_for(kApart);
    if (press >= kLetterAt) continue;
    const auto now = std::chrono::steady_clock::now();
    std::string next = x_->TitleOf(window_);
    if (next != title) {
      title = std::move(next);
      last_change = now;
    }
    longest_still = std::max(longest_still, now - last_change);
  }
  EXPECT_LT(longest_still, kFrozenTitle)
      << "the title stood still for "
      << std::chrono::duration_cast<std::chrono::milliseconds>(longest_still).count() << " ms";
  ExpectFrozen();
  EXPECT_TRUE(Eventually(
      [&] { return x_->TitleOf(window_).find("stopped: press a key to end") != std::string::npos; },
      kChangeTimeout))
      << x_->TitleOf(window_);
  Press(kLetterB);
  ExpectEnd(0, "");
}

struct KeyPair {
  Key First;
  Key Second;
};
void PrintTo(const KeyPair& keys, std::ostream* out) {
  *out << keys.First.Name << " then " << keys.Second.Name;
}

class PidemoTwoKeysTest : public PidemoWindowTest, public ::testing::WithParamInterface<KeyPair> {};

TEST_P(PidemoTwoKeysTest, TheFirstStopsTheSecondEndsWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(AwaitFirstFrame());
  ExpectSampling();
  Press(GetParam().First);
  ExpectFrozen();
  Press(GetParam().Second);
  ExpectEnd(0, "");
}

INSTANTIATE_TEST_SUITE_P(Keys, PidemoTwoKeysTest,
                         ::testing::Values(KeyPair{kLetterA, kLetterB}, KeyPair{kCtrlC, kCtrlC},
                                           KeyPair{{XK_Escape, {}, "Esc"},
                                                   {XK_Return, {}, "Enter"}}),
                         [](const ::testing::TestParamInfo<KeyPair>& test) {
                           return std::string(test.param.First.Name) + "Then" +
                                  test.param.Second.Name;
                         });

enum class Phase { Sampling, Frozen };

std::string PhaseName(Phase phase) { return phase == Phase::Sampling ? "Sampling" : "Frozen"; }
void PrintTo(Phase phase, std::ostream* out) { *out << PhaseName(phase); }

// Brings the run into the phase: sampling as it starts, or frozen by a key.
class PidemoPhaseTest : public PidemoWindowTest {
 protected:
  void LaunchInto(Phase phase) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(AwaitFirstFrame());
    ExpectSampling();
    if (phase == Phase::Frozen) {
      Press(kLetterA);
      ExpectFrozen();
    }
  }
};

enum class Interrupt { CtrlPause, Signal };

struct InterruptCase {
  Interrupt How;
  Phase When;
};
std::string InterruptName(Interrupt how) {
  return how == Interrupt::CtrlPause ? "CtrlPause" : "Sigint";
}

void PrintTo(const InterruptCase& interrupt, std::ostream* out) {
  *out << InterruptName(interrupt.How) << " while " << PhaseName(interrupt.When);
}

class PidemoInterruptTest : public PidemoPhaseTest,
                            public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(PidemoInterruptTest, WritesCaretCAndEndsWithStatus255) {
  ASSERT_NO_FATAL_FAILURE(LaunchInto(GetParam().When));
  if (GetParam().How == Interrupt::CtrlPause) {
    Press(kCtrlPause);
  } else {
    pidemo_->SendSignal(SIGINT);
  }
  ExpectEnd(255, "^C\n");
}

INSTANTIATE_TEST_SUITE_P(Interrupts, PidemoInterruptTest,
                         ::testing::Values(InterruptCase{Interrupt::CtrlPause, Phase::Sampling},
                                           InterruptCase{Interrupt::CtrlPause, Phase::Frozen},
                                           InterruptCase{Interrupt::Signal, Phase::Sampling},
                                           InterruptCase{Interrupt::Signal, Phase::Frozen}),
                         [](const ::testing::TestParamInfo<InterruptCase>& test) {
                           return std::string(test.param.How == Interrupt::CtrlPause ? "CtrlPause"
                                                                                     : "Sigint") +
                                  "While" + PhaseName(test.param.When);
                         });

class PidemoCloseTest : public PidemoPhaseTest, public ::testing::WithParamInterface<Phase> {};

TEST_P(PidemoCloseTest, ClosingTheWindowEndsWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(LaunchInto(GetParam()));
  x_->RequestClose(window_);
  ExpectEnd(0, "");
}

INSTANTIATE_TEST_SUITE_P(Phases, PidemoCloseTest, ::testing::Values(Phase::Sampling, Phase::Frozen),
                         [](const ::testing::TestParamInfo<Phase>& test) {
                           return "While" + PhaseName(test.param);
                         });

// Another client ending the window, as a window manager or xkill may: a
// close, like the user's.
enum class OtherClient { DestroysTheWindow, KillsTheConnection };

struct OtherClientCase {
  OtherClient How;
  Phase When;
};
std::string OtherClientName(OtherClient how) {
  return how == OtherClient::DestroysTheWindow ? "DestroysTheWindow" : "KillsTheConnection";
}
void PrintTo(const OtherClientCase& other, std::ostream* out) {
  *out << OtherClientName(other.How) << " while " << PhaseName(other.When);
}

class PidemoOtherClientTest : public PidemoPhaseTest,
                              public ::testing::WithParamInterface<OtherClientCase> {};

TEST_P(PidemoOtherClientTest, EndsWithStatusZeroAsAClose) {
  ASSERT_NO_FATAL_FAILURE(LaunchInto(GetParam().When));
  if (GetParam().How == OtherClient::DestroysTheWindow) {
    x_->DestroyWindow(window_);
  } else {
    x_->KillClientOf(window_);
  }
  ExpectEnd(0, "");
}

INSTANTIATE_TEST_SUITE_P(
    Clients, PidemoOtherClientTest,
    ::testing::Values(OtherClientCase{OtherClient::DestroysTheWindow, Phase::Sampling},
                      OtherClientCase{OtherClient::DestroysTheWindow, Phase::Frozen},
                      OtherClientCase{OtherClient::KillsTheConnection, Phase::Sampling},
                      OtherClientCase{OtherClient::KillsTheConnection, Phase::Frozen}),
    [](const ::testing::TestParamInfo<OtherClientCase>& test) {
      return OtherClientName(test.param.How) + "While" + PhaseName(test.param.When);
    });

// The server may close the connection while the program is writing to it:
// the write then raises SIGPIPE before Xlib has read that the connection is
// gone, and that too must end as a close. Sent by the test, the signal comes
// every time rather than once in a few thousand kills.
TEST_F(PidemoPhaseTest, ASigpipeOnTheKilledConnectionEndsAsAClose) {
  ASSERT_NO_FATAL_FAILURE(LaunchInto(Phase::Sampling));
  pidemo_->SendSignal(SIGPIPE);
  x_->KillClientOf(window_);
  ExpectEnd(0, "");
}

// The X server going away under the program: one line that names the
// display, status 1, whether the server shuts down or dies.
class PidemoLostDisplayTest : public PidemoPhaseTest, public ::testing::WithParamInterface<int> {};

TEST_P(PidemoLostDisplayTest, WritesOneLineNamingTheDisplayAndEndsWithStatusOne) {
  ASSERT_NO_FATAL_FAILURE(LaunchInto(Phase::Sampling));
  // The test's own connection would break too, and Xlib end the test.
  x_.reset();
  server_->Stop(GetParam());
  ExpectEnd(1, "pidemo: lost the X display \"" + server_->DisplayName() + "\"\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, PidemoLostDisplayTest, ::testing::Values(SIGTERM, SIGKILL),
                         [](const ::testing::TestParamInfo<int>& test) {
                           return test.param == SIGTERM ? "ServerShutsDown" : "ServerDies";
                         });

}  // namespace
}  // namespace pidemo::testing
