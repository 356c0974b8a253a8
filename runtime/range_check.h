#pragma once

#include <cstdint>
#include <limits>

#include "runtime/program_termination.h"

namespace pidemo {

// A value handed to a 16-bit parameter is checked against that parameter's
// range; out of range is run-time error 201 at the caller's location.
template <typename Narrow>
Narrow CheckedNarrow(std::int64_t value, CodeLocation where) {
  if (value < std::numeric_limits<Narrow>::min() || value > std::numeric_limits<Narrow>::max()) {
    RaiseRunTimeError(RunTimeErrorCode::RangeCheck, where);
  }
  return static_cast<Narrow>(value);
}

// Coordinates: -32768..32767.
inline std::int16_t CheckedCoordinate(std::int64_t value, CodeLocation where) {
  return CheckedNarrow<std::int16_t>(value, where);
}

// Radii, colours and random bounds: 0..65535.
inline std::uint16_t CheckedWord(std::int64_t value, CodeLocation where) {
  return CheckedNarrow<std::uint16_t>(value, where);
}

}  // namespace pidemo
