#pragma once

#include <memory>
#include <string>

#include "tests/apps/child_process.h"

namespace pidemo::testing {

// A virtual X server of its own for one test, on a display number that the
// server picks free itself (so tests may run side by side), with one screen
// of the given size at 24 bits. The server goes when the object goes.
class XvfbServer {
 public:
  // Throws std::runtime_error when the server does not come up.
  XvfbServer(int width, int height);

  // ":N", for DISPLAY.
  const std::string& DisplayName() const { return display_name_; }

  static bool IsInstalled() { return IsOnPath("Xvfb"); }

  // Ends the server with the signal, as its machine's shutdown or a crash
  // would, and waits until it is gone.
  void Stop(int signal_number);

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string display_name_;
};

}  // namespace pidemo::testing
