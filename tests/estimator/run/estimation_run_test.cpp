/*
 * Runs the estimator on an in-memory screen and checks its geometry, its seeding, the pixels its
 * points raise and how it ends when it cannot go on. Each test builds a RunRig and calls either
 * StartUp, which draws the frame and sets the seed, or Execute, which goes on through sampling to
 * the end. Where hits are checked, the expected picture starts from a second rig that has only
 * started up.
 */
#include "estimator/run/estimation_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/program_termination.h"
#include "tests/estimator/run/run_rig.h"

namespace pidemo {
namespace {

using testing::RunRig;

TEST(EstimationRunTest, GeometryFollowsTheLargestY) {
  struct Case {
    ScreenSize screen;
    std::int32_t side, sample_range, radius, centre, radius_squared;
  };
  // Everything follows from the largest y, one less than the height: 480 rows give 479, a side of
  // 478, a range of 478 * 100 + 1 = 47801, a centre of 478 * 50 = 23900 and a radius of 478 * 25 =
  // 11950.
  for (const Case& c : {Case{{640, 480}, 478, 47801, 11950, 23900, 142802500},
                        Case{{640, 350}, 348, 34801, 8700, 17400, 75690000}}) {
    RunRig rig(c.screen);
    rig.run.StartUp();
    EXPECT_EQ(rig.run.Side, c.side);
    EXPECT_EQ(rig.run.SampleRange, c.sample_range);
    EXPECT_EQ(rig.run.Radius, c.radius);
    EXPECT_EQ(rig.run.Centre, c.centre);
    EXPECT_EQ(rig.run.RadiusSquared, c.radius_squared);
    const int edge = c.side;
    // The drawn circle is in whole pixels: for 480 rows the middle is 479 / 2 = 239 and the radius
    // 479 / 4 = 119, so its top is (239, 120) and its right end (358, 239).
    const int middle = (c.screen.Height - 1) / 2;
    const int radius = (c.screen.Height - 1) / 4;
    for (int corner_x : {0, edge}) {
      for (int corner_y : {0, edge}) {
        EXPECT_EQ(rig.surface.GetPixel(static_cast<std::int16_t>(corner_x),
                                       static_cast<std::int16_t>(corner_y)),
                  15);
      }
    }
    EXPECT_EQ(rig.surface.GetPixel(static_cast<std::int16_t>(middle),
                                   static_cast<std::int16_t>(middle - radius)),
              15);
    EXPECT_EQ(rig.surface.GetPixel(static_cast<std::int16_t>(middle + radius),
                                   static_cast<std::int16_t>(middle)),
              15);
    EXPECT_EQ(
        rig.surface.GetPixel(static_cast<std::int16_t>(middle), static_cast<std::int16_t>(middle)),
        0);
  }
}

// Too tall for any point to be drawn, and the square of the radius no
// longer fits: it wraps, as all of the run's 32-bit arithmetic does.
TEST(EstimationRunTest, RadiusSquaredOfAVeryTallScreenWraps) {
  RunRig rig(ScreenSize{640, 1856});
  rig.run.StartUp();
  EXPECT_EQ(rig.run.Radius, 46350);
  EXPECT_EQ(rig.run.RadiusSquared, -2146644796);  // 46350 * 46350 - 2^32
}

TEST(EstimationRunTest, FirstFivePointsFromSeedZeroRaiseTheirPixels) {
  RunRig frame_only;
  frame_only.run.StartUp();
  RunRig rig;
  rig.StopAfter(5);
  EXPECT_EQ(rig.run.Execute(), 0);
  EXPECT_EQ(rig.run.TotalCount, 5);

  // Five points are too few for a panel refresh, which comes at 2500, so only hits can differ from
  // the bare frame.
  std::vector<std::uint8_t> expected = frame_only.Picture();
  for (const auto& [x, y] : {std::pair{1, 21}, {87, 133}, {179, 441}, {209, 107}, {244, 279}}) {
    expected[static_cast<std::size_t>(y * 640 + x)] += 1;
  }
  EXPECT_EQ(rig.Picture(), expected);
  EXPECT_FALSE(rig.surface.GraphicsOn());
}

TEST(EstimationRunTest, InsideCountsFromSeedZero) {
  for (const auto& [total, inside] : {std::pair{2500, 364}, {5000, 730}, {25000, 3621}}) {
    RunRig rig;
    rig.StopAfter(static_cast<std::uint64_t>(total));
    rig.run.Execute();
    EXPECT_EQ(rig.run.TotalCount, total);
    EXPECT_EQ(rig.run.InsideCount, inside) << "after " << total;
  }
}

TEST(EstimationRunTest, FixedSeedTakesThePlaceOfTheClock) {
  // Seed 0 from a clock that does not read midnight: the counts of seed 0.
  RunRig rig(ScreenSize{640, 480}, {.Hour = 12, .Minute = 34, .Second = 56, .Hundredths = 78});
  // This has to come before Execute, because start-up is what sets the seed.
  rig.run.FixRandomSeed(0);
  rig.StopAfter(2500);
  rig.run.Execute();
  EXPECT_EQ(rig.run.InsideCount, 364);

  // A seed no time of day gives (seconds and hundredths at most 59 and 99).
  RunRig any_seed;
  any_seed.run.FixRandomSeed(0xFFFFFFFF);
  any_seed.run.StartUp();
  EXPECT_EQ(any_seed.run.Random.RandomSeed, 0xFFFFFFFFu);
}

TEST(EstimationRunTest, ScreenTooTallStopsAtTheFirstDrawAfterTheFrame) {
  // The range of 766 * 100 + 1 = 76601 exceeds 65535, the most a 16-bit bound can hold, so the run
  // stops before it counts a point or reaches the scripted keys.
  RunRig rig(ScreenSize{1024, 768});
  rig.StopAfter(10);
  try {
    rig.run.Execute();
    FAIL() << "the run should stop with run-time error 201";
  } catch (const ProgramTermination& termination) {
    EXPECT_EQ(termination.ExitStatus(), 201);
    EXPECT_TRUE(termination.Message().starts_with("Runtime error 201 at "));
  }
  EXPECT_EQ(rig.run.TotalCount, 0);
  EXPECT_EQ(rig.run.SampleRange, 76601);
  EXPECT_EQ(rig.surface.GetPixel(766, 766), 15);  // the square is drawn
  const auto picture = rig.Picture();
  // Looks along row 25 to the right of the square, whose edge is column 766, for any white pixel
  // of the text.
  const bool label_drawn =
      std::any_of(picture.begin() + 25 * 1024 + 767, picture.begin() + 25 * 1024 + 1024,
                  [](std::uint8_t colour) { return colour == 15; });
  EXPECT_TRUE(label_drawn);
  EXPECT_TRUE(rig.surface.GraphicsOn());  // left in graphics mode
}

TEST(EstimationRunTest, LargestScreenThatRunsIs657High) {
  // A side of 655 gives a range of 65501, which fits 16 bits; one more row would give 65601, which
  // does not.
  RunRig rig(ScreenSize{900, 657});
  rig.StopAfter(3);
  EXPECT_EQ(rig.run.Execute(), 0);
  EXPECT_EQ(rig.run.SampleRange, 65501);
}

// On a tiny screen every pixel of the square's interior is hit many times:
// each one must end at min(15, hits), and nothing drawn in white may change.
TEST(EstimationRunTest, HitMapCountsUpToWhiteAndLeavesOutlinesAlone) {
  const ScreenSize screen{48, 40};
  // With a side of 38, this is about 41 hits a pixel, well past the 15 at which a pixel stops
  // rising.
  constexpr std::uint64_t kPoints = 60000;
  RunRig frame_only(screen);
  frame_only.run.StartUp();
  RunRig rig(screen);
  rig.StopAfter(kPoints);
  rig.run.Execute();

  std::vector<int> hits(static_cast<std::size_t>(screen.Width * screen.Height));
  // Replays the run's draws from the same seed 0. Drawing x before y matters: the other order
  // would put the hits elsewhere.
  RandomSource random;
  const auto bound = static_cast<std::uint16_t>(rig.run.SampleRange);
  for (std::uint64_t i = 0; i < kPoints; ++i) {
    // The largest draw, 3800, gives 39, one past the square's edge but still on the 48x40 screen,
    // so the index below stays in range.
    const int x = random.RandomBelow(bound) / 100 + 1;
    const int y = random.RandomBelow(bound) / 100 + 1;
    ++hits[static_cast<std::size_t>(y * screen.Width + x)];
  }
  const auto before = frame_only.Picture();
  const auto after = rig.Picture();
  // Columns from the panel's on are left out: its texts overdraw them.
  for (int y = 0; y < screen.Height; ++y) {
    for (int x = 0; x < rig.run.Side; ++x) {
      const auto i = static_cast<std::size_t>(y * screen.Width + x);
      const int expected = before[i] == 15 ? 15 : std::min(15, hits[i]);
      EXPECT_EQ(after[i], expected) << "pixel " << x << "," << y;
    }
  }
}

TEST(EstimationRunTest, NoDisplayEndsWithTheGraphicsErrorBeforeAnyPoint) {
  // Four different values show each one's place in the seed: from the top byte down, Second 3,
  // Hundredths 4, Hour 1 and Minute 2 give 0x03040102.
  RunRig rig(std::nullopt, {.Hour = 1, .Minute = 2, .Second = 3, .Hundredths = 4});
  rig.StopAfter(1);
  try {
    rig.run.Execute();
    FAIL() << "the run should end with the graphics error";
  } catch (const ProgramTermination& termination) {
    EXPECT_EQ(termination.ExitStatus(), 1);
    EXPECT_EQ(termination.Message(), "Graphics Error: Graphics not initialized (use InitGraph)\n");
  }
  EXPECT_EQ(rig.run.GraphDriver, GraphicsSurface::kNotDetected);
  EXPECT_EQ(rig.run.TotalCount, 0);
  EXPECT_EQ(rig.run.Random.RandomSeed, 0x03040102u);  // seeded, never drawn from
}

}  // namespace
}  // namespace pidemo
