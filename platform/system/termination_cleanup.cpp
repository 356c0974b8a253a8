#include "platform/system/termination_cleanup.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdlib>

namespace pidemo {
namespace {

// Only lock-free atomics, unlink, signal, raise and _exit below: all of it
// may run in a signal handler, on any thread.
std::array<std::atomic<const char*>, kMaxFilesRemovedOnTermination> files_to_remove{};
std::atomic<int> line_descriptor{-1};
std::atomic<std::size_t> line_width{0};
std::atomic<int> holders{0};
std::atomic<int> held_signal{0};
static_assert(std::atomic<const char*>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<std::size_t>::is_always_lock_free);

void RemoveRegisteredFiles() {
  for (std::atomic<const char*>& slot : files_to_remove) {
    const char* path = slot.load();
    if (path != nullptr) ::unlink(path);
  }
}

// Every signal whose default action ends the program and that a user, a
// script or a limit may send it. SIGTERM and SIGHUP end it with a status
// of its own, the others by themselves (see EndBy).
constexpr std::array kEndingSignals = {SIGTERM, SIGHUP,  SIGPIPE, SIGQUIT,
                                       SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU};

void WriteAll(int descriptor, const char* text, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(descriptor, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<std::size_t>(written);
  }
}

void BlankTheLine() {
  const int descriptor = line_descriptor.load();
  std::size_t width = line_width.exchange(0);
  if (descriptor < 0 || width == 0) return;
  static constexpr char kBlanks[] = "                                ";
  WriteAll(descriptor, "\r", 1);
  while (width > 0) {
    const std::size_t part = std::min(width, sizeof kBlanks - 1);
    WriteAll(descriptor, kBlanks, part);
    width -= part;
  }
  WriteAll(descriptor, "\r", 1);
}

[[noreturn]] void EndBy(int signal_number) {
  RemoveRegisteredFiles();
  BlankTheLine();
  if (signal_number != SIGTERM && signal_number != SIGHUP) {
    // Blocked while its own handler runs: let it through, with its default
    // action, to end us as it would have (a core dump for SIGQUIT too).
    std::signal(signal_number, SIG_DFL);
    sigset_t this_one;
    sigemptyset(&this_one);
    sigaddset(&this_one, signal_number);
    ::pthread_sigmask(SIG_UNBLOCK, &this_one, nullptr);
    std::raise(signal_number);
  }
  ::_exit(128 + signal_number);
}

void OnTerminationSignal(int signal_number) {
  if (holders.load() > 0) {
    held_signal.store(signal_number);
    // The last holder may have gone meanwhile without seeing it.
    if (holders.load() > 0 || held_signal.exchange(0) == 0) return;
  }
  EndBy(signal_number);
}

void CatchUnlessIgnored(int signal_number) {
  struct sigaction current {};
  if (::sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

void InstallTerminationCleanup() {
  for (const int signal_number : kEndingSignals) CatchUnlessIgnored(signal_number);
}

void RemoveOnTermination(const char* path) {
  for (std::atomic<const char*>& slot : files_to_remove) {
    const char* empty = nullptr;
    if (slot.compare_exchange_strong(empty, path)) return;
  }
  // A programming error: the program registers one file per output.
  std::abort();
}

void ForgetOnTermination(const char* path) {
  for (std::atomic<const char*>& slot : files_to_remove) {
    const char* expected = path;
    if (slot.compare_exchange_strong(expected, nullptr)) return;
  }
}

void BlankOnTermination(int descriptor, std::size_t width) {
  line_width.store(0);
  line_descriptor.store(descriptor);
  line_width.store(width);
}

TerminationHeldBack::TerminationHeldBack() { ++holders; }

TerminationHeldBack::~TerminationHeldBack() {
  if (--holders == 0) {
    const int signal_number = held_signal.exchange(0);
    if (signal_number != 0) EndBy(signal_number);
  }
}

}  // namespace pidemo
