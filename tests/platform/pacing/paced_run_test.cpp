/*
 * Checks how key commands change a run's pace and its state of sampling, paused or stopped. Times
 * and totals are passed in by the test, so nothing sleeps. Carry applies a command, and ResumeAt
 * then tells when the loop may go on.
 */
#include "platform/pacing/paced_run.h"

#include <gtest/gtest.h>

namespace pidemo {
namespace {

using namespace std::chrono_literals;
using Clock = PacedRun::Clock;

const Clock::time_point kStart = Clock::time_point() + 1000s;

TEST(PacedRunTest, PaceKeysStepAlongTheLadderAndTheBackEndsCommandsChangeNothing) {
  PacedRun run(Pace::PointsPerSecond(10'000));
  run.Carry(KeyCommand::kSlower, kStart, 0);
  EXPECT_EQ(run.CurrentPace(), Pace::PointsPerSecond(10'000).Slower());
  run.Carry(KeyCommand::kFaster, kStart, 0);
  // The first kFaster only undoes the kSlower, from 3,000 back to 10,000; the second one reaches
  // 30,000.
  run.Carry(KeyCommand::kFaster, kStart, 0);
  EXPECT_EQ(run.CurrentPace(), Pace::PointsPerSecond(10'000).Faster());
  for (const KeyCommand command :
       {KeyCommand::kNone, KeyCommand::kToggleFullScreen, KeyCommand::kScreenshot}) {
    run.Carry(command, kStart, 0);
    EXPECT_EQ(run.CurrentPace(), Pace::PointsPerSecond(10'000).Faster());
    EXPECT_EQ(run.State(), RunState::kSampling);
  }
}

TEST(PacedRunTest, FromTheGrowingPaceSlowerStepsBelowItsRateAndFasterGoesAtFullSpeed) {
  PacedRun slowed(Pace::Growing());
  slowed.Carry(KeyCommand::kSlower, kStart, 3'000'000);
  // At 3 million points the growing rate is 276,310 a second, and the next ladder step below that
  // is 100,000.
  EXPECT_EQ(slowed.CurrentPace(), Pace::PointsPerSecond(100'000));
  PacedRun sped(Pace::Growing());
  sped.Carry(KeyCommand::kFaster, kStart, 3'000'000);
  EXPECT_EQ(sped.CurrentPace(), Pace::Unlimited());
  EXPECT_EQ(sped.ResumeAt(kStart, 4'000'000), kStart);
}

TEST(PacedRunTest, APauseHoldsTheLoopUntilResumedAndIsNotOwedToThePace) {
  PacedRun run(Pace::PointsPerSecond(1000));
  EXPECT_EQ(run.ResumeAt(kStart, 0), kStart);
  run.Carry(KeyCommand::kPauseOrResume, kStart, 4);
  EXPECT_EQ(run.State(), RunState::kPaused);
  // The latest possible time means that only a key, not the clock, ends the wait.
  EXPECT_EQ(run.ResumeAt(kStart + 10s, 4), Clock::time_point::max());
  // Resumed ten seconds on: the points are due from then, not at once.
  run.Carry(KeyCommand::kPauseOrResume, kStart + 10s, 4);
  EXPECT_EQ(run.State(), RunState::kSampling);
  // Four points past the 4 made at the resume take 4 ms at 1,000 a second.
  EXPECT_EQ(run.ResumeAt(kStart + 10s, 8), kStart + 10s + 4ms);
}

TEST(PacedRunTest, AKeyThatCountsEndsThePauseAndAStoppedRunIgnoresThePauseKey) {
  PacedRun run;
  run.Carry(KeyCommand::kPauseOrResume, kStart, 0);
  run.KeyCounted();
  EXPECT_EQ(run.State(), RunState::kSampling);
  EXPECT_TRUE(run.Stop());
  // Stop answers true only for the call that did the stopping.
  EXPECT_FALSE(run.Stop());
  run.Carry(KeyCommand::kPauseOrResume, kStart, 0);
  EXPECT_EQ(run.State(), RunState::kStopped);
}

}  // namespace
}  // namespace pidemo
