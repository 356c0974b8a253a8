#include "platform/system/interrupt_signal.h"

#include <atomic>
#include <csignal>

namespace pidemo {
namespace {

// Lock-free, so the handler may set it, and atomic, because the handler may
// run on any of the program's threads while another one takes the flag.
std::atomic<bool> interrupt_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnInterrupt(int signal_number) {
  interrupt_requested.store(true, std::memory_order_relaxed);
  // Some systems reset the handler on delivery; a second interrupt must
  // still be ours.
  std::signal(signal_number, OnInterrupt);
}

}  // namespace

void InstallInterruptHandler() {
  // Ignored from the start, as a shell starts a job in the background so
  // that the terminal's Ctrl+C is not for it: it stays ignored.
  if (std::signal(SIGINT, OnInterrupt) == SIG_IGN) std::signal(SIGINT, SIG_IGN);
}

bool InterruptRequested() { return interrupt_requested.load(std::memory_order_relaxed); }

bool TakeInterruptRequest() {
  // A load first: the sampling loop takes the flag at every service.
  if (!interrupt_requested.load(std::memory_order_relaxed)) return false;
  return interrupt_requested.exchange(false, std::memory_order_relaxed);
}

}  // namespace pidemo
