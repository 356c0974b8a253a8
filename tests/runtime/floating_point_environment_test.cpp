/*
 * Checks how raised floating-point exceptions are handled: an unmasked one leaves Signal as a
 * thrown ProgramTermination, while masked ones are collected as flags and execution goes on. The
 * program's own setting and the fully masked one are compared. Tests create their own environment,
 * because raised flags stay in it until ClearRaised.
 */
#include "runtime/floating_point_environment.h"

#include <gtest/gtest.h>

#include "tests/runtime/extended_bits.h"

namespace pidemo {
namespace {

using Flags = FloatingPointFlags;

constexpr CodeLocation kSite{0x0005, 0x0ABC};

// Gives the exit status carried by the exception, or 0 when Signal returns normally because
// everything raised was masked.
int ExitStatusOfSignal(Flags raised) {
  FloatingPointEnvironment env = FloatingPointEnvironment::ProgramSetting();
  try {
    env.Signal(raised, kSite);
  } catch (const ProgramTermination& termination) {
    return termination.ExitStatus();
  }
  return 0;
}

TEST(FloatingPointEnvironmentTest, ProgramSettingEndsTheProgramOnTheThreeUnmaskedOnes) {
  EXPECT_EQ(ExitStatusOfSignal(Flags::InvalidOperation), 207);
  EXPECT_EQ(ExitStatusOfSignal(Flags::DivisionByZero), 200);
  // One unmasked flag is enough to end the program, even when a masked one such as Precision
  // accompanies it.
  EXPECT_EQ(ExitStatusOfSignal(Flags::Overflow | Flags::Precision), 205);
  EXPECT_EQ(ExitStatusOfSignal(Flags::Underflow | Flags::Precision), 0);
}

TEST(FloatingPointEnvironmentTest, TheMessageNamesTheRaisingSite) {
  FloatingPointEnvironment env = FloatingPointEnvironment::ProgramSetting();
  try {
    env.Signal(Flags::DivisionByZero, kSite);
    FAIL() << "division by zero is unmasked";
  } catch (const ProgramTermination& termination) {
    EXPECT_EQ(termination.Message(), "Runtime error 200 at 0005:0ABC.\n");
  }
}

TEST(FloatingPointEnvironmentTest, MaskedExceptionsAreOnlyRecordedUntilCleared) {
  FloatingPointEnvironment env = FloatingPointEnvironment::AllMasked();
  EXPECT_EQ(env.Unmasked(), Flags::None);
  env.Signal(Flags::DivisionByZero, kSite);
  // The second call adds to the flags of the first and does not replace them.
  env.Signal(Flags::Overflow | Flags::Precision, kSite);
  EXPECT_EQ(env.Raised(), Flags::DivisionByZero | Flags::Overflow | Flags::Precision);
  env.ClearRaised();
  EXPECT_EQ(env.Raised(), Flags::None);

  FloatingPointEnvironment program = FloatingPointEnvironment::ProgramSetting();
  program.Signal(Flags::Underflow | Flags::Precision, kSite);
  EXPECT_EQ(program.Raised(), Flags::Underflow | Flags::Precision);
}

}  // namespace
}  // namespace pidemo
