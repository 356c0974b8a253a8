/*
 * Starts an Xvfb child process and learns its display through a pipe. The constructor hands the
 * server the write end and ReadDisplayName reads the number from the other, so a constructor that
 * returns leaves a server ready for clients.
 */
#include "tests/apps/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace pidemo::testing {
namespace {

constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr auto kStopTimeout = std::chrono::seconds(10);

// Reads the display number that the server writes, with a line break, once it
// accepts clients, and makes it a display name.
std::string ReadDisplayName(int descriptor) {
  std::string name = ":";
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{descriptor, POLLIN, 0};
    if (poll(&ready, 1, 50) <= 0) continue;
    char c = 0;
    // End of file means that the server went without finishing its line. A report of 99 and a line
    // break gives ":99".
    if (read(descriptor, &c, 1) != 1) break;
    if (c == '\n') return name;
    name += c;
  }
  throw std::runtime_error("Xvfb did not report its display");
}

}  // namespace

XvfbServer::XvfbServer(int width, int height) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe for Xvfb");
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  ChildProcess::Options options;
  options.InheritedDescriptor = report[1];
  options.DiscardStandardError = true;
  try {
    server_ = std::make_unique<ChildProcess>(
        "Xvfb",
        std::vector<std::string>{"-displayfd", std::to_string(report[1]), "-screen", "0", screen,
                                 "-nolisten", "tcp"},
        options);
  } catch (...) {
    close(report[0]);
    close(report[1]);
    throw;
  }
  // This process must drop its own copy of the write end: while that is open, a server that dies
  // early causes no end of file, and the read waits out the timeout.
  close(report[1]);
  try {
    display_name_ = ReadDisplayName(report[0]);
  } catch (...) {
    close(report[0]);
    throw;
  }
  close(report[0]);
}

void XvfbServer::Stop(int signal_number) {
  server_->SendSignal(signal_number);
  if (!server_->WaitForEnd(kStopTimeout)) throw std::runtime_error("Xvfb did not end");
}

}  // namespace pidemo::testing
