/*
 * Checks how a forecast duration is worded and when LongRunNotice decides to give it. Points
 * reported to a RunProgress yield a pace, Look turns that into a forecast for the whole run, and
 * the text comes back at most once, if the forecast is over a minute. Times are passed in by hand,
 * so nothing waits.
 */
#include "apps/pidemo-batch/long_run_notice.h"

#include <gtest/gtest.h>

#include <optional>

namespace pidemo {
namespace {

using Seconds = RunProgress::Seconds;
using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(LongRunNoticeTest, TextRoundsToAUnitAPersonReads) {
  const struct {
    double seconds;
    const char* duration;
  } cases[] = {
      {60.2, "61 seconds"},     {119.4, "120 seconds"}, {120, "2 minutes"},
      {7199, "120 minutes"},    {7200, "2 hours"},      {6.6e6, "76 days"},
      {63'115'199, "730 days"}, {9.5e7, "3 years"},     {1e12, "31688 years"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LongRunText(Seconds(c.seconds)),
              std::string("this run will sample for about ") + c.duration +
                  " at this machine's speed (Ctrl+C ends it and changes no file)")
        << c.seconds;
  }
}

constexpr LongRunNotice::Clock::time_point kStart{};

// One source of 6e9 points: 100 a millisecond is 60 s in all.
TEST(LongRunNoticeTest, SaysOnceFromTheFirstMomentsWhenTheRunWillLastOverAMinute) {
  const struct {
    std::uint64_t points;
    // At 50'000'000 points in 500 ms, 6'000'000'000 points take exactly 60 s, which is not over a
    // minute; 100 more take 60.000001 s, which is.
    bool said;
  } cases[] = {{6'000'000'000, false}, {6'000'000'100, true}};
  for (const auto& c : cases) {
    RunProgress progress(
        {{.Sampling = {}, .Points = c.points, .Sampled = c.points, .FrameTotals = {}}}, kStart);
    LongRunNotice notice;
    progress.Reached(0, 0, kStart);
    progress.Reached(0, 49'000'000, kStart + milliseconds(490));
    EXPECT_EQ(notice.Look(progress, kStart + milliseconds(490)), std::nullopt) << "still measuring";
    progress.Reached(0, 50'000'000, kStart + milliseconds(500));
    const std::optional<std::string> text = notice.Look(progress, kStart + milliseconds(500));
    EXPECT_EQ(text.has_value(), c.said) << c.points;
    if (text) {
      // The forecast is a hair over 60 s and seconds round up, hence 61.
      EXPECT_EQ(*text, LongRunText(Seconds(61)));
    }
    // Once: later looks, at any pace, say nothing.
    progress.Reached(0, 50'000'001, kStart + milliseconds(100'000));
    // The pace has dropped to about 500'000 points a second, which makes the forecast far longer,
    // yet the notice stays silent.
    EXPECT_EQ(notice.Look(progress, kStart + milliseconds(100'000)), std::nullopt) << c.points;
  }
}

// A source whose first points are not in yet (a figure's run starting
// late, orbit tables being computed): the forecast waits for its pace,
// and counts the time already spent.
TEST(LongRunNoticeTest, WaitsForThePaceOfEverySource) {
  RunProgress progress({{.Sampling = {}, .Points = 100, .Sampled = 100, .FrameTotals = {}},
                        {.Sampling = {}, .Points = 60'000, .Sampled = 60'000, .FrameTotals = {}}},
                       kStart);
  LongRunNotice notice;
  progress.Reached(0, 100, kStart);
  progress.Ended(0);
  // Source 0 has ended, but source 1 has reported nothing, so there is no forecast.
  EXPECT_EQ(notice.Look(progress, kStart + milliseconds(600)), std::nullopt);
  progress.Reached(1, 0, kStart + seconds(59));
  progress.Reached(1, 1000, kStart + seconds(59) + milliseconds(500));
  // Source 1 took 500 ms for 1000 points, so its other 59'000 need 29.5 s. Neither that nor the
  // 59.5 s already spent is over a minute; only their sum, 89 s, is.
  EXPECT_EQ(notice.Look(progress, kStart + seconds(59) + milliseconds(500)),
            LongRunText(Seconds(59.5 + 29.5)));
}

}  // namespace
}  // namespace pidemo
