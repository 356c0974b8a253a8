/*
 * Starts pidemo-batch in a scratch folder under chosen limits, signals and user, gathers how it
 * ended, and picks apart the text it wrote. The constructor prepares arguments and environment,
 * forks, and lets the child set itself up and exec. Wait reaps the child and reads the capture
 * files, which lie in a folder of the object's own. RunBatch joins these steps for a run that
 * needs no signal midway.
 */
#include "tests/apps/batch_process.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "tests/apps/terminal_signals.h"

namespace pidemo::testing {

BatchProcess::BatchProcess(const ScratchFolder& folder, std::vector<std::string> arguments,
                           const StartOptions& options) {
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
  // Made before the fork: the child only calls what is safe after it.
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    // An inherited LD_PRELOAD is dropped only when the options bring their own, so that the two do
    // not compete. The name with its equals sign is 11 characters.
    if (options.Preload == nullptr || std::string_view(*variable).substr(0, 11) != "LD_PRELOAD=") {
      environment.emplace_back(*variable);
    }
  }
  if (options.Preload != nullptr)
    environment.push_back(std::string("LD_PRELOAD=") + options.Preload);
  std::vector<char*> envp;
  // The pointers go into the strings, so every string must be in place first: a later push_back
  // could move them.
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  const std::string output_path = capture_.File("stdout");
  const std::string error_path = capture_.File("stderr");
  pid_ = ::fork();
  if (pid_ == 0) {
    // Called before the user changes, because mode 0755 keeps other users from creating files in
    // the capture folder. A failed open gives -1, which stays distinct from kClosed, -2.
    const auto open_capture = [](int given, const std::string& path) {
      return given >= 0 || given == StartOptions::kClosed
                 ? given
                 : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    };
    const auto place = [](int descriptor, int number) {
      // A descriptor that was closed already (EBADF) counts as success.
      if (descriptor == StartOptions::kClosed) return ::close(number) == 0 || errno == EBADF;
      return ::dup2(descriptor, number) >= 0;
    };
    const int output = open_capture(options.OutputDescriptor, output_path);
    const int error = open_capture(options.ErrorDescriptor, error_path);
    const uid_t user = options.OrdinaryUser;
    // Groups go first: after setuid the process would no longer have the right to change them. A
    // test not run by root keeps its own user.
    const bool privileges_dropped =
        !options.AsOrdinaryUser || ::geteuid() != 0 ||
        (::setgroups(0, nullptr) == 0 && ::setgid(user) == 0 && ::setuid(user) == 0);
    bool limited = true;
    const auto limit = [&](int resource, std::optional<rlim_t> value) {
      const rlimit both{value.value_or(0), value.value_or(0)};
      limited = limited && (!value || ::setrlimit(resource, &both) == 0);
    };
    limit(RLIMIT_NPROC, options.ProcessLimit);
    limit(RLIMIT_AS, options.AddressSpaceLimit);
    limit(RLIMIT_FSIZE, options.FileSizeLimit);
    // A signal that kills it leaves no core file among its outputs.
    limit(RLIMIT_CORE, rlim_t{0});
    SetSignalsAsAtATerminal(options.IgnoreBrokenPipes, options.IgnoreInterrupts);
    // Exit status 126 means that this set-up failed, 127 that execve did.
    if (output == -1 || error == -1 || !place(error, STDERR_FILENO) ||
        ::chdir(folder.Path().c_str()) != 0 || !limited || !privileges_dropped ||
        !place(output, STDOUT_FILENO)) {
      ::_exit(126);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
}

BatchProcess::~BatchProcess() {
  if (!ended_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

void BatchProcess::Signal(int signal_number) const { ::kill(pid_, signal_number); }

std::optional<ProcessEnd> BatchProcess::Wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The child is reaped, so its pid may pass to another process: the destructor must not kill it
  // any more.
  ended_ = true;
  ProcessEnd end;
  if (WIFEXITED(status)) end.ExitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.Signal = WTERMSIG(status);
  // The child creates this file only when standard output was neither redirected nor closed;
  // otherwise Output stays empty.
  if (std::filesystem::exists(capture_.File("stdout"))) {
    end.Output = ReadWholeFile(capture_.File("stdout"));
  }
  if (std::filesystem::exists(capture_.File("stderr"))) {
    end.Error = ReadWholeFile(capture_.File("stderr"));
  }
  return end;
}

ProcessEnd RunBatch(const ScratchFolder& folder, std::vector<std::string> arguments,
                    const StartOptions& options) {
  BatchProcess process(folder, std::move(arguments), options);
  std::optional<ProcessEnd> end = process.Wait();
  if (!end) throw std::runtime_error("pidemo-batch did not end in time");
  return *end;
}

// The key begins with a line end, so a name on the very first line is not found. With the lines
// "x" and "Seed: 7", the key for Seed is found at 1, the value starts at 1 + 7 = 8 and the next
// line end is at 9, which gives "7".
std::string Field(const std::string& report, const std::string& name) {
  const std::string key = "\n" + name + ": ";
  const std::size_t at = report.find(key);
  if (at == std::string::npos) return "(no " + name + ")";
  const std::size_t start = at + key.size();
  return report.substr(start, report.find('\n', start) - start);
}

bool IsLongRunNotice(std::string_view line) {
  return line.starts_with("pidemo-batch: this run will sample for about ") &&
         line.ends_with(" at this machine's speed (Ctrl+C ends it and changes no file)\n") &&
         line.find('\n') == line.size() - 1;
}

std::string WithoutLongRunNotice(const std::string& error) {
  const std::size_t line_end = error.find('\n');
  // The line is passed with its line end, which IsLongRunNotice requires.
  if (line_end == std::string::npos || !IsLongRunNotice(error.substr(0, line_end + 1))) {
    return error;
  }
  return error.substr(line_end + 1);
}

bool HasTemporaryFiles(const ScratchFolder& folder) {
  for (const std::string& name : folder.Names()) {
    if (name.starts_with(".")) return true;
  }
  return false;
}

}  // namespace pidemo::testing
