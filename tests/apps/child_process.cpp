/*
 * Starts any program as a child with its output kept in temporary files, and lets a test wait for
 * it, signal it and read what it wrote. The constructor returns only once the exec has closed the
 * report pipe, or throws with the error that came through it. The child leads a process group of
 * its own, so the destructor can end its descendants too. WaitForEnd stores the end in end_, which
 * the later waits, SendSignal and the destructor consult before they touch the pid.
 */
#include "tests/apps/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/apps/terminal_signals.h"

extern char** environ;

namespace pidemo::testing {
namespace {

// Every variable named in the changes is left out first, then those with a value are appended. A
// removal is thus a name that is not added again, and a new variable needs no case of its own.
std::vector<std::string> ChangedEnvironment(const EnvironmentChanges& changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    bool changed = false;
    for (const auto& change : changes) changed = changed || change.first == name;
    if (!changed) entries.push_back(text);
  }
  for (const auto& [name, value] : changes) {
    if (value) entries.push_back(name + "=" + *value);
  }
  return entries;
}

// The pointers go into the given strings, so the caller must keep the vector alive and unchanged
// until the exec.
std::vector<char*> NullTerminated(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A file for what the child writes, removed by the destructor; its path is
// stored in `path`.
int TemporaryOutputFile(std::string& path) {
  path = "/tmp/pidemo-test-output-XXXXXX";
  // mkostemp writes the chosen name over the X's in place, so path then holds the real name.
  return mkostemp(path.data(), O_CLOEXEC);
}

std::string WholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

ProcessEnd EndFromStatus(int status) {
  if (WIFEXITED(status)) return {WEXITSTATUS(status), 0};
  return {-1, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const Options& options) {
  const int error_output = options.DiscardStandardError ? open("/dev/null", O_WRONLY | O_CLOEXEC)
                                                        : TemporaryOutputFile(standard_error_path_);
  const int output = TemporaryOutputFile(standard_output_path_);
  const int nowhere = open("/dev/null", O_RDWR | O_CLOEXEC);
  // The child reports a failed exec through this pipe; a successful exec
  // closes it unwritten.
  int exec_report[2];
  if (error_output < 0 || output < 0 || nowhere < 0 || pipe2(exec_report, O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot prepare to start " + program);
  }

  // Everything the child needs is made before fork: after it, only calls
  // that are safe in a forked child.
  std::vector<std::string> argument_texts{program};
  argument_texts.insert(argument_texts.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment_texts = ChangedEnvironment(options.Environment);
  std::vector<char*> argv = NullTerminated(argument_texts);
  std::vector<char*> envp = NullTerminated(environment_texts);

  pid_ = fork();
  if (pid_ == 0) {
    setpgid(0, 0);
    // The copies that dup2 makes do not carry close-on-exec, so they outlive the exec while the
    // originals close.
    dup2(nowhere, STDIN_FILENO);
    if (options.OutputDescriptor == Options::kClosed) {
      close(STDOUT_FILENO);
    } else {
      dup2(options.OutputDescriptor >= 0 ? options.OutputDescriptor : output, STDOUT_FILENO);
    }
    dup2(error_output, STDERR_FILENO);
    // Clears close-on-exec in the child's own table; the flag in the test process stays as it was.
    if (options.InheritedDescriptor >= 0) fcntl(options.InheritedDescriptor, F_SETFD, 0);
    SetSignalsAsAtATerminal(options.IgnoreBrokenPipes, /*ignore_interrupts=*/false);
    if (options.FileSizeLimit) {
      const rlimit both{*options.FileSizeLimit, *options.FileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &both) != 0) _exit(126);
    }
    if (!options.WorkingFolder.empty() && chdir(options.WorkingFolder.c_str()) != 0) _exit(126);
    execvpe(program.c_str(), argv.data(), envp.data());
    // Saved at once, since the write may change errno.
    const int error = errno;
    [[maybe_unused]] const auto written = write(exec_report[1], &error, sizeof error);
    _exit(127);
  }
  // The parent's copy of the writing end must go before the read below, which would otherwise
  // never see the end of the pipe.
  close(exec_report[1]);
  close(nowhere);
  close(output);
  close(error_output);
  if (pid_ < 0) {
    close(exec_report[0]);
    throw std::runtime_error("cannot fork to start " + program);
  }
  // Both sides set the group, so that it is in place whichever runs first.
  setpgid(pid_, pid_);
  int exec_error = 0;
  // Blocks until the child execs or exits, which gives 0 bytes, or until a failed exec sends its
  // errno.
  const auto got = read(exec_report[0], &exec_error, sizeof exec_error);
  close(exec_report[0]);
  if (got > 0) {
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    throw std::runtime_error("cannot start " + program + ": " + std::strerror(exec_error));
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !end_) {
    // The group takes in whatever the child started itself; the second kill reaches the child even
    // if it has no group of its own. Once end_ is set the pid is reaped and may belong to another
    // process, so nothing is killed.
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (!standard_error_path_.empty()) unlink(standard_error_path_.c_str());
  if (!standard_output_path_.empty()) unlink(standard_output_path_.c_str());
}

// The child is polled before the deadline is checked, so a timeout of 0 still looks once;
// IsRunning relies on this. After the end is known, further calls return it at once.
std::optional<ProcessEnd> ChildProcess::WaitForEnd(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!end_) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      end_ = EndFromStatus(status);
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return end_;
}

bool ChildProcess::IsRunning() { return !WaitForEnd(std::chrono::milliseconds(0)); }

void ChildProcess::SendSignal(int signal_number) const {
  // Until a wait reaps the child its pid cannot be reused, so checking end_ is enough even if the
  // child has just ended.
  if (!end_) kill(pid_, signal_number);
}

std::string ChildProcess::StandardOutput() const { return WholeFile(standard_output_path_); }

std::string ChildProcess::StandardError() const { return WholeFile(standard_error_path_); }

bool IsOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    // Empty entries of PATH are skipped, not taken as the current folder.
    if (!folder.empty() && access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0)
      return true;
  }
  return false;
}

}  // namespace pidemo::testing
