#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pidemo::testing {

// How a program ended: its exit status, or the signal that killed it.
struct ProcessEnd {
  int ExitStatus = -1;
  int Signal = 0;
};

// Changes to the environment a child starts with: a value to set, or
// nothing to remove the variable.
using EnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// A program started by a test, with its standard output and error kept in
// files. A
// child still running when the object goes is killed, so a failed test
// leaves nothing behind.
class ChildProcess {
 public:
  struct Options {
    EnvironmentChanges Environment{};
    // A descriptor the child keeps open under the same number (it is left
    // out of the close-on-exec that every other one of ours gets).
    int InheritedDescriptor = -1;
    bool DiscardStandardError = false;
    // Where the child starts; empty for the test's own folder.
    std::string WorkingFolder{};
    // Where standard output goes instead of the file that StandardOutput
    // reads: a descriptor of ours, or kClosed to start the child with it
    // closed.
    static constexpr int kClosed = -2;
    int OutputDescriptor = -1;
    bool IgnoreBrokenPipes = false;  // SIGPIPE ignored, as some parents leave it
    // The largest file the child may write, as ulimit -f sets it.
    std::optional<rlim_t> FileSizeLimit = std::nullopt;
  };

  // Starts program (found on PATH when it has no slash) with the arguments
  // after it. Throws std::runtime_error when it cannot be started.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const Options& options);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }

  // Waits up to timeout for the end; nothing if it is still running then.
  std::optional<ProcessEnd> WaitForEnd(std::chrono::milliseconds timeout);
  bool IsRunning();
  void SendSignal(int signal_number) const;
  // What the child wrote to standard output and error so far.
  std::string StandardOutput() const;
  std::string StandardError() const;

 private:
  pid_t pid_ = -1;
  std::optional<ProcessEnd> end_;
  std::string standard_output_path_;
  std::string standard_error_path_;
};

// Whether a program of that name can be found on PATH.
bool IsOnPath(const std::string& program);

}  // namespace pidemo::testing
