#include "runtime/pi_approximation.h"

#include "runtime/extended_arithmetic.h"

namespace pidemo {

Real48 PanelApproximation(std::int64_t inside_count, std::int64_t total_count,
                          FloatingPointEnvironment& env) {
  // Wrapping multiplication, without undefined behaviour: a count that
  // large is out of reach, but the product stays defined.
  const auto sixteen_inside =
      static_cast<std::int64_t>(static_cast<std::uint64_t>(inside_count) * 16);
  return PackReal48(
      Divide(ExtendedReal::FromInt64(sixteen_inside), ExtendedReal::FromInt64(total_count), env));
}

ExtendedReal ApproximationError(Real48 approximation, FloatingPointEnvironment& env) {
  return Abs(Subtract(PiConstant, UnpackReal48(approximation), env));
}

}  // namespace pidemo
