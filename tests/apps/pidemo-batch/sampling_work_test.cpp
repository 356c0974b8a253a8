/*
 * Checks the plan that SamplingWorkOf makes from a set of batch options: which sources of points
 * are run, on which path and threads, how many of the points asked for are really sampled, and at
 * which totals frames are taken. A table of option sets covers sources, paths and counts, and two
 * smaller tests cover frames and threads. Entries are compared by position, so the order of the
 * sources is part of what is checked, with the run's own source first.
 */
#include "apps/pidemo-batch/sampling_work.h"

#include <gtest/gtest.h>

#include <thread>

#include "apps/pidemo-batch/animation_totals.h"

namespace pidemo {
namespace {

constexpr std::uint64_t kMost = 500'000'000'000'000'000;
constexpr std::uint64_t kJump = std::uint64_t{1} << 27;

// What each way of running samples, source by source: the orbit shortcut
// samples only until its jump, everything that must see every refresh or
// every frame samples, and a screen that draws no point samples nothing.
TEST(SamplingWorkTest, SaysWhatEachSourceSamplesOnWhichPath) {
  // The large total goes in before the change is applied, so a case can still replace it, as the
  // one with 1000 points does.
  const auto options_with = [](auto change) {
    BatchOptions changed;
    changed.Points = kMost;
    change(changed);
    return changed;
  };
  // The next to last total, because the end itself needs no sampling here. The indexing needs at
  // least two totals. The case for an animation leaves the number of frames at its default, so the
  // 120 has to agree with that default.
  const std::uint64_t last_frame_before_the_end = AnimationTotals(kMost, 120).end()[-2];
  struct Expected {
    PointSource source;
    SamplingPath path;
    std::uint64_t sampled;
  };
  // Asked for rather than written out, so the table holds whichever path is the fastest where the
  // test runs. The fair and Halton sources are expected on the portable path regardless.
  const SamplingPath fastest = FastestSamplingPath();
  const struct {
    const char* what;
    BatchOptions options;
    std::vector<Expected> work;
  } cases[] = {
      {"the orbit", options_with([](BatchOptions&) {}), {{PointSource::kOriginal, fastest, kJump}}},
      {"the orbit, few points",
       options_with([](BatchOptions& o) { o.Points = 1000; }),
       {{PointSource::kOriginal, fastest, 1000}}},
      {"every point",
       options_with([](BatchOptions& o) { o.Method = CountingMethod::kSampleEveryPoint; }),
       {{PointSource::kOriginal, fastest, kMost}}},
      {"a series",
       options_with([](BatchOptions& o) { o.SeriesPath = "s.csv"; }),
       {{PointSource::kOriginal, fastest, kMost}}},
      {"an animation",
       options_with([](BatchOptions& o) { o.AnimationPath = "a.gif"; }),
       {{PointSource::kOriginal, fastest, last_frame_before_the_end}}},
      {"the fair source's orbit",
       options_with([](BatchOptions& o) { o.Source = PointSource::kFair; }),
       {{PointSource::kFair, SamplingPath::kPortable, kJump}}},
      {"the Halton source",
       options_with([](BatchOptions& o) { o.Source = PointSource::kHalton; }),
       {{PointSource::kHalton, SamplingPath::kPortable, kMost}}},
      {"a figure of the Halton source's run",
       options_with([](BatchOptions& o) {
         // With a figure, the original and fair sources follow the run's own, and they too sample
         // all 5e17 points: the original does not stop at 134217728 as it does in the first case.
         o.PlotPath = "p.svg";
         o.Source = PointSource::kHalton;
       }),
       {{PointSource::kHalton, SamplingPath::kPortable, kMost},
        {PointSource::kOriginal, fastest, kMost},
        {PointSource::kFair, SamplingPath::kPortable, kMost}}},
      {"a screen 1 high",
       options_with([](BatchOptions& o) {
         o.Screen = {640, 1};
       }),
       {{PointSource::kOriginal, fastest, 0}}},
      {"a screen 658 high",
       options_with([](BatchOptions& o) {
         // Sampling every point is asked for, yet 0 is expected: the screen decides before the
         // counting method does.
         o.Screen = {640, 658};
         o.Method = CountingMethod::kSampleEveryPoint;
       }),
       {{PointSource::kOriginal, fastest, 0}}},
  };
  for (const auto& c : cases) {
    const std::vector<SourceWork> work = SamplingWorkOf(c.options);
    // A wrong size has to end the test here, since the loop below indexes both lists by the same
    // i.
    ASSERT_EQ(work.size(), c.work.size()) << c.what;
    for (std::size_t i = 0; i < work.size(); ++i) {
      EXPECT_EQ(work[i].Sampling.Source, c.work[i].source) << c.what << ", " << i;
      EXPECT_EQ(work[i].Sampling.Path, c.work[i].path) << c.what << ", " << i;
      // The total asked for is reported unchanged even where fewer points, or none, are sampled.
      EXPECT_EQ(work[i].Points, c.options.Points) << c.what << ", " << i;
      EXPECT_EQ(work[i].Sampled, c.work[i].sampled) << c.what << ", " << i;
    }
  }
}

// The frames of --animate are the run's own source's: the sources beside
// it in a figure take none.
TEST(SamplingWorkTest, OnlyTheRunsOwnSourceTakesFrames) {
  BatchOptions options;
  options.Points = 1'000'000;
  options.AnimationPath = "a.gif";
  options.PlotPath = "p.svg";
  const std::vector<SourceWork> work = SamplingWorkOf(options);
  ASSERT_EQ(work.size(), 3u);
  EXPECT_EQ(work[0].FrameTotals, AnimationTotals(1'000'000, options.AnimationFrames));
  EXPECT_TRUE(work[1].FrameTotals.empty());
  EXPECT_TRUE(work[2].FrameTotals.empty());
  // The figure is still asked for, so this shows that the frames depend on the animation's path
  // and not on the number of frames, which keeps its value.
  options.AnimationPath.reset();
  EXPECT_TRUE(SamplingWorkOf(options)[0].FrameTotals.empty());
}

TEST(SamplingWorkTest, ThreadsZeroIsOnePerCore) {
  BatchOptions options;
  EXPECT_EQ(SamplingWorkOf(options).front().Sampling.Threads, 1u);
  options.Threads = 0;
  // The standard library may return 0 when it cannot tell the number of cores; one thread is then
  // expected.
  EXPECT_EQ(SamplingWorkOf(options).front().Sampling.Threads,
            std::max(1U, std::thread::hardware_concurrency()));
}

}  // namespace
}  // namespace pidemo
