#include "apps/pidemo-batch/run_progress.h"

#include <gtest/gtest.h>

#include <optional>

namespace pidemo {
namespace {

using Seconds = RunProgress::Seconds;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr RunProgress::Clock::time_point kStart{};

SourceWork Sampling(std::uint64_t points) {
  return {.Sampling = {}, .Points = points, .Sampled = points, .FrameTotals = {}};
}

// The run's own source, ahead, and one alongside that is slower: the bar
// is as far as all of them, and the time left the slowest one's.
TEST(RunProgressTest, SourcesSideBySideEndWithTheSlowest) {
  RunProgress progress({Sampling(1000), Sampling(300)}, kStart);
  EXPECT_EQ(progress.Total(), 1300u);
  EXPECT_EQ(progress.Done(), 0u);
  progress.Reached(0, 0, kStart);
  progress.Reached(0, 300, kStart + seconds(3));
  EXPECT_EQ(progress.TimeLeft(kStart + seconds(3)), std::nullopt)
      << "the second source's pace is not known yet";
  progress.Reached(1, 0, kStart);
  progress.Reached(1, 60, kStart + seconds(3));
  EXPECT_EQ(progress.Done(), 360u);
  EXPECT_EQ(progress.TimeLeft(kStart + seconds(3)), Seconds(12));

  // The run's own source is done, and the bar stays short of the end.
  progress.Reached(0, 1000, kStart + seconds(3));
  progress.Ended(0);
  EXPECT_EQ(progress.Done(), 1060u);
  EXPECT_EQ(progress.TimeLeft(kStart + seconds(3)), Seconds(12));
  progress.Reached(1, 300, kStart + seconds(4));
  progress.Ended(1);
  EXPECT_EQ(progress.Done(), progress.Total());
  EXPECT_EQ(progress.TimeLeft(kStart + seconds(4)), Seconds(0));
}

// A source's pace runs from its first report, so that a slow start (orbit
// tables computed for seconds before the first point) does not count, and
// is known only once measured for kPaceWindow.
TEST(RunProgressTest, PaceIsMeasuredFromTheFirstReport) {
  RunProgress progress({Sampling(1'000'000)}, kStart);
  EXPECT_EQ(progress.TimeLeft(kStart + seconds(7)), std::nullopt);
  progress.Reached(0, 0, kStart + seconds(7));
  progress.Reached(0, 1000, kStart + seconds(7) + milliseconds(1));
  EXPECT_EQ(progress.TimeLeft(kStart + seconds(7) + milliseconds(1)), std::nullopt);
  progress.Reached(0, 500'000, kStart + seconds(7) + RunProgress::kPaceWindow);
  EXPECT_EQ(progress.TimeLeft(kStart + seconds(7) + RunProgress::kPaceWindow),
            Seconds(RunProgress::kPaceWindow));
}

// A source on the orbit samples until its jump, then is done at once; one
// that has not jumped where it was expected to samples to its end. One
// that ends early (a run-time error) is done, whatever its total.
TEST(RunProgressTest, OnlyPointsSampledOneByOneTakeTime) {
  RunProgress progress(
      {{.Sampling = {}, .Points = 1'000'000, .Sampled = 1000, .FrameTotals = {}}, Sampling(50'000)},
      kStart);
  progress.Reached(0, 0, kStart);
  progress.Reached(1, 0, kStart);
  progress.Reached(0, 500, kStart + seconds(1));
  progress.Reached(1, 25'000, kStart + seconds(1));
  EXPECT_EQ(progress.TimeLeft(kStart + seconds(1)), Seconds(1)) << "either one: half left";

  progress.Reached(0, 2000, kStart + seconds(1));
  EXPECT_EQ(progress.TimeLeft(kStart + seconds(1)), Seconds(499)) << "998000 left at 2000 a second";

  progress.Reached(0, 1'000'000, kStart + seconds(1));
  progress.Ended(0);
  progress.Ended(1);
  EXPECT_EQ(progress.Done(), 1'050'000u);
  EXPECT_EQ(progress.TimeLeft(kStart + seconds(1)), Seconds(0));
}

// The frames of --animate cost time of their own: the first ones come a
// refresh apart, and a pace measured over them alone would take every
// later point for as slow. Each frame still to come costs what those taken
// did, each point what the points cost without them.
TEST(RunProgressTest, FramesToComeCostWhatTheFramesTakenDid) {
  const std::vector<std::uint64_t> frames = {10, 20, 40, 80, 160, 320, 640, 1000};
  RunProgress progress({{.Sampling = {}, .Points = 1000, .Sampled = 1000, .FrameTotals = frames}},
                       kStart);
  progress.TookFrame(0, seconds(9));  // before the first report: not measured
  progress.Reached(0, 0, kStart);
  for (int taken = 0; taken < 5; ++taken) progress.TookFrame(0, milliseconds(500));
  progress.Reached(0, 200, kStart + seconds(3));
  EXPECT_EQ(progress.TimeLeft(kStart + seconds(3)), Seconds(3.5))
      << "800 points at 400 a second, and 3 frames at half a second";
}

}  // namespace
}  // namespace pidemo
