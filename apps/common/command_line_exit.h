#pragma once

#include <string>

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

}  // namespace pidemo
