// The estimator's duties of its callers that are asserted: each one broken
// stops the program with a message that says what the caller got wrong,
// and the call just inside the duty goes through.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "estimator/run/keyboard.h"
#include "estimator/run/sampling_loop.h"
#include "estimator/run/scripted_input.h"
#include "estimator/sampling/fine_scale.h"
#include "estimator/sampling/parallel_sampling.h"
#include "estimator/sampling/sampling_kernel.h"
#include "tests/estimator/run/run_rig.h"

namespace pidemo {
namespace {

using testing::RunRig;

// The death tests fork this process, which has one thread: the sampler's
// threads start in the child. Where a process cannot fork (WebAssembly)
// only the calls inside the duties run.

TEST(CallerDutiesTest, SkippingMorePollsThanAreQuiet) {
  ScriptedInput input;
  Keyboard keyboard(input);
  keyboard.ServiceAfter(10);
  keyboard.SkipEmptyPolls(keyboard.QuietPollsAhead());  // all nine: allowed
  EXPECT_EQ(keyboard.QuietPollsAhead(), 0U);
  EXPECT_DEATH_IF_SUPPORTED(keyboard.SkipEmptyPolls(1),
                            "SkipEmptyPolls: more polls than QuietPollsAhead");

  // A key waiting makes every poll one that finds it.
  Keyboard with_key(input);
  with_key.ServiceAfter(10);
  with_key.PushKey('a', 0x1E);
  with_key.SkipEmptyPolls(0);
  EXPECT_DEATH_IF_SUPPORTED(with_key.SkipEmptyPolls(1),
                            "SkipEmptyPolls: more polls than QuietPollsAhead");
}

TEST(CallerDutiesTest, APathThisCpuLacks) {
  RunRig rig;
  rig.run.StartUp();
  const SamplingGeometry geometry = rig.Geometry();
  const auto available = AvailableSamplingPaths();
  SamplingState portable;
  SampleBlock(SamplingPath::kPortable, geometry, {}, 100, portable);
  for (const SamplingPath path :
       {SamplingPath::kSse2, SamplingPath::kAvx2, SamplingPath::kAvx2Saturated,
        SamplingPath::kWasmSimd128, SamplingPath::kWasmSimd128Saturated}) {
    SCOPED_TRACE(static_cast<int>(path));
    SamplingState state;
    if (std::find(available.begin(), available.end(), path) == available.end()) {
      EXPECT_DEATH_IF_SUPPORTED(SampleBlock(path, geometry, {}, 100, state),
                                "SampleBlock: a path that this CPU lacks");
    } else {
      SampleBlock(path, geometry, {}, 100, state);
      EXPECT_EQ(state.RandomSeed, portable.RandomSeed) << SamplingPathName(path);
      EXPECT_EQ(state.InsideCount, portable.InsideCount) << SamplingPathName(path);
    }
  }
}

TEST(CallerDutiesTest, AStretchOutsideWhatTheThreadsTake) {
  RunRig rig;
  rig.run.StartUp();
  const SamplingGeometry geometry = rig.Geometry();
  // As WhiteInterior promises once the square is white.
  const WhiteArea white{static_cast<std::uint32_t>((rig.run.Side - 1) * FineScale),
                        static_cast<std::uint32_t>(rig.run.Side * FineScale)};
  const auto sample = [&](WhiteArea area, std::uint64_t passes) {
    ParallelSampler sampler(2);
    sampler.Sample(rig.run, geometry, area, passes, SamplingOptions{});
  };
  EXPECT_DEATH_IF_SUPPORTED(sample({}, ParallelSampler::kShortestStretch),
                            "ParallelSampler::Sample: no white area");
  EXPECT_DEATH_IF_SUPPORTED(sample({.FineX = white.FineX}, ParallelSampler::kShortestStretch),
                            "ParallelSampler::Sample: no white area");
  EXPECT_DEATH_IF_SUPPORTED(
      sample(white, ParallelSampler::kLongestStretch + 1),
      "ParallelSampler::Sample: a stretch of 0 passes or more than kLongestStretch");
  EXPECT_DEATH_IF_SUPPORTED(
      sample(white, 0),
      "ParallelSampler::Sample: a stretch of 0 passes or more than kLongestStretch");
}

TEST(CallerDutiesTest, SamplingWithGraphicsOff) {
  RunRig rig;
  EXPECT_DEATH_IF_SUPPORTED(
      RunSamplingLoop(rig.run, 1000, rig.surface, rig.keyboard, SamplingOptions{}),
      "RunSamplingLoop: graphics are off");
}

}  // namespace
}  // namespace pidemo
