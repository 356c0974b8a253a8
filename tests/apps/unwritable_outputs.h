#pragma once

// Standard outputs that a program cannot write, for the tests of how it
// says so.

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace pidemo::testing {

// A pipe whose reading end is already gone.
struct ForsakenPipe {
  ForsakenPipe() {
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    ::close(ends[0]);
  }
  ~ForsakenPipe() { ::close(ends[1]); }
  ForsakenPipe(const ForsakenPipe&) = delete;
  ForsakenPipe& operator=(const ForsakenPipe&) = delete;
  int ends[2] = {-1, -1};
};

// /dev/full opened for writing: every write fails with "No space left on
// device".
struct FullDevice {
  FullDevice() : descriptor(::open("/dev/full", O_WRONLY | O_CLOEXEC)) {
    if (descriptor < 0) throw std::runtime_error("/dev/full");
  }
  ~FullDevice() { ::close(descriptor); }
  FullDevice(const FullDevice&) = delete;
  FullDevice& operator=(const FullDevice&) = delete;
  int descriptor;
};

}  // namespace pidemo::testing
