/*
 * Turns the unmasked exception that Signal passes on into the run-time error that ends the
 * program.
 */
#include "runtime/floating_point_environment.h"

namespace pidemo {

void FloatingPointEnvironment::RaiseUnmasked(FloatingPointFlags unmasked_raised,
                                             CodeLocation where) {
  if (Any(unmasked_raised & FloatingPointFlags::InvalidOperation)) {
    RaiseRunTimeError(RunTimeErrorCode::InvalidFloatingPointOperation, where);
  }
  if (Any(unmasked_raised & FloatingPointFlags::DivisionByZero)) {
    RaiseRunTimeError(RunTimeErrorCode::DivisionByZero, where);
  }
  // Only overflow can be left here, since ProgramSetting unmasks just these three.
  RaiseRunTimeError(RunTimeErrorCode::FloatingPointOverflow, where);
}

}  // namespace pidemo
