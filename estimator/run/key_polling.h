#pragma once

#include <cstdint>

#include "estimator/run/keyboard.h"

namespace pidemo {

// One non-blocking look at the keyboard: the first waiting code, or 0 when
// nothing waits. Everything else that waits is read and thrown away, so keys
// typed ahead are lost, and an extended key reads as its leading 0 with the
// scan code drained: it never counts as a key here.
inline std::uint8_t PollKey(Keyboard& keyboard) {
  if (!keyboard.KeyAvailable()) return 0;
  const std::uint8_t code = keyboard.ReadKeyCode();
  while (keyboard.KeyAvailable()) keyboard.ReadKeyCode();
  return code;
}

}  // namespace pidemo
