/*
 * Checks the estimate of pi as 16 times inside over total, and its distance from the stored pi
 * constant. The estimate is rounded to a six-byte Real48 before anything else uses it, so both the
 * printed value and the error carry that rounding. Expected bytes and texts are given together,
 * which tells an arithmetic change from a formatting change. Both calculations report exceptions
 * through the environment passed to them.
 */
#include "runtime/pi_approximation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/number_format.h"
#include "tests/runtime/extended_bits.h"

namespace pidemo {
namespace {

using Bytes = std::array<std::uint8_t, 6>;

TEST(PiApproximationTest, PiConstantIsStoredAsItsTenBytes) {
  const std::array<std::uint8_t, 10> bytes = {0x35, 0xC2, 0x68, 0x21, 0xA2,
                                              0xDA, 0x0F, 0xC9, 0x00, 0x40};
  EXPECT_EQ(PiConstant.ToBytes(), bytes);
  BoundedText<20> text;
  FormatReal(PiConstant, 20, 20, text);
  EXPECT_EQ(text.View(), "3.141592653589793240");
}

// The panel's arithmetic end to end: counts → quotient → Real48 → texts.
TEST(PiApproximationTest, PanelValuesFromTheCounts) {
  struct Case {
    std::int64_t inside;
    std::int64_t total;
    Bytes approximation;
    std::string approximation_text;
    std::string error_text;
  };
  // For 491 of 2500 the exact quotient is 3.1424, but Real48 rounding makes it
  // 3.14240000000063446. The error is taken from the rounded value: 8.07346410841E-0004, where the
  // exact quotient would give 8.07346410207E-0004. Errors are absolute, so estimates below pi,
  // such as 490 of 2500, also give positive ones.
  const std::vector<Case> cases = {
      {491,
       2500,
       {0x82, 0xBD, 0xE3, 0x14, 0x1D, 0x49},
       "3.142400000000634460",
       " 8.07346410841E-0004"},
      {490,
       2500,
       {0x82, 0x10, 0x58, 0x39, 0xB4, 0x48},
       "3.135999999998603020",
       " 5.59265359119E-0003"},
      {500,
       2500,
       {0x82, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C},
       "3.200000000000727600",
       " 5.84073464109E-0002"},
      {19635,
       100000,
       {0x82, 0x47, 0x72, 0xF9, 0x0F, 0x49},
       "3.141599999999016290",
       " 7.34640922305E-0006"},
      {364,
       2500,
       {0x82, 0x31, 0x99, 0x2A, 0x18, 0x15},
       "2.329600000000937140",
       " 8.11992653589E-0001"},
      {0, 2500, {0, 0, 0, 0, 0, 0}, "0.000000000000000000", " 3.14159265359E+0000"},
      {2500, 2500, {0x85, 0, 0, 0, 0, 0}, "16.00000000000000000", " 1.28584073464E+0001"},
      // 16 × 134,217,728 = 2^31 no longer wraps: the 64-bit product gives
      // the true approximation, not a negative one.
      {134217728,
       921000000,
       {0x82, 0x47, 0xC0, 0x5B, 0x3A, 0x15},
       "2.331686914225429060",
       " 8.09905739364E-0001"},
      {134217727,
       921000000,
       {0x82, 0x9F, 0xAD, 0x5B, 0x3A, 0x15},
       "2.331686896850442280",
       " 8.09905756739E-0001"},
  };
  for (const Case& c : cases) {
    FloatingPointEnvironment env = FloatingPointEnvironment::ProgramSetting();
    const Real48 approximation = PanelApproximation(c.inside, c.total, env);
    EXPECT_EQ(approximation.Bytes, c.approximation) << c.inside << " of " << c.total;
    BoundedText<20> text;
    FormatReal(UnpackReal48(approximation), 20, 20, text);
    EXPECT_EQ(text.View(), c.approximation_text) << c.inside << " of " << c.total;
    // This reuses the buffer, so the approximation's text has to be checked before this call
    // overwrites it.
    FormatReal(ApproximationError(approximation, env), 20, -1, text);
    EXPECT_EQ(text.View(), c.error_text) << c.inside << " of " << c.total;
  }
}

TEST(PiApproximationTest, ErrorIsTheExtendedDifference) {
  FloatingPointEnvironment env = FloatingPointEnvironment::ProgramSetting();
  // |pi − 3.14240000000063446350395679473876953125| = 0.000807346410841224991...:
  // both have exponent 1, so the difference of the significands,
  // C91D14E3BD000000h − C90FDAA22168C235h, is exact.
  EXPECT_EQ(ApproximationError({{0x82, 0xBD, 0xE3, 0x14, 0x1D, 0x49}}, env),
            Ext(0x3FF4, 0xD3A419B973DCB000));
  // Here the leading bits cancel: C90FDAA22168C235h less 8000000000000000h is 490FDAA22168C235h,
  // which moves up one bit to 921FB54442D1846Ah while the exponent drops from 0x4000 to 0x3FFF.
  EXPECT_EQ(ApproximationError({{0x82, 0x00, 0x00, 0x00, 0x00, 0x00}}, env),  // 2: pi - 2
            Ext(0x3FFF, 0x921FB54442D1846A));
}

TEST(PiApproximationTest, NoPointsAtAllIsADivisionByZero) {
  // Returns the status of the termination, or 0 if the division went through without one.
  const auto exit_status = [](std::int64_t inside) {
    FloatingPointEnvironment env = FloatingPointEnvironment::ProgramSetting();
    try {
      PanelApproximation(inside, 0, env);
    } catch (const ProgramTermination& termination) {
      return termination.ExitStatus();
    }
    return 0;
  };
  // A nonzero count over zero is a division by zero, status 200, while zero over zero is an
  // invalid operation, status 207.
  EXPECT_EQ(exit_status(5), 200);
  EXPECT_EQ(exit_status(0), 207);
}

}  // namespace
}  // namespace pidemo
