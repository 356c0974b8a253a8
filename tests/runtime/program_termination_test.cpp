/*
 * Checks the ways a program ends, all delivered as a thrown ProgramTermination that holds an exit
 * status and the text to print. Run-time errors, a break and a normal end differ just in those two
 * values. The range checks at the end use the same exception for values that do not fit in 16
 * bits.
 */
#include "runtime/program_termination.h"

#include <gtest/gtest.h>

#include "runtime/range_check.h"

namespace pidemo {
namespace {

// Returns a copy of the exception so that it can be examined after the handler ends. If nothing is
// thrown, the test is marked failed and status -1 is returned.
ProgramTermination Caught(void (*raise)()) {
  try {
    raise();
  } catch (const ProgramTermination& termination) {
    return termination;
  }
  ADD_FAILURE() << "nothing was raised";
  return {-1, ""};
}

TEST(ProgramTerminationTest, RunTimeErrorNamesNumberAndLocationInUpperCaseHex) {
  const auto termination = Caught(
      [] { RaiseRunTimeError(RunTimeErrorCode::RangeCheck, {.Segment = 0x2, .Offset = 0xAB1}); });
  EXPECT_EQ(termination.ExitStatus(), 201);
  EXPECT_EQ(termination.Message(), "Runtime error 201 at 0002:0AB1.\n");
}

TEST(ProgramTerminationTest, CtrlBreakAndNormalEnd) {
  EXPECT_EQ(Caught([] { RaiseCtrlBreak(); }).ExitStatus(), 255);
  EXPECT_EQ(Caught([] { RaiseCtrlBreak(); }).Message(), "^C\n");
  EXPECT_EQ(Caught([] { RaiseNormalEnd(); }).ExitStatus(), 0);
  EXPECT_EQ(Caught([] { RaiseNormalEnd(); }).Message(), "");
}

// The limits themselves must pass unchanged, and the first value beyond either end must throw.
TEST(RangeCheckTest, SixteenBitParametersAcceptTheirWholeRangeAndNothingMore) {
  constexpr CodeLocation kHere{1, 1};
  EXPECT_EQ(CheckedCoordinate(-32768, kHere), -32768);
  EXPECT_EQ(CheckedCoordinate(32767, kHere), 32767);
  EXPECT_EQ(CheckedWord(0, kHere), 0);
  EXPECT_EQ(CheckedWord(65535, kHere), 65535);
  EXPECT_THROW(CheckedCoordinate(32768, kHere), ProgramTermination);
  EXPECT_THROW(CheckedCoordinate(-32769, kHere), ProgramTermination);
  EXPECT_THROW(CheckedWord(65536, kHere), ProgramTermination);
  EXPECT_THROW(CheckedWord(-1, kHere), ProgramTermination);
}

}  // namespace
}  // namespace pidemo
