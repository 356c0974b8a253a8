#include "platform/pacing/pace_keeper.h"

#include <gtest/gtest.h>

namespace pidemo {
namespace {

using namespace std::chrono_literals;
using Clock = PaceKeeper::Clock;

const Clock::time_point kStart = Clock::time_point() + 1000s;

TEST(PaceKeeperTest, UnlimitedNeverWaitsAndSetsNoStep) {
  PaceKeeper keeper(Pace::Unlimited());
  EXPECT_EQ(keeper.ResumeAt(kStart, 0), kStart);
  EXPECT_EQ(keeper.ResumeAt(kStart, 1'000'000'000'000), kStart);
  EXPECT_EQ(keeper.PointsPerStep(0), std::numeric_limits<std::uint64_t>::max());
}

// At 1,000 points a second the points made are due one a millisecond from
// the first look on, whatever the total was then.
TEST(PaceKeeperTest, PointsAreDueEvenlyFromTheAnchor) {
  PaceKeeper keeper(Pace::PointsPerSecond(1000));
  EXPECT_EQ(keeper.PointsPerStep(0), 4u);
  EXPECT_EQ(keeper.ResumeAt(kStart, 5000), kStart);
  EXPECT_EQ(keeper.ResumeAt(kStart, 5004), kStart + 4ms);
  EXPECT_EQ(keeper.ResumeAt(kStart + 1ms, 5004), kStart + 4ms);
  // On time or late within the lag: at once, without moving the anchor.
  EXPECT_EQ(keeper.ResumeAt(kStart + 50ms, 5004), kStart + 50ms);
  EXPECT_EQ(keeper.ResumeAt(kStart + 50ms, 5100), kStart + 100ms);
}

TEST(PaceKeeperTest, ALoopFarBehindIsNotLetToCatchUp) {
  PaceKeeper keeper(Pace::PointsPerSecond(1000));
  EXPECT_EQ(keeper.ResumeAt(kStart, 0), kStart);
  // Points 0..4 were due by 4 ms; at 500 ms the loop is far behind.
  EXPECT_EQ(keeper.ResumeAt(kStart + 500ms, 4), kStart + 500ms);
  // From there on, the pace counts from where it stood.
  EXPECT_EQ(keeper.ResumeAt(kStart + 500ms, 8), kStart + 504ms);
}

TEST(PaceKeeperTest, ANewPaceOrARestartAnchorsAfresh) {
  PaceKeeper keeper(Pace::PointsPerSecond(1000));
  EXPECT_EQ(keeper.ResumeAt(kStart, 0), kStart);
  keeper.SetPace(Pace::PointsPerSecond(10'000), kStart + 2ms, 2);
  EXPECT_EQ(keeper.CurrentPace(), Pace::PointsPerSecond(10'000));
  EXPECT_EQ(keeper.PointsPerStep(0), 40u);
  EXPECT_EQ(keeper.ResumeAt(kStart + 2ms, 42), kStart + 6ms);
  // After a pause of a minute the loop owes nothing for it.
  keeper.Restart(kStart + 60s, 42);
  EXPECT_EQ(keeper.ResumeAt(kStart + 60s, 82), kStart + 60s + 4ms);
}

TEST(PaceKeeperTest, TheSlowestPacesStillStepAPointAtATime) {
  PaceKeeper keeper(Pace::PointsPerSecond(1));
  EXPECT_EQ(keeper.PointsPerStep(0), 1u);
  EXPECT_EQ(keeper.ResumeAt(kStart, 0), kStart);
  EXPECT_EQ(keeper.ResumeAt(kStart, 1), kStart + 1s);
  PaceKeeper fastest(Pace::PointsPerSecond(300'000'000));
  EXPECT_EQ(fastest.PointsPerStep(0), 1'200'000u);
}

// The growing pace's points are due ever faster: 12,000 a second at the
// start, then a decade every 25 s, counted from the anchor's total, so that
// a pause or a restart takes the schedule up where the total stands.
TEST(PaceKeeperTest, TheGrowingPaceIsDueByThePointsMade) {
  PaceKeeper keeper(Pace::Growing());
  EXPECT_EQ(keeper.PointsPerStep(0), 48u);
  EXPECT_EQ(keeper.ResumeAt(kStart, 0), kStart);
  EXPECT_EQ(keeper.ResumeAt(kStart, 12'000), kStart + 1s);
  const auto near = [](Clock::time_point a, Clock::time_point b) {
    return a - b < 1us && b - a < 1us;
  };
  keeper.Restart(kStart + 60s, 10'000'000);
  EXPECT_PRED2(near, keeper.ResumeAt(kStart + 60s, 100'000'000), kStart + 85s);
  EXPECT_EQ(keeper.PointsPerStep(10'000'000), 3'684u);  // 10 million / 10.86 s, 4 ms of it
  EXPECT_EQ(keeper.PointsPerStep(1'000'000'000), 368'413u);
}

}  // namespace
}  // namespace pidemo
