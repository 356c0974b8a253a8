#include "estimator/sampling/parallel_sampling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "estimator/sampling/sampling_kernel.h"
#include "tests/estimator/run/run_rig.h"

namespace pidemo::testing {
namespace {

// A run a billion points on, its approximation settled at 2.33 and shown,
// so that every refresh of the next few million points only notes its
// counts; the square's inside black but for its top-left pixel.
void PrepareLateRun(RunRig& rig) {
  rig.run.StartUp();
  rig.run.TotalCount = 1'000'000'000;
  rig.run.InsideCount = 582'900'000;
  const auto column = static_cast<std::int16_t>(rig.run.Side);
  rig.run.Panel.Refresh(column, rig.run.InsideCount, rig.run.TotalCount);
  rig.run.Panel.FinishDrawing(column);
  rig.surface.PutPixel(1, 1, 15);
}

// A white area that leaves out nearly every point (it holds only the
// top-left pixel), so that each block logs a hit for nearly each of its
// points: a unit whose refreshes only note their counts is one block of
// kBlocksPerUnit refreshes' worth. The threads' outcome is one thread's.
TEST(ParallelSamplerTest, LogsAHitForEveryPointOfTheLongestBlockOnSeveralThreads) {
  constexpr std::uint64_t kPasses = std::uint64_t{1} << 20;
  constexpr WhiteArea kTopLeftPixel{100, 100};

  RunRig plain;
  PrepareLateRun(plain);
  ASSERT_TRUE(plain.run.Panel.RefreshesOnlyNoteWithin(plain.run.InsideCount, plain.run.TotalCount,
                                                      static_cast<std::int64_t>(kPasses)));
  SamplingState block{plain.run.Random.RandomSeed, 0, 0, 0};
  SampleBlock(SamplingPath::kPortable, plain.Geometry(), {}, kPasses, block);
  plain.run.AdvanceBy(kPasses, block);

  for (SamplingPath path : AvailableSamplingPaths()) {
    SCOPED_TRACE(SamplingPathName(path));
    RunRig threads;
    PrepareLateRun(threads);
    ParallelSampler sampler(4);
    sampler.Sample(threads.run, threads.Geometry(), kTopLeftPixel, kPasses,
                   SamplingOptions{path, PanelUpdates::kOn, 4});
    EXPECT_EQ(threads.run.Random.RandomSeed, plain.run.Random.RandomSeed);
    EXPECT_EQ(threads.run.InsideCount, plain.run.InsideCount);
    EXPECT_EQ(threads.run.TotalCount, plain.run.TotalCount);
    EXPECT_TRUE(threads.Picture() == plain.Picture()) << "the pictures differ";
  }
}

}  // namespace
}  // namespace pidemo::testing
