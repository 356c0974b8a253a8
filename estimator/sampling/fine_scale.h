#pragma once

#include <cstdint>

// Only the C++ standard library: the build's orbit table generator compiles
// this with hit_disc.h, and the vector sampling kernel, compiled for one
// instruction set, includes it too.

namespace pidemo {

// Fine positions per pixel: a point's X and Y are drawn in hundredths of a
// pixel, below a bound of Side x FineScale + 1, and the point lands on the
// pixel (X / FineScale + 1, Y / FineScale + 1).
inline constexpr std::int32_t FineScale = 100;

}  // namespace pidemo
