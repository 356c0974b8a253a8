// Golden cases of the extended arithmetic as bit patterns: each rounding
// path below, at and above halfway, for normal and denormal results, the
// exponent's edges, and every class of special operand. The differential
// test checks the same against the x87; these run on every target.
#include "runtime/extended_arithmetic.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/runtime/extended_bits.h"

namespace pidemo {
namespace {

using Flags = FloatingPointFlags;

constexpr Flags kNone = Flags::None;
constexpr Flags kInexact = Flags::Precision;
// Underflow is expected together with Precision: a tiny result that is exact raises neither, as
// the smallest normal halved shows in the Multiply cases.
constexpr Flags kTiny = Flags::Underflow | Flags::Precision;
// A masked overflow delivers an infinity in place of the finite result, so it counts as inexact
// too.
constexpr Flags kOverflow = Flags::Overflow | Flags::Precision;
constexpr Flags kInvalid = Flags::InvalidOperation;
constexpr Flags kByZero = Flags::DivisionByZero;

// The first argument holds the sign in bit 15 and the biased exponent below it; the second is the
// significand with its integer bit explicit in bit 63. The value is significand × 2^(exponent −
// 16383 − 63), so kThree, with exponent 0x4000 and significand 0xC000000000000000, is 1.5 × 2.
constexpr ExtendedReal kZero = Ext(0x0000, 0);
constexpr ExtendedReal kNegativeZero = Ext(0x8000, 0);
constexpr ExtendedReal kOne = Ext(0x3FFF, 0x8000000000000000);
constexpr ExtendedReal kNegativeOne = Ext(0xBFFF, 0x8000000000000000);
constexpr ExtendedReal kHalf = Ext(0x3FFE, 0x8000000000000000);
constexpr ExtendedReal kTwo = Ext(0x4000, 0x8000000000000000);
constexpr ExtendedReal kThree = Ext(0x4000, 0xC000000000000000);
// Exponent field 0 has the same scale as field 1, so the last significand bit is worth 2^(−16382 −
// 63) = 2^−16445, and 2^63 of these units make kSmallestNormal.
constexpr ExtendedReal kSmallestDenormal = Ext(0x0000, 1);
constexpr ExtendedReal kSmallestNormal = Ext(0x0001, 0x8000000000000000);
constexpr ExtendedReal kLargest = Ext(0x7FFE, 0xFFFFFFFFFFFFFFFF);
constexpr ExtendedReal kInfinity = Ext(0x7FFF, 0x8000000000000000);
constexpr ExtendedReal kNegativeInfinity = Ext(0xFFFF, 0x8000000000000000);
// The NaN expected from an invalid operation that has no NaN operand to pass on. Its sign bit is
// set, which the Abs test relies on.
constexpr ExtendedReal kIndefinite = Ext(0xFFFF, 0xC000000000000000);
// Bit 62 tells a quiet NaN from a signalling one. This and kSignalingNaN share the payload 0x123,
// so making the latter quiet gives exactly this pattern.
constexpr ExtendedReal kQuietNaN = Ext(0x7FFF, 0xC000000000000123);
constexpr ExtendedReal kSignalingNaN = Ext(0x7FFF, 0x8000000000000123);
// A nonzero exponent with the integer bit clear. Read as a number it would be one half, but the
// operations must reject it as invalid.
constexpr ExtendedReal kUnnormal = Ext(0x3FFF, 0x4000000000000000);

using BinaryOperation = ExtendedReal (*)(ExtendedReal, ExtendedReal, FloatingPointEnvironment&);

struct BinaryCase {
  const char* what;
  ExtendedReal a;
  ExtendedReal b;
  ExtendedReal expected;
  // The complete set of flags expected, so a flag raised in excess fails the case just as a
  // lacking one does.
  Flags flags;
};

void ExpectAll(BinaryOperation operation, const std::vector<BinaryCase>& cases) {
  for (const BinaryCase& c : cases) {
    // Raised flags accumulate in an environment, so a shared one would let an earlier case's flags
    // leak into the next. With all exceptions masked, the operation returns its default result
    // instead of ending the program.
    FloatingPointEnvironment env = FloatingPointEnvironment::AllMasked();
    // Cases that expect a NaN need this equality to hold for identical NaNs, unlike Compare, which
    // calls a NaN unordered.
    EXPECT_EQ(operation(c.a, c.b, env), c.expected) << c.what;
    EXPECT_EQ(env.Raised(), c.flags) << c.what;
  }
}

// With u = 2^-63, the unit of the last place for values from 1 up to 2, (1 + u) × 1.25 is 1.25 +
// 1.25u and keeps one unit; × 1.5 leaves 1.5u, a tie that goes to the even 2; × 1.75 leaves 1.75u,
// which rounds to 2. Starting from 1 + 3u, × 1.5 leaves 4.5u, a tie that goes down to 4.
TEST(ExtendedArithmeticTest, Multiply) {
  // Tininess is judged after rounding to 64 bits as if the exponent had no lower limit: 2^-16382 ×
  // (1 − 2^-126) rounds to the smallest normal and raises Precision alone. Of two NaNs, a quiet
  // one beats a signalling one before significands are compared; making 0x8FFFFFFFFFFFFFFF quiet
  // first would turn it into 0xCFFFFFFFFFFFFFFF, which would wrongly beat kQuietNaN. The
  // signalling operand still raises InvalidOperation.
  ExpectAll(
      Multiply,
      {
          {"3 x 7 is exact", kThree, Ext(0x4001, 0xE000000000000000),
           Ext(0x4003, 0xA800000000000000), kNone},
          {"a quarter unit below halfway rounds down", Ext(0x3FFF, 0x8000000000000001),
           Ext(0x3FFF, 0xA000000000000000), Ext(0x3FFF, 0xA000000000000001), kInexact},
          {"halfway from an odd significand rounds up", Ext(0x3FFF, 0x8000000000000001),
           Ext(0x3FFF, 0xC000000000000000), Ext(0x3FFF, 0xC000000000000002), kInexact},
          {"halfway from an even significand stays", Ext(0x3FFF, 0x8000000000000003),
           Ext(0x3FFF, 0xC000000000000000), Ext(0x3FFF, 0xC000000000000004), kInexact},
          {"a quarter unit above halfway rounds up", Ext(0x3FFF, 0x8000000000000001),
           Ext(0x3FFF, 0xE000000000000000), Ext(0x3FFF, 0xE000000000000002), kInexact},
          {"(2 - 2^-62)(1 + 2^-63) carries into the exponent", Ext(0x3FFF, 0xFFFFFFFFFFFFFFFE),
           Ext(0x3FFF, 0x8000000000000001), kTwo, kInexact},
          {"largest x 1", kLargest, kOne, kLargest, kNone},
          {"largest x 2 overflows", kLargest, kTwo, kInfinity, kOverflow},
          {"-largest x 2 overflows to -inf", Ext(0xFFFE, 0xFFFFFFFFFFFFFFFF), kTwo,
           kNegativeInfinity, kOverflow},
          {"smallest normal / 2 is an exact denormal", kSmallestNormal, kHalf,
           Ext(0x0000, 0x4000000000000000), kNone},
          {"denormal halfway from even stays", Ext(0x0001, 0x8000000000000001), kHalf,
           Ext(0x0000, 0x4000000000000000), kTiny},
          {"denormal halfway from odd rounds up", Ext(0x0001, 0x8000000000000003), kHalf,
           Ext(0x0000, 0x4000000000000002), kTiny},
          {"half the smallest denormal ties to zero", kSmallestDenormal, kHalf, kZero, kTiny},
          {"-half the smallest denormal ties to -0", Ext(0x8000, 1), kHalf, kNegativeZero, kTiny},
          {"three quarters of it round up to it", kSmallestDenormal,
           Ext(0x3FFE, 0xC000000000000000), kSmallestDenormal, kTiny},
          // Below 2^-16382 before rounding, exactly 2^-16382 after: not tiny.
          {"rounding up to the smallest normal", Ext(0x0001, 0xFFFFFFFFFFFFFFFE),
           Ext(0x3FFE, 0x8000000000000001), kSmallestNormal, kInexact},
          {"smallest denormal x 2^63", kSmallestDenormal, Ext(0x403E, 0x8000000000000000),
           kSmallestNormal, kNone},
          {"a pseudo-denormal comes out normal", Ext(0x0000, 0x8000000000000000), kOne,
           kSmallestNormal, kNone},
          {"-0 x 5", kNegativeZero, Ext(0x4001, 0xA000000000000000), kNegativeZero, kNone},
          {"-inf x -2", kNegativeInfinity, Ext(0xC000, 0x8000000000000000), kInfinity, kNone},
          {"inf x 0 is invalid", kInfinity, kZero, kIndefinite, kInvalid},
          {"a quiet NaN passes", kQuietNaN, kOne, kQuietNaN, kNone},
          {"a signalling NaN is made quiet", kOne, kSignalingNaN, Ext(0x7FFF, 0xC000000000000123),
           kInvalid},
          {"of two quiet NaNs the larger significand", Ext(0xFFFF, 0xC000000000000001), kQuietNaN,
           kQuietNaN, kNone},
          {"of two equal NaNs the positive one", Ext(0xFFFF, 0xC000000000000123), kQuietNaN,
           kQuietNaN, kNone},
          {"a quiet NaN wins over a signalling one", Ext(0x7FFF, 0x8FFFFFFFFFFFFFFF), kQuietNaN,
           kQuietNaN, kInvalid},
          {"an unnormal is invalid", kUnnormal, kOne, kIndefinite, kInvalid},
      });
}

// Denormal quotients round at the fixed unit 2^-16445, not at 64 significant bits: 3 units / 2 is
// 1.5 and 5 units / 2 is 2.5, and both ties end at the even 2. The smallest normal is 2^63 units,
// and a third of it leaves two thirds of a unit over, so its last digit goes from A to B.
TEST(ExtendedArithmeticTest, Divide) {
  // DivisionByZero belongs to a finite nonzero dividend. 0/0 is invalid instead, and inf/0 is an
  // infinity with no flag. The sign of a zero divisor counts, so 1/-0 gives -inf.
  ExpectAll(
      Divide,
      {
          {"16 x 491 / 2500", Ext(0x400B, 0xF580000000000000), Ext(0x400A, 0x9C40000000000000),
           Ext(0x4000, 0xC91D14E3BCD35A86), kInexact},
          {"1/3 rounds up", kOne, kThree, Ext(0x3FFD, 0xAAAAAAAAAAAAAAAB), kInexact},
          {"2/3 rounds up", kTwo, kThree, Ext(0x3FFE, 0xAAAAAAAAAAAAAAAB), kInexact},
          {"1/10", kOne, Ext(0x4002, 0xA000000000000000), Ext(0x3FFB, 0xCCCCCCCCCCCCCCCD),
           kInexact},
          {"21/7 is exact", Ext(0x4003, 0xA800000000000000), Ext(0x4001, 0xE000000000000000),
           kThree, kNone},
          {"3 denormal units / 2 ties up to even", Ext(0x0000, 3), kTwo, Ext(0x0000, 2), kTiny},
          {"5 denormal units / 2 ties down to even", Ext(0x0000, 5), kTwo, Ext(0x0000, 2), kTiny},
          {"smallest normal / 3", kSmallestNormal, kThree, Ext(0x0000, 0x2AAAAAAAAAAAAAAB), kTiny},
          {"smallest normal / 2^63 is exact", kSmallestNormal, Ext(0x403E, 0x8000000000000000),
           kSmallestDenormal, kNone},
          {"denormal / denormal", kSmallestDenormal, kSmallestDenormal, kOne, kNone},
          {"largest / (1/2) overflows", kLargest, kHalf, kInfinity, kOverflow},
          {"1/0", kOne, kZero, kInfinity, kByZero},
          {"-1/0", kNegativeOne, kZero, kNegativeInfinity, kByZero},
          {"1/-0", kOne, kNegativeZero, kNegativeInfinity, kByZero},
          {"0/0 is invalid", kZero, kZero, kIndefinite, kInvalid},
          {"inf/inf is invalid", kInfinity, kNegativeInfinity, kIndefinite, kInvalid},
          {"inf/0 is infinite without error", kInfinity, kZero, kInfinity, kNone},
          {"-5/inf", Ext(0xC001, 0xA000000000000000), kInfinity, kNegativeZero, kNone},
          {"0/-3", kZero, Ext(0xC000, 0xC000000000000000), kNegativeZero, kNone},
          {"a NaN divisor passes", kOne, kQuietNaN, kQuietNaN, kNone},
      });
}

// Sums are written as subtraction of a negative number: 0xBFBF is a negative operand of magnitude
// 2^-64. Just below 1 the spacing halves to 2^-64, which is why 1 − 2^-64 is exact while 1 − 2^-65
// is a tie. Its neighbours are 1 and the odd significand of all ones, so it goes to 1.
TEST(ExtendedArithmeticTest, Subtract) {
  // Equal operands give +0 whatever their sign, while -0 − +0 keeps the minus. An operand shifted
  // out entirely, such as 2^-16000 against 1, must still leave its trace as Precision. A NaN
  // subtrahend comes back with its sign unchanged, so subtraction can't simply flip the second
  // operand's sign and add.
  ExpectAll(
      Subtract,
      {
          {"3 - 1", kThree, kOne, kTwo, kNone},
          {"1 - 1 is +0", kOne, kOne, kZero, kNone},
          {"-1 - -1 is +0", kNegativeOne, kNegativeOne, kZero, kNone},
          {"-0 - +0 is -0", kNegativeZero, kZero, kNegativeZero, kNone},
          {"+0 - -0 is +0", kZero, kNegativeZero, kZero, kNone},
          {"-0 - -0 is +0", kNegativeZero, kNegativeZero, kZero, kNone},
          {"1 + 2^-64 ties down to even", kOne, Ext(0xBFBF, 0x8000000000000000), kOne, kInexact},
          {"1 + 2^-63 + 2^-64 ties up to even", Ext(0x3FFF, 0x8000000000000001),
           Ext(0xBFBF, 0x8000000000000000), Ext(0x3FFF, 0x8000000000000002), kInexact},
          {"1 + 3 x 2^-65 rounds up", kOne, Ext(0xBFBF, 0xC000000000000000),
           Ext(0x3FFF, 0x8000000000000001), kInexact},
          {"1 - 2^-66 rounds back to 1", kOne, Ext(0x3FBD, 0x8000000000000000), kOne, kInexact},
          {"1 - 2^-65 ties to 1, the even neighbour", kOne, Ext(0x3FBE, 0x8000000000000000), kOne,
           kInexact},
          {"1 - 3 x 2^-66 rounds down", kOne, Ext(0x3FBE, 0xC000000000000000),
           Ext(0x3FFE, 0xFFFFFFFFFFFFFFFF), kInexact},
          {"1 - 2^-64 is exact", kOne, Ext(0x3FBF, 0x8000000000000000),
           Ext(0x3FFE, 0xFFFFFFFFFFFFFFFF), kNone},
          {"cancellation is exact", Ext(0x3FFF, 0x8000000000000001), kOne,
           Ext(0x3FC0, 0x8000000000000000), kNone},
          {"1 - 2^-16000 rounds back to 1", kOne, Ext(0x017F, 0x8000000000000000), kOne, kInexact},
          {"smallest normal - smallest denormal", kSmallestNormal, kSmallestDenormal,
           Ext(0x0000, 0x7FFFFFFFFFFFFFFF), kNone},
          {"denormals subtract exactly", Ext(0x0000, 3), kSmallestDenormal, Ext(0x0000, 2), kNone},
          {"a pseudo-denormal - 0 comes out normal", Ext(0x0000, 0x8000000000000000), kZero,
           kSmallestNormal, kNone},
          {"0 - 5", kZero, Ext(0x4001, 0xA000000000000000), Ext(0xC001, 0xA000000000000000), kNone},
          {"largest - -largest overflows", kLargest, Ext(0xFFFE, 0xFFFFFFFFFFFFFFFF), kInfinity,
           kOverflow},
          {"inf - inf is invalid", kInfinity, kInfinity, kIndefinite, kInvalid},
          {"inf - -inf", kInfinity, kNegativeInfinity, kInfinity, kNone},
          {"1 - inf", kOne, kInfinity, kNegativeInfinity, kNone},
          {"a NaN subtrahend keeps its sign", kOne, Ext(0xFFFF, 0xC000000000000123),
           Ext(0xFFFF, 0xC000000000000123), kNone},
      });
}

TEST(ExtendedArithmeticTest, AbsClearsTheSignOfAnything) {
  EXPECT_EQ(Abs(kNegativeOne), kOne);
  EXPECT_EQ(Abs(kNegativeZero), kZero);
  // Abs takes no environment, so even a NaN operand just loses its sign bit and no exception can
  // be raised.
  EXPECT_EQ(Abs(kIndefinite), Ext(0x7FFF, 0xC000000000000000));
  EXPECT_EQ(Abs(kOne), kOne);
}

TEST(ExtendedArithmeticTest, Compare) {
  struct Case {
    ExtendedReal a;
    ExtendedReal b;
    std::partial_ordering expected;
  };
  // Order goes by value, not by bit pattern: the two zeros are equivalent, and the pseudo-denormal
  // with exponent field 0 and the integer bit set equals the smallest normal, because fields 0 and
  // 1 have the same scale. For negative numbers the larger magnitude is the lesser, so -1 is
  // greater than -2.
  const std::vector<Case> cases = {
      {kOne, kTwo, std::partial_ordering::less},
      {kTwo, kOne, std::partial_ordering::greater},
      {kNegativeOne, Ext(0xC000, 0x8000000000000000), std::partial_ordering::greater},
      {kZero, kNegativeZero, std::partial_ordering::equivalent},
      {kNegativeZero, kSmallestDenormal, std::partial_ordering::less},
      {Ext(0x8000, 1), kZero, std::partial_ordering::less},
      {Ext(0x0000, 0x8000000000000000), kSmallestNormal, std::partial_ordering::equivalent},
      {Ext(0x3FFF, 0x8000000000000001), kOne, std::partial_ordering::greater},
      {kNegativeInfinity, Ext(0xFFFE, 0xFFFFFFFFFFFFFFFF), std::partial_ordering::less},
      {kInfinity, kInfinity, std::partial_ordering::equivalent},
  };
  for (const Case& c : cases) {
    FloatingPointEnvironment env = FloatingPointEnvironment::AllMasked();
    EXPECT_EQ(Compare(c.a, c.b, env), c.expected);
    EXPECT_EQ(env.Raised(), kNone);
  }
  // Compare is stricter than the arithmetic: a quiet NaN, which Multiply passes on without a flag,
  // raises InvalidOperation here as well.
  for (const ExtendedReal odd : {kQuietNaN, kSignalingNaN, kUnnormal}) {
    FloatingPointEnvironment env = FloatingPointEnvironment::AllMasked();
    EXPECT_EQ(Compare(kOne, odd, env), std::partial_ordering::unordered);
    EXPECT_EQ(env.Raised(), kInvalid);
  }
}

TEST(ExtendedArithmeticTest, RoundToIntegralTiesToEven) {
  struct Case {
    ExtendedReal x;
    ExtendedReal expected;
    Flags flags;
  };
  // At exponent 0x403D the last significand bit is worth 1/2, so 2^62 + 1/2 is a tie and goes to
  // the even 2^62, while 2^63 − 1/2 carries into the next exponent. From 0x403E upwards a normal
  // number has no fraction bits left and returns unchanged. Zero results keep the operand's sign,
  // and a denormal raises Precision without Underflow, since the zero it gives is not a tiny
  // value.
  const std::vector<Case> cases = {
      {Ext(0x4000, 0xA000000000000000), kTwo, kInexact},                             // 2.5
      {Ext(0x4000, 0xE000000000000000), Ext(0x4001, 0x8000000000000000), kInexact},  // 3.5
      {Ext(0xBFFE, 0x8000000000000000), kNegativeZero, kInexact},                    // -0.5
      {Ext(0x3FFE, 0x8000000000000001), kOne, kInexact},  // just above 0.5
      {Ext(0x3FFE, 0xC000000000000000), kOne, kInexact},  // 0.75
      {Ext(0xBFFF, 0xC000000000000000), Ext(0xC000, 0x8000000000000000), kInexact},  // -1.5
      {Ext(0x403D, 0x8000000000000001), Ext(0x403D, 0x8000000000000000), kInexact},  // 2^62 + 1/2
      {Ext(0x403D, 0xFFFFFFFFFFFFFFFF), Ext(0x403E, 0x8000000000000000), kInexact},  // 2^63 - 1/2
      {Ext(0x403E, 0xFFFFFFFFFFFFFFFF), Ext(0x403E, 0xFFFFFFFFFFFFFFFF), kNone},     // integral
      {kThree, kThree, kNone},
      {Ext(0x8000, 5), kNegativeZero, kInexact},  // a denormal
      {kNegativeZero, kNegativeZero, kNone},
      {kNegativeInfinity, kNegativeInfinity, kNone},
      {kSignalingNaN, Ext(0x7FFF, 0xC000000000000123), kInvalid},
      {kUnnormal, kIndefinite, kInvalid},
  };
  for (const Case& c : cases) {
    FloatingPointEnvironment env = FloatingPointEnvironment::AllMasked();
    EXPECT_EQ(RoundToIntegral(c.x, env), c.expected);
    EXPECT_EQ(env.Raised(), c.flags);
  }
}

TEST(ExtendedArithmeticTest, RoundToInt64TiesToEvenAndKnowsItsRange) {
  constexpr std::int64_t kIndefiniteInteger = std::numeric_limits<std::int64_t>::min();
  struct Case {
    ExtendedReal x;
    std::int64_t expected;
    Flags flags;
  };
  // The range is checked after rounding. 2^63 − 1/2 lies between the odd 2^63 − 1 and 2^63, ties
  // to the latter and no longer fits; -2^63 + 1/2 ties to -2^63, which does fit, and is merely
  // inexact.
  const std::vector<Case> cases = {
      {Ext(0x4000, 0xA000000000000000), 2, kInexact},   // 2.5
      {Ext(0xC000, 0xA000000000000000), -2, kInexact},  // -2.5
      {Ext(0x4000, 0xE000000000000000), 4, kInexact},   // 3.5
      {Ext(0x3FFD, 0xFFFFFFFFFFFFFFFF), 0, kInexact},   // just below 0.5
      {Ext(0x403A, 0xDE0B6B3A76400000), 1'000'000'000'000'000'000, kNone},
      {Ext(0x403D, 0xFFFFFFFFFFFFFFFE), 0x7FFFFFFFFFFFFFFF, kNone},     // 2^63 - 1
      {Ext(0xC03E, 0x8000000000000000), kIndefiniteInteger, kNone},     // -2^63 fits
      {Ext(0x403D, 0xFFFFFFFFFFFFFFFF), kIndefiniteInteger, kInvalid},  // 2^63 - 1/2 → 2^63
      {Ext(0xC03D, 0xFFFFFFFFFFFFFFFF), kIndefiniteInteger, kInexact},  // -2^63 + 1/2 → -2^63
      {Ext(0xC03E, 0x8000000000000001), kIndefiniteInteger, kInvalid},  // -2^63 - 1
      {Ext(0x4041, 0x8000000000000000), kIndefiniteInteger, kInvalid},  // 2^66
      {kNegativeZero, 0, kNone},
      {Ext(0x0000, 1), 0, kInexact},
      {kInfinity, kIndefiniteInteger, kInvalid},
      {kQuietNaN, kIndefiniteInteger, kInvalid},
      {kUnnormal, kIndefiniteInteger, kInvalid},
  };
  for (const Case& c : cases) {
    FloatingPointEnvironment env = FloatingPointEnvironment::AllMasked();
    EXPECT_EQ(RoundToInt64(c.x, env), c.expected);
    EXPECT_EQ(env.Raised(), c.flags);
  }
}

// Under the program's setting the three unmasked exceptions end the program
// at the operation's own location; underflow and precision do not.
TEST(ExtendedArithmeticTest, UnmaskedExceptionsAreRunTimeErrors) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing: the operands they
    // use are constants at namespace scope.
    void (*operation)(FloatingPointEnvironment&);
    std::string message;
  };
  // The number in the message follows the exception (200 division by zero, 205 overflow, 207
  // invalid operation) and the address follows the operation, so 1/0 and 0/0 differ in number but
  // share 0005:0020.
  const std::vector<Case> cases = {
      {"1/0", [](FloatingPointEnvironment& env) { Divide(kOne, kZero, env); },
       "Runtime error 200 at 0005:0020.\n"},
      {"0/0", [](FloatingPointEnvironment& env) { Divide(kZero, kZero, env); },
       "Runtime error 207 at 0005:0020.\n"},
      {"largest x 2", [](FloatingPointEnvironment& env) { Multiply(kLargest, kTwo, env); },
       "Runtime error 205 at 0005:0010.\n"},
      {"inf - inf", [](FloatingPointEnvironment& env) { Subtract(kInfinity, kInfinity, env); },
       "Runtime error 207 at 0005:0030.\n"},
      {"compare a NaN", [](FloatingPointEnvironment& env) { Compare(kQuietNaN, kOne, env); },
       "Runtime error 207 at 0005:0040.\n"},
      {"round a signalling NaN",
       [](FloatingPointEnvironment& env) { RoundToIntegral(kSignalingNaN, env); },
       "Runtime error 207 at 0005:0050.\n"},
      {"2^66 to an integer",
       [](FloatingPointEnvironment& env) { RoundToInt64(Ext(0x4041, 0x8000000000000000), env); },
       "Runtime error 207 at 0005:0060.\n"},
  };
  for (const Case& c : cases) {
    FloatingPointEnvironment env = FloatingPointEnvironment::ProgramSetting();
    try {
      c.operation(env);
      // Reached when the operation returns normally, so an exception left masked by mistake fails
      // the case instead of passing unnoticed.
      ADD_FAILURE() << c.what << " did not end the program";
    } catch (const ProgramTermination& termination) {
      EXPECT_EQ(termination.Message(), c.message) << c.what;
      // "Runtime error " is 14 characters long, so the three digits from index 14 are the error
      // number, which must also be the exit status: 200 for 1/0.
      EXPECT_EQ(termination.ExitStatus(), std::stoi(c.message.substr(14, 3))) << c.what;
    }
  }

  // One environment serves both operations on purpose. The product raises Underflow and Precision
  // and the quotient Precision again; the union is kTiny, which shows that the later operation
  // does not clear the earlier Underflow.
  FloatingPointEnvironment env = FloatingPointEnvironment::ProgramSetting();
  EXPECT_EQ(Multiply(kSmallestDenormal, kHalf, env), kZero);
  EXPECT_EQ(Divide(kOne, kThree, env), Ext(0x3FFD, 0xAAAAAAAAAAAAAAAB));
  EXPECT_EQ(env.Raised(), kTiny);
}

}  // namespace
}  // namespace pidemo
