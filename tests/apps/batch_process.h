#pragma once

// pidemo-batch run as a process, for the tests that judge it by its exit
// status, its standard output and error, and the files it leaves. The
// including test target defines PIDEMO_BATCH as the program's path.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/scratch_folder.h"

namespace pidemo::testing {

using namespace std::chrono_literals;

struct ProcessEnd {
  int ExitStatus = -1;
  int Signal = 0;
  std::string Output;
  std::string Error;
};

struct StartOptions {
  // Root may write anywhere: a permission case is run as nobody then.
  bool AsOrdinaryUser = false;
  // Where standard error goes instead of a file that the test reads.
  int ErrorDescriptor = -1;
};

// pidemo-batch started in `folder`, with standard output (and standard
// error, unless told otherwise) going to files of a folder apart, so that
// the working folder holds only what the program made. Killed if still
// running when the object goes.
class BatchProcess {
 public:
  BatchProcess(const ScratchFolder& folder, std::vector<std::string> arguments,
               const StartOptions& options = {}) {
    std::string program = PIDEMO_BATCH;
    if (options.AsOrdinaryUser) {
      // The build folder may be closed to other users; a copy here is not.
      program = capture_.File("pidemo-batch");
      std::filesystem::copy_file(PIDEMO_BATCH, program);
      std::filesystem::permissions(capture_.Path(), std::filesystem::perms(0755));
    }
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string output_path = capture_.File("stdout");
    const std::string error_path = capture_.File("stderr");
    pid_ = ::fork();
    if (pid_ == 0) {
      const int output = ::open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int error = options.ErrorDescriptor >= 0
                            ? options.ErrorDescriptor
                            : ::open(error_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      constexpr uid_t kNobody = 65534;
      const bool privileges_dropped = !options.AsOrdinaryUser || ::geteuid() != 0 ||
                                      (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
      if (output < 0 || error < 0 || ::dup2(output, STDOUT_FILENO) < 0 ||
          ::dup2(error, STDERR_FILENO) < 0 || ::chdir(folder.Path().c_str()) != 0 ||
          !privileges_dropped) {
        ::_exit(126);
      }
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~BatchProcess() {
    if (!ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  BatchProcess(const BatchProcess&) = delete;
  BatchProcess& operator=(const BatchProcess&) = delete;

  void Interrupt() const { ::kill(pid_, SIGINT); }

  // The end, or nothing if the program is still running after `timeout`.
  std::optional<ProcessEnd> Wait(std::chrono::milliseconds timeout = 120s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
      std::this_thread::sleep_for(5ms);
    }
    ended_ = true;
    ProcessEnd end;
    if (WIFEXITED(status)) end.ExitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.Signal = WTERMSIG(status);
    end.Output = ReadWholeFile(capture_.File("stdout"));
    if (std::filesystem::exists(capture_.File("stderr"))) {
      end.Error = ReadWholeFile(capture_.File("stderr"));
    }
    return end;
  }

 private:
  ScratchFolder capture_;
  pid_t pid_ = -1;
  bool ended_ = false;
};

inline ProcessEnd RunBatch(const ScratchFolder& folder, std::vector<std::string> arguments,
                           const StartOptions& options = {}) {
  BatchProcess process(folder, std::move(arguments), options);
  std::optional<ProcessEnd> end = process.Wait();
  if (!end) throw std::runtime_error("pidemo-batch did not end in time");
  return *end;
}

// "name: value" from the text report's lines after the panel.
inline std::string Field(const std::string& report, const std::string& name) {
  const std::string key = "\n" + name + ": ";
  const std::size_t at = report.find(key);
  if (at == std::string::npos) return "(no " + name + ")";
  const std::size_t start = at + key.size();
  return report.substr(start, report.find('\n', start) - start);
}

}  // namespace pidemo::testing
