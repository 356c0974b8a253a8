/*
 * Ends the program by throwing a ProgramTermination that carries the exit status and the text.
 */
#include "runtime/program_termination.h"

#include <array>
#include <cstdio>

namespace pidemo {

void RaiseRunTimeError(RunTimeErrorCode code, CodeLocation where) {
  const auto number = static_cast<unsigned>(code);
  std::array<char, 48> text{};
  // A three-digit code and two four-digit hex numbers make 32 characters, so 48 hold them.
  std::snprintf(text.data(), text.size(), "Runtime error %03u at %04X:%04X.\n", number,
                unsigned{where.Segment}, unsigned{where.Offset});
  throw ProgramTermination(static_cast<int>(number), text.data());
}

void RaiseCtrlBreak() { throw ProgramTermination(255, "^C\n"); }

void RaiseNormalEnd() { throw ProgramTermination(0, ""); }

}  // namespace pidemo
