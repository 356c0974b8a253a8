/*
 * Compares a run moved ahead by FastForward with one that samples all the way to the same point
 * count. JumpedRun samples up to a first count and then asks for the jump, SampledRun does without
 * it, and OutcomeOf takes from either rig the random state, the counts, the last point, the
 * panel's texts and the picture. The jump needs a square that is already white, so the accepted
 * cases first sample tens of millions of points, while a run of three million is refused and must
 * stay as it was.
 */
#include "estimator/orbit/orbit_fast_forward.h"

#include <gtest/gtest.h>

#include <string>

#include "estimator/orbit/orbit_counter.h"
#include "tests/estimator/run/run_rig.h"

namespace pidemo {
namespace {

using testing::RunRig;

// RandomSeed belongs to the result because two runs continue alike only from the same state, which
// equal counts and pixels alone would not show.
struct Outcome {
  std::uint32_t RandomSeed;
  std::int64_t TotalCount;
  std::int64_t InsideCount;
  std::int32_t SampleX;
  std::int32_t SampleY;
  std::string Texts;
  std::vector<std::uint8_t> Picture;

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome OutcomeOf(const RunRig& rig) {
  const EstimationRun& run = rig.run;
  const StatisticsPanel& panel = run.Panel;
  return {run.Random.RandomSeed,
          run.TotalCount,
          run.InsideCount,
          run.SampleX,
          run.SampleY,
          std::string(panel.InsideText()) + "|" + std::string(panel.TotalText()) + "|" +
              std::string(panel.ApproxText()) + "|" + std::string(panel.ErrorText()),
          rig.Picture()};
}

// Sampled to `sampled` points, then jumped to `points`; false if the jump
// was refused.
bool JumpedRun(RunRig& rig, std::uint32_t seed, std::uint64_t sampled, std::uint64_t points,
               const OrbitCounter& counter) {
  rig.StopAfter(sampled);
  // The seed is fixed before StartUp both here and in SampledRun, so the two runs draw the same
  // points up to `sampled`.
  rig.run.FixRandomSeed(seed);
  rig.run.StartUp();
  rig.run.Sample();
  return FastForward(rig.run, rig.surface, counter, points);
}

Outcome SampledRun(RunRig& rig, std::uint32_t seed, std::uint64_t points) {
  rig.StopAfter(points);
  rig.run.FixRandomSeed(seed);
  rig.run.StartUp();
  rig.run.Sample();
  return OutcomeOf(rig);
}

// Seeds 0 and 1 start on different parities; 12:34:56.78's seed too.
TEST(OrbitFastForwardTest, JumpGivesTheSampledRun) {
  struct Case {
    ScreenSize Screen;
    std::uint32_t Seed;
    std::uint64_t Sampled;
    std::uint64_t Points;
  };
  // The panel refreshes every 2500 points. 47,502,499 and 30,002,499 stop one point short of a
  // refresh, so the panel must still show the values of the refresh before; 60,000,000 and
  // 45,002,500 stop right on one.
  const Case cases[] = {
      {{640, 480}, 0, 40'000'000, 40'000'001}, {{640, 480}, 0, 40'000'000, 47'502'499},
      {{640, 480}, 1, 40'000'000, 60'000'000}, {{640, 350}, 0x384E0C22, 30'000'000, 45'002'500},
      {{640, 350}, 7, 30'000'000, 30'002'499},
  };
  for (const Case& c : cases) {
    const OrbitCounter counter = OrbitCounter::ForSide(c.Screen.Height - 2, 1);
    RunRig jumped(c.Screen);
    ASSERT_TRUE(JumpedRun(jumped, c.Seed, c.Sampled, c.Points, counter))
        << c.Seed << " after " << c.Sampled;
    RunRig sampled(c.Screen);
    const Outcome expected = SampledRun(sampled, c.Seed, c.Points);
    const Outcome outcome = OutcomeOf(jumped);
    EXPECT_EQ(outcome.RandomSeed, expected.RandomSeed);
    EXPECT_EQ(outcome.TotalCount, expected.TotalCount);
    EXPECT_EQ(outcome.InsideCount, expected.InsideCount);
    EXPECT_EQ(outcome.SampleX, expected.SampleX);
    EXPECT_EQ(outcome.SampleY, expected.SampleY);
    EXPECT_EQ(outcome.Texts, expected.Texts);
    // EXPECT_TRUE instead of EXPECT_EQ keeps the pixel values out of the failure message.
    EXPECT_TRUE(outcome.Picture == expected.Picture)
        << "the picture differs, seed " << c.Seed << ", " << c.Points << " points";
  }
}

// Column 479 gains hits long after the square is white: over a billion
// points its pixels fill up, as the jump must show.
TEST(OrbitFastForwardTest, EdgePixelsKeepGainingHits) {
  const OrbitCounter counter = OrbitCounter::ForSide(478, 1);
  RunRig before;
  ASSERT_TRUE(JumpedRun(before, 0, 40'000'000, 40'000'001, counter));
  RunRig after;
  ASSERT_TRUE(JumpedRun(after, 0, 40'000'000, 1'000'000'000, counter));
  int raised = 0;
  for (std::size_t y = 1; y <= 479; ++y) {
    // Pixels are stored row by row, 640 to a row, so row 1 of column 479 is at 640 + 479 = 1119.
    const std::size_t offset = y * 640 + 479;
    EXPECT_LE(before.surface.Pixels()[offset], after.surface.Pixels()[offset]);
    if (before.surface.Pixels()[offset] < after.surface.Pixels()[offset]) ++raised;
  }
  EXPECT_GT(raised, 400);
}

TEST(OrbitFastForwardTest, RefusedWhileTheSquareIsNotWhite) {
  const OrbitCounter counter = OrbitCounter::ForSide(478, 1);
  RunRig rig;
  ASSERT_FALSE(JumpedRun(rig, 0, 3'000'000, 100'000'000, counter));
  RunRig sampled;
  EXPECT_TRUE(OutcomeOf(rig) == SampledRun(sampled, 0, 3'000'000))
      << "a refused jump changed the run";
}

}  // namespace
}  // namespace pidemo
