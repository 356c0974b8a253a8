#include "runtime/random_orbit.h"

#include <gtest/gtest.h>

namespace pidemo {
namespace {

TEST(RandomOrbitTest, PlacesOfTheFirstStatesFromZero) {
  RandomSource random;
  for (std::uint32_t steps = 0; steps < 5000; ++steps) {
    ASSERT_EQ(OrbitPosition(random.RandomSeed), steps);
    random.NextSeed();
  }
}

TEST(RandomOrbitTest, PlaceAndStateUndoEachOther) {
  // Positions with every bit pattern near the top and the bottom, and a
  // spread in between.
  std::uint32_t position = 0x9E3779B9;
  for (int i = 0; i < 20000; ++i) {
    position = position * 2654435761U + 12345U;
    ASSERT_EQ(OrbitPosition(StateAtOrbitPosition(position)), position);
  }
  for (const std::uint32_t edge : {0U, 1U, 0x7FFFFFFFU, 0x80000000U, 0xFFFFFFFEU, 0xFFFFFFFFU}) {
    EXPECT_EQ(OrbitPosition(StateAtOrbitPosition(edge)), edge);
  }
}

TEST(RandomOrbitTest, ANextSeedMovesOnePlaceAlongFromAnyState) {
  for (const std::uint32_t seed : {0x384E0C22U, 0xFFFFFFFFU, 0x12345678U, 0xBB800000U}) {
    RandomSource random;
    random.RandomSeed = seed;
    const std::uint32_t place = OrbitPosition(seed);
    for (std::uint32_t step = 1; step <= 1000; ++step) {
      random.NextSeed();
      ASSERT_EQ(OrbitPosition(random.RandomSeed), place + step) << seed;
    }
  }
  // The last place leads back to state 0.
  RandomSource random;
  random.RandomSeed = StateAtOrbitPosition(0xFFFFFFFF);
  EXPECT_EQ(random.NextSeed(), 0U);
}

}  // namespace
}  // namespace pidemo
