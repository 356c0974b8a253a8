#pragma once

#include <cstdint>

namespace pidemo {

// White, colour number 15 of the 16-colour palette: the colour of the
// frame, the labels and the panel's texts, and the ceiling of the hit map
// (a pixel hit again stays white). Code compiled for one instruction set
// (the vector sampling kernel) includes this header too, so it holds
// constants only.
inline constexpr std::uint8_t kWhite = 15;

}  // namespace pidemo
