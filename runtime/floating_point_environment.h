#pragma once

#include <cstdint>

#include "runtime/program_termination.h"

namespace pidemo {

// The exceptions of the extended arithmetic, numbered as the x87 status word
// numbers them so that a test can compare flag for flag with the hardware.
// There is no denormal-operand exception: denormal operands are used as they
// are, as the x87 does with that exception masked (the program never
// unmasks it).
enum class FloatingPointFlags : std::uint8_t {
  None = 0,
  InvalidOperation = 0x01,
  DivisionByZero = 0x04,
  Overflow = 0x08,
  Underflow = 0x10,
  Precision = 0x20,
};

constexpr FloatingPointFlags operator|(FloatingPointFlags a, FloatingPointFlags b) {
  return static_cast<FloatingPointFlags>(static_cast<std::uint8_t>(a) |
                                         static_cast<std::uint8_t>(b));
}
constexpr FloatingPointFlags operator&(FloatingPointFlags a, FloatingPointFlags b) {
  return static_cast<FloatingPointFlags>(static_cast<std::uint8_t>(a) &
                                         static_cast<std::uint8_t>(b));
}
constexpr FloatingPointFlags& operator|=(FloatingPointFlags& a, FloatingPointFlags b) {
  return a = a | b;
}
constexpr bool Any(FloatingPointFlags flags) { return flags != FloatingPointFlags::None; }

// The control and status word of the extended arithmetic, as a value that
// the caller owns and hands to every operation; nothing is global, and the
// host's floating-point unit is never involved.
//
// Control: which exceptions end the program. Only invalid operation,
// division by zero and overflow can be unmasked; underflow and precision are
// always masked, as the program sets them at start-up and never changes
// them. Precision and rounding are not settings at all: every result is
// rounded to the 64-bit significand, to nearest with ties to even.
//
// Status: the flags of the masked exceptions that have occurred since the
// environment was made or last cleared.
//
//   FloatingPointEnvironment env = FloatingPointEnvironment::ProgramSetting();
//   Divide(one, zero, env);      // ends the program: "Runtime error 200 at ..."
//   FloatingPointEnvironment masked = FloatingPointEnvironment::AllMasked();
//   Divide(one, zero, masked);   // +infinity; masked.Raised() is DivisionByZero
class FloatingPointEnvironment {
 public:
  // The program's setting from start-up on: an invalid operation ends it
  // with run-time error 207, a division by zero with 200, an overflow with
  // 205.
  static constexpr FloatingPointEnvironment ProgramSetting() {
    return FloatingPointEnvironment(FloatingPointFlags::InvalidOperation |
                                    FloatingPointFlags::DivisionByZero |
                                    FloatingPointFlags::Overflow);
  }

  // Every exception masked: each operation gives the default result (the
  // indefinite NaN, a signed infinity, a denormal, a rounded value) and only
  // records its flags. The conversion of reals to text runs like this.
  static constexpr FloatingPointEnvironment AllMasked() {
    return FloatingPointEnvironment(FloatingPointFlags::None);
  }

  constexpr FloatingPointFlags Unmasked() const { return unmasked_; }
  constexpr FloatingPointFlags Raised() const { return raised_; }
  constexpr void ClearRaised() { raised_ = FloatingPointFlags::None; }

  // Called by each operation with everything it raised. An unmasked
  // exception ends the program here, at the operation's location; one
  // operation never raises more than one of the three that can be unmasked.
  // Masked ones are recorded.
  void Signal(FloatingPointFlags raised, CodeLocation where) {
    if (Any(raised & unmasked_)) RaiseUnmasked(raised & unmasked_, where);
    raised_ |= raised;
  }

 private:
  constexpr explicit FloatingPointEnvironment(FloatingPointFlags unmasked) : unmasked_(unmasked) {}

  [[noreturn]] static void RaiseUnmasked(FloatingPointFlags unmasked_raised, CodeLocation where);

  FloatingPointFlags unmasked_;
  FloatingPointFlags raised_ = FloatingPointFlags::None;
};

}  // namespace pidemo
