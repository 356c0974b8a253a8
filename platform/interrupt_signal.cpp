#include "platform/interrupt_signal.h"

#include <csignal>

namespace pidemo {
namespace {

volatile std::sig_atomic_t interrupt_requested = 0;

void OnInterrupt(int signal_number) {
  interrupt_requested = 1;
  // Some systems reset the handler on delivery; a second interrupt must
  // still be ours.
  std::signal(signal_number, OnInterrupt);
}

}  // namespace

void InstallInterruptHandler() { std::signal(SIGINT, OnInterrupt); }

bool TakeInterruptRequest() {
  if (interrupt_requested == 0) return false;
  interrupt_requested = 0;
  return true;
}

}  // namespace pidemo
