#pragma once

// The vector block function, written once over a set of lane operations
// and compiled once per instruction set: sampling_kernel_sse2.cpp,
// sampling_kernel_avx2.cpp and sampling_kernel_wasm_simd128.cpp include this
// header and nothing else does.
//
// Everything here has internal linkage on purpose. An inline function with
// external linkage compiled for AVX2 in one file could be the copy that the
// linker keeps for the SSE2 file as well, and would fault on a CPU without
// AVX2. For the same reason the kernel calls nothing from the standard
// library, and the generator's jumps are evaluated at compile time only.

#include <cstddef>
#include <cstdint>

#include "estimator/sampling/fine_scale.h"
#include "estimator/sampling/sampling_kernel_paths.h"
#include "graphics/colours.h"
#include "runtime/random_jump.h"

namespace pidemo::sampling_paths {
namespace {

// Lane i of a vector of points holds the state that draws the X of the
// vector's i-th point, 2i + 1 steps after the state before the vector,
// and the state that draws its Y, 2i + 2 steps after it. A whole vector of
// points is 2 * lanes steps, the same jump for every lane.
template <std::size_t kLanes>
struct LaneJumps {
  std::uint32_t x_multiplier[kLanes];
  std::uint32_t x_increment[kLanes];
  std::uint32_t y_multiplier[kLanes];
  std::uint32_t y_increment[kLanes];
  LcgJump vector;
};

template <std::size_t kLanes>
constexpr LaneJumps<kLanes> MakeLaneJumps() {
  LaneJumps<kLanes> jumps{};
  for (std::size_t i = 0; i < kLanes; ++i) {
    jumps.x_multiplier[i] = JumpOf(2 * i + 1).Multiplier;
    jumps.x_increment[i] = JumpOf(2 * i + 1).Increment;
    jumps.y_multiplier[i] = JumpOf(2 * i + 2).Multiplier;
    jumps.y_increment[i] = JumpOf(2 * i + 2).Increment;
  }
  jumps.vector = JumpOf(2 * kLanes);
  return jumps;
}

// A fine position below 65536 divided by 100 without a division: a quarter
// of it (14 bits) times 20972, high 16 bits, shifted right by 3, that is
// floor(floor(f / 4) * 20972 / 2^19). 20972 / 2^19 exceeds 1/25 by less
// than 1/(25 * 16384), too little to carry a quarter below 16384 across a
// multiple of 25. One 16-bit high multiply handles both halves of a lane.
// Dividing f itself by 100 the same way needs a 17-bit multiplier (tried:
// 41944 / 2^22 is off by one from 65400 up).
constexpr std::uint32_t kQuarterFineDivisor = 20972;
constexpr bool QuarterDivisionIsExact() {
  for (std::uint32_t fine = 0; fine < 65536; ++fine) {
    if ((((fine >> 2) * kQuarterFineDivisor) >> 16 >> 3) != fine / FineScale) return false;
  }
  return true;
}
static_assert(QuarterDivisionIsExact());

// Raises a pixel's colour by one unless it is already white or above, as
// GetPixel and PutPixel do; always storing keeps the loop free of branches.
inline void Raise(std::uint8_t& pixel) {
  pixel = static_cast<std::uint8_t>(pixel + (pixel < kWhite ? 1 : 0));
}

// Framebuffer offsets of the pixels of a vector of points whose fine X and
// Y are the low and high 16-bit halves of each lane: (Y / 100 + 1) * Width
// + X / 100 + 1, with one multiply-add of the quotient pair by (1, Width).
// The quotients are at most 655 and Width at most 32767, so the signed
// 16-bit products are exact.
template <class Lanes>
typename Lanes::Vector PixelOffsets(typename Lanes::Vector pair,
                                    typename Lanes::Vector divisor_pair,
                                    typename Lanes::Vector row_pair,
                                    typename Lanes::Vector first_pixel) {
  const auto quotients = Lanes::template ShiftRight16<3>(
      Lanes::MulHighUnsigned16(Lanes::template ShiftRight16<2>(pair), divisor_pair));
  return Lanes::Add32(Lanes::MulAddPairs16(quotients, row_pair), first_pixel);
}

// Samples `vectors` whole vectors of points. With kEveryPoint the hit map is
// raised for every point; otherwise only for the points outside the white
// area, which are few once the square has turned white. With kLogged those
// hits go to the log instead.
//
// Lanes provides Vector, kCount and the operations used below on 32-bit
// lanes (Add32, Sub32, MulLow32, Greater32 signed, shifts), on 16-bit halves
// (Sub16, MulHighUnsigned16, MulAddPairs16, ShiftRight16) and SignMask (bit
// i set when lane i is all ones).
template <class Lanes, bool kEveryPoint, bool kLogged>
void SampleVectors(const SamplingGeometry& geometry, WhiteArea white, std::uint64_t vectors,
                   SamplingState& state, HitLog* log) {
  using Vector = typename Lanes::Vector;
  constexpr std::size_t kLanes = Lanes::kCount;
  static constexpr LaneJumps<kLanes> kJumps = MakeLaneJumps<kLanes>();

  // 1. The first vector's states, from the state before the block.
  const Vector seed = Lanes::Splat(state.RandomSeed);
  Vector x_states = Lanes::Add32(Lanes::MulLow32(seed, Lanes::Load(kJumps.x_multiplier)),
                                 Lanes::Load(kJumps.x_increment));
  Vector y_states = Lanes::Add32(Lanes::MulLow32(seed, Lanes::Load(kJumps.y_multiplier)),
                                 Lanes::Load(kJumps.y_increment));
  const Vector vector_multiplier = Lanes::Splat(kJumps.vector.Multiplier);
  const Vector vector_increment = Lanes::Splat(kJumps.vector.Increment);

  // 2. The run's values, in the shape the lanes use them. A 16-bit pair
  // holds X low and Y high.
  const std::uint32_t bound = geometry.Bound;
  const auto centre = static_cast<std::uint32_t>(geometry.Centre);
  const auto width = static_cast<std::uint32_t>(geometry.Width);
  const Vector bound_lanes = Lanes::Splat(bound);
  const Vector largest_draw = Lanes::Splat(bound - 1);
  const Vector centre_pair = Lanes::Splat(centre | centre << 16);
  const Vector radius_squared = Lanes::Splat(static_cast<std::uint32_t>(geometry.RadiusSquared));
  const Vector divisor_pair = Lanes::Splat(kQuarterFineDivisor | kQuarterFineDivisor << 16);
  const Vector row_pair = Lanes::Splat(1 | width << 16);
  const Vector first_pixel = Lanes::Splat(width + 1);
  // Only read without kEveryPoint, where the white area is not empty.
  const Vector white_x = Lanes::Splat(white.FineX - 1);
  const Vector white_y = Lanes::Splat(white.FineY - 1);
  std::uint8_t* const pixels = geometry.Pixels;

  Vector inside = Lanes::Splat(0);
  Vector last_y_states = y_states;
  Vector last_pair = Lanes::Splat(0);
  alignas(32) std::uint32_t lanes[kLanes];

  for (std::uint64_t v = 0; v < vectors; ++v) {
    // 3. The draws: the high half of each state, below 65536 and so below
    // twice the bound, is reduced by at most one subtraction. Then the
    // states step a whole vector on.
    const Vector x_high = Lanes::template ShiftRight32<16>(x_states);
    const Vector y_high = Lanes::template ShiftRight32<16>(y_states);
    const Vector x =
        Lanes::Sub32(x_high, Lanes::And(Lanes::Greater32(x_high, largest_draw), bound_lanes));
    const Vector y =
        Lanes::Sub32(y_high, Lanes::And(Lanes::Greater32(y_high, largest_draw), bound_lanes));
    last_y_states = y_states;
    x_states = Lanes::Add32(Lanes::MulLow32(x_states, vector_multiplier), vector_increment);
    y_states = Lanes::Add32(Lanes::MulLow32(y_states, vector_multiplier), vector_increment);

    // 4. The hit test: both distances to the centre fit in 16 bits, so one
    // multiply-add of the pair of distances by itself gives the sum of
    // squares, at most 2 * 32767^2 < 2^31. Inside lanes are all ones, -1.
    const Vector pair = Lanes::Or(x, Lanes::template ShiftLeft32<16>(y));
    last_pair = pair;
    const Vector distances = Lanes::Sub16(pair, centre_pair);
    inside = Lanes::Sub32(
        inside, Lanes::Greater32(radius_squared, Lanes::MulAddPairs16(distances, distances)));

    // 5. The hit map, in the order of the points: a pixel hit twice in a
    // vector is raised twice.
    if constexpr (kEveryPoint && !kLogged) {
      Lanes::Store(lanes, PixelOffsets<Lanes>(pair, divisor_pair, row_pair, first_pixel));
      for (std::size_t i = 0; i < kLanes; ++i) Raise(pixels[lanes[i]]);
    } else {
      unsigned outside_white = kEveryPoint
                                   ? (1U << kLanes) - 1
                                   : Lanes::SignMask(Lanes::Or(Lanes::Greater32(x, white_x),
                                                               Lanes::Greater32(y, white_y)));
      if (outside_white != 0) [[unlikely]] {
        Lanes::Store(lanes, PixelOffsets<Lanes>(pair, divisor_pair, row_pair, first_pixel));
        do {
          const std::uint32_t offset = lanes[__builtin_ctz(outside_white)];
          if constexpr (kLogged) {
            log->Offsets[log->Count++] = offset;
          } else {
            Raise(pixels[offset]);
          }
          outside_white &= outside_white - 1;
        } while (outside_white != 0);
      }
    }
  }

  // 6. What the block leaves: the state of the last Y draw, the last point,
  // the inside count (a lane counts at most `vectors`, below 2^31).
  Lanes::Store(lanes, last_y_states);
  state.RandomSeed = lanes[kLanes - 1];
  Lanes::Store(lanes, last_pair);
  state.LastX = static_cast<std::uint16_t>(lanes[kLanes - 1] & 0xFFFF);
  state.LastY = static_cast<std::uint16_t>(lanes[kLanes - 1] >> 16);
  Lanes::Store(lanes, inside);
  for (std::size_t i = 0; i < kLanes; ++i) state.InsideCount += lanes[i];
}

// The entry point of one instruction set: every kind of block.
template <class Lanes>
void SampleWithLanes(const SamplingGeometry& geometry, WhiteArea white, std::uint64_t points,
                     SamplingState& state, HitLog* log) {
  const std::uint64_t vectors = points / Lanes::kCount;
  if (vectors == 0) return;
  const bool every_point = white.FineX == 0 || white.FineY == 0;
  if (log != nullptr) {
    if (every_point) {
      SampleVectors<Lanes, true, true>(geometry, white, vectors, state, log);
    } else {
      SampleVectors<Lanes, false, true>(geometry, white, vectors, state, log);
    }
  } else if (every_point) {
    SampleVectors<Lanes, true, false>(geometry, white, vectors, state, log);
  } else {
    SampleVectors<Lanes, false, false>(geometry, white, vectors, state, log);
  }
}

}  // namespace
}  // namespace pidemo::sampling_paths
