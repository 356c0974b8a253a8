#pragma once

#include <csignal>

namespace pidemo::testing {

// In a child, between fork and exec: every signal as a shell at a terminal
// leaves it, whatever the test runner was started with (a job in the
// background ignores SIGINT, nohup SIGHUP), so that the tests judge what
// the program does; SIGPIPE and SIGINT ignored where a test asks, as some
// parents leave them.
inline void SetSignalsAsAtATerminal(bool ignore_broken_pipes, bool ignore_interrupts) {
  for (const int ending : {SIGHUP, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ}) {
    std::signal(ending, SIG_DFL);
  }
  std::signal(SIGPIPE, ignore_broken_pipes ? SIG_IGN : SIG_DFL);
  std::signal(SIGINT, ignore_interrupts ? SIG_IGN : SIG_DFL);
}

}  // namespace pidemo::testing
