#pragma once

#include <string>
#include <string_view>

namespace pidemo {

// The exit status for bad usage.
inline constexpr int kUsageStatus = 2;

// A command line that is not a run: --help or --version (status 0, the text
// as output) or bad usage (kUsageStatus, a one-line message as error).
struct CommandLineExit {
  int Status = 0;
  std::string Output;
  std::string Error;
};

// Writes the output to standard output and the error to standard error, and
// gives the exit status. An output that does not reach standard output (a
// full disk, a closed descriptor, a pipe nobody reads with SIGPIPE ignored)
// is no success: it is told in one line, "PROGRAM: cannot write to standard
// output: REASON", and the status is kUsageStatus, as for a report that
// cannot be written.
int FinishCommandLine(const CommandLineExit& exit, std::string_view program);

}  // namespace pidemo
