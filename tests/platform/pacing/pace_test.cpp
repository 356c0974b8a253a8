/*
 * Checks the paces a user can choose: the ladder of fixed rates with unlimited above it, and the
 * growing pace beside it. Slower and Faster return a new Pace, so the tests walk the ladder by
 * feeding each result into the next step. A growing pace is first turned into a fixed one by At,
 * and can then step down from there. The texts and names shown to the user are checked as well.
 */
#include "platform/pacing/pace.h"

#include <gtest/gtest.h>

#include <vector>

namespace pidemo {
namespace {

// Notes each pace before stepping on, so the first text is the starting pace and the result of the
// last step is not noted. The member pointer lets one walker serve both directions.
std::vector<std::string> Ladder(Pace from, Pace (Pace::*step)() const, int steps) {
  std::vector<std::string> texts;
  for (int i = 0; i < steps; ++i) {
    texts.push_back(from.Text());
    from = (from.*step)();
  }
  return texts;
}

TEST(PaceTest, SlowerWalksDownTheLadderFromUnlimitedAndStopsAtTheBottom) {
  // Unlimited and twelve rates make 13 texts; the two further steps show that the bottom repeats.
  EXPECT_EQ(
      Ladder(Pace::Unlimited(), &Pace::Slower, 15),
      (std::vector<std::string>{
          "as fast as possible", "300,000,000 points/s", "100,000,000 points/s",
          "30,000,000 points/s", "10,000,000 points/s", "3,000,000 points/s", "1,000,000 points/s",
          "300,000 points/s", "100,000 points/s", "30,000 points/s", "10,000 points/s",
          "3,000 points/s", "1,000 points/s", "1,000 points/s", "1,000 points/s"}));
}

TEST(PaceTest, FasterWalksUpTheLadderToUnlimitedAndStaysThere) {
  EXPECT_EQ(Ladder(Pace::PointsPerSecond(1000), &Pace::Faster, 14),
            (std::vector<std::string>{
                "1,000 points/s", "3,000 points/s", "10,000 points/s", "30,000 points/s",
                "100,000 points/s", "300,000 points/s", "1,000,000 points/s", "3,000,000 points/s",
                "10,000,000 points/s", "30,000,000 points/s", "100,000,000 points/s",
                "300,000,000 points/s", "as fast as possible", "as fast as possible"}));
}

// A pace below the ladder has no slower step and keeps its value: 10 stays 10 and is not raised to
// 1,000, while Faster takes it onto the ladder.
TEST(PaceTest, APaceOffTheLadderStepsToTheNeighbouringSteps) {
  struct Case {
    std::uint64_t Points;
    Pace Slower;
    Pace Faster;
  };
  const Case cases[] = {
      {20'000, Pace::PointsPerSecond(10'000), Pace::PointsPerSecond(30'000)},
      {10, Pace::PointsPerSecond(10), Pace::PointsPerSecond(1'000)},
      {1, Pace::PointsPerSecond(1), Pace::PointsPerSecond(1'000)},
      {999, Pace::PointsPerSecond(999), Pace::PointsPerSecond(1'000)},
      {1'001, Pace::PointsPerSecond(1'000), Pace::PointsPerSecond(3'000)},
      {299'999'999, Pace::PointsPerSecond(100'000'000), Pace::PointsPerSecond(300'000'000)},
      {500'000'000, Pace::PointsPerSecond(300'000'000), Pace::Unlimited()},
  };
  for (const Case& c : cases) {
    const Pace pace = Pace::PointsPerSecond(c.Points);
    EXPECT_EQ(pace.Slower(), c.Slower) << c.Points;
    EXPECT_EQ(pace.Faster(), c.Faster) << c.Points;
  }
}

// Faster from the growing pace is unlimited; slower, the step below its
// rate at the total reached: 276,310 points/s at 3 million points.
TEST(PaceTest, TheGrowingPaceStepsOffOntoTheLadder) {
  const Pace growing = Pace::Growing();
  EXPECT_EQ(growing.Faster(), Pace::Unlimited());
  EXPECT_EQ(growing.At(0), Pace::PointsPerSecond(12'000));
  // A decade every 25 s means a rate of total x ln 10 / 25: 3,000,000 x 2.302585 / 25 = 276,310.
  EXPECT_EQ(growing.At(3'000'000), Pace::PointsPerSecond(276'310));
  EXPECT_EQ(growing.At(3'000'000).Slower(), Pace::PointsPerSecond(100'000));
  // A fixed pace ignores the total.
  EXPECT_EQ(Pace::PointsPerSecond(5).At(3'000'000), Pace::PointsPerSecond(5));
  EXPECT_EQ(growing.Text(), "growing tenfold every 25 s");
}

TEST(PaceTest, MaxAndGrowingAreThePacesWithANameAndNothingElseIs) {
  EXPECT_EQ(NamedPace("max"), Pace::Unlimited());
  EXPECT_EQ(NamedPace("growing"), Pace::Growing());
  // A name must match exactly, in case and without spaces around it; a number is not a name
  // either.
  for (const char* other : {"", "Max", "grow", "20000", "growing "}) {
    EXPECT_EQ(NamedPace(other), std::nullopt) << other;
  }
}

TEST(PaceTest, DigitsAreGroupedInThrees) {
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {123456, "123,456"},
      {1234567, "1,234,567"},
      {18446744073709551615u, "18,446,744,073,709,551,615"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(GroupedDigits(value), text);
}

}  // namespace
}  // namespace pidemo
