#include "apps/common/command_line_exit.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pidemo {

int FinishCommandLine(const CommandLineExit& exit, std::string_view program) {
  errno = 0;
  std::fputs(exit.Output.c_str(), stdout);
  // Standard output is buffered when it is not a terminal: the write that
  // fails may be the flush.
  const bool written = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  const int error_number = errno;
  std::fputs(exit.Error.c_str(), stderr);
  if (written) return exit.Status;
  std::fprintf(stderr, "%.*s: cannot write to standard output: %s\n",
               static_cast<int>(program.size()), program.data(),
               error_number != 0 ? std::strerror(error_number) : "unknown error");
  return kUsageStatus;
}

}  // namespace pidemo
