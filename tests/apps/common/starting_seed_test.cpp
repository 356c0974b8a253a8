/*
 * Checks where the starting seed comes from: a given seed, a given time of day, or else the clock.
 * CountingClock stands in for the real clock, returning a fixed time and counting its readings, so
 * a test can tell which path was taken and that the clock was left alone when it was not needed.
 */
#include "apps/common/starting_seed.h"

#include <gtest/gtest.h>

namespace pidemo {
namespace {

// A clock that counts its readings.
class CountingClock final : public TimeOfDaySource {
 public:
  explicit CountingClock(TimeOfDay time) : time_(time) {}
  TimeOfDay Now() override {
    ++readings;
    return time_;
  }
  int readings = 0;

 private:
  TimeOfDay time_;
};

constexpr TimeOfDay kAfternoon{.Hour = 12, .Minute = 34, .Second = 56, .Hundredths = 78};
// Seconds and hundredths high, hours and minutes low: 56*256+78, 12*256+34.
constexpr std::uint32_t kAfternoonSeed = 0x384E'0C22;

TEST(StartingSeedTest, ASeedIsTakenAsItIsAndTheClockIsNotRead) {
  CountingClock clock(kAfternoon);
  const StartingSeed start = ChooseStartingSeed(std::nullopt, 305419896, clock);
  EXPECT_EQ(start.Seed, 305419896u);
  // No time is reported for a run started from a seed, as none was used.
  EXPECT_FALSE(start.Time);
  EXPECT_EQ(clock.readings, 0);
}

TEST(StartingSeedTest, ATimeOfDaySeedsAsTheClockWouldHave) {
  // The clock shows midnight, not kAfternoon, so the expected seed can come only from the time
  // passed in.
  CountingClock clock({});
  const StartingSeed start = ChooseStartingSeed(kAfternoon, std::nullopt, clock);
  EXPECT_EQ(start.Seed, kAfternoonSeed);
  ASSERT_TRUE(start.Time);
  EXPECT_EQ(start.Time->Hundredths, 78);
  EXPECT_EQ(clock.readings, 0);
}

TEST(StartingSeedTest, WithNeitherTheRealClockIsReadOnce) {
  CountingClock clock(kAfternoon);
  const StartingSeed start = ChooseStartingSeed(std::nullopt, std::nullopt, clock);
  EXPECT_EQ(start.Seed, kAfternoonSeed);
  ASSERT_TRUE(start.Time);
  EXPECT_EQ(start.Time->Minute, 34);
  EXPECT_EQ(clock.readings, 1);
}

}  // namespace
}  // namespace pidemo
