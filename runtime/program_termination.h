#pragma once

#include <cstdint>
#include <string>

namespace pidemo {

// Ends the program from wherever it is. The entry point catches it, writes
// Message() to standard error as it stands (it carries its own line break, or
// is empty) and exits with ExitStatus(). Nothing is cleaned up on the way:
// after a run-time error or Ctrl-Break the screen stays as the run left it.
class ProgramTermination {
 public:
  ProgramTermination(int exit_status, std::string message)
      : exit_status_(exit_status), message_(std::move(message)) {}

  int ExitStatus() const { return exit_status_; }
  const std::string& Message() const { return message_; }

 private:
  int exit_status_;
  std::string message_;
};

// Where in the program a run-time error was raised, printed as SSSS:OOOO.
// The values are ours to choose; each raising site has its own, so a report
// tells which check failed.
struct CodeLocation {
  std::uint16_t Segment;
  std::uint16_t Offset;
};

enum class RunTimeErrorCode : std::uint8_t {
  DivisionByZero = 200,
  RangeCheck = 201,
  FloatingPointOverflow = 205,
  InvalidFloatingPointOperation = 207,
};

// "Runtime error 201 at 0002:0010.\n", exit status 201.
[[noreturn]] void RaiseRunTimeError(RunTimeErrorCode code, CodeLocation where);

// Ctrl-Break read from the keyboard: "^C\n", exit status 255.
[[noreturn]] void RaiseCtrlBreak();

// A normal end from outside the run's own flow (the window was closed):
// no message, exit status 0.
[[noreturn]] void RaiseNormalEnd();

}  // namespace pidemo
