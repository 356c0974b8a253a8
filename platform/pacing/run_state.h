#pragma once

#include <cstdint>

namespace pidemo {

// Whether the run samples, is held by the pause key, or has stopped.
enum class RunState : std::uint8_t {
  kSampling,
  kPaused,
  kStopped,  // the picture is frozen; the next key ends the program
};

}  // namespace pidemo
