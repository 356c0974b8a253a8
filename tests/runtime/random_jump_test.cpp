#include "runtime/random_jump.h"

#include <gtest/gtest.h>

namespace pidemo {
namespace {

constexpr std::uint32_t kSeeds[] = {0, 1, 0x384E0C22, 0xFFFFFFFF, 0x80000000};

std::uint32_t Stepped(std::uint32_t seed, std::uint64_t steps) {
  RandomSource random;
  random.RandomSeed = seed;
  for (std::uint64_t i = 0; i < steps; ++i) random.NextSeed();
  return random.RandomSeed;
}

TEST(RandomJumpTest, JumpEqualsStepping) {
  for (std::uint64_t steps : {0U, 1U, 2U, 3U, 4U, 7U, 16U, 2500U, 4999U, 65536U, 1000001U}) {
    for (std::uint32_t seed : kSeeds) {
      RandomSource random;
      random.RandomSeed = seed;
      AdvanceSeed(random, steps);
      EXPECT_EQ(random.RandomSeed, Stepped(seed, steps)) << steps << " steps from " << seed;
    }
  }
}

// Stepping 2^32 - 1 times is too slow for a unit test; with the full period
// it is the one state from which a single step comes back to the start.
TEST(RandomJumpTest, OneStepShortOfThePeriodUndoesAStep) {
  const LcgJump almost_period = JumpOf((std::uint64_t{1} << 32) - 1);
  for (std::uint32_t seed : kSeeds) {
    EXPECT_EQ(Stepped(almost_period.Apply(seed), 1), seed);
    EXPECT_EQ(almost_period.Apply(Stepped(seed, 1)), seed);
  }
  EXPECT_EQ(JumpOf(std::uint64_t{1} << 32), LcgJump{});
  EXPECT_EQ(JumpOf((std::uint64_t{1} << 32) + 5), JumpOf(5));
}

TEST(RandomJumpTest, JumpsCompose) {
  for (std::uint64_t a : {0U, 1U, 6U, 123456U}) {
    for (std::uint64_t b : {0U, 1U, 9U, 4000000000U}) {
      EXPECT_EQ(JumpOf(a).Then(JumpOf(b)), JumpOf(a + b)) << a << " then " << b;
    }
  }
  static_assert(JumpOf(1) == LcgJump{RandomSource::kMultiplier, RandomSource::kIncrement});
  static_assert(JumpOf(2).Apply(0) == 0x08088406);
}

}  // namespace
}  // namespace pidemo
