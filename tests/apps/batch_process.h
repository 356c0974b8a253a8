#pragma once

// pidemo-batch run as a process, for the tests that judge it by its exit
// status, its standard output and error, and the files it leaves.

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/platform/files/scratch_folder.h"

namespace pidemo::testing {

using namespace std::chrono_literals;

// How pidemo-batch ended: its exit status (-1 when a signal killed it), the
// signal, and what it wrote to standard output and error.
struct ProcessEnd {
  int ExitStatus = -1;
  int Signal = 0;
  std::string Output;
  std::string Error;
};

inline constexpr uid_t kNobody = 65534;

struct StartOptions {
  // Root may write anywhere: a permission case is run as an ordinary user.
  bool AsOrdinaryUser = false;
  uid_t OrdinaryUser = kNobody;  // and group of the same number
  // Where standard output or error go instead of a file that the test
  // reads; kClosed starts the program with it closed.
  static constexpr int kClosed = -2;
  int OutputDescriptor = -1;
  int ErrorDescriptor = -1;
  bool IgnoreBrokenPipes = false;  // SIGPIPE ignored, as some parents leave it
  bool IgnoreInterrupts = false;   // SIGINT ignored, as a shell starts a job in the background
  // Limits set in the child before it starts the program, as prlimit
  // --nproc, --as and --fsize would.
  std::optional<rlim_t> ProcessLimit = std::nullopt;
  std::optional<rlim_t> AddressSpaceLimit = std::nullopt;
  std::optional<rlim_t> FileSizeLimit = std::nullopt;
  // A shared library loaded before all others (LD_PRELOAD), standing in
  // for a part of the system; none when null.
  const char* Preload = nullptr;
};

// pidemo-batch started in `folder`, with standard output (and standard
// error, unless told otherwise) going to files of a folder apart, so that
// the working folder holds only what the program made. Killed if still
// running when the object goes.
class BatchProcess {
 public:
  BatchProcess(const ScratchFolder& folder, std::vector<std::string> arguments,
               const StartOptions& options = {});
  ~BatchProcess();
  BatchProcess(const BatchProcess&) = delete;
  BatchProcess& operator=(const BatchProcess&) = delete;

  void Interrupt() const { Signal(2); }
  void Signal(int signal_number) const;

  // The end, or nothing if the program is still running after `timeout`.
  std::optional<ProcessEnd> Wait(std::chrono::milliseconds timeout = std::chrono::seconds(120));

 private:
  ScratchFolder capture_;
  pid_t pid_ = -1;
  bool ended_ = false;
};

// Runs it to its end; throws when it does not end within two minutes.
ProcessEnd RunBatch(const ScratchFolder& folder, std::vector<std::string> arguments,
                    const StartOptions& options = {});

// "name: value" from the text report's lines after the panel.
std::string Field(const std::string& report, const std::string& name);

// Whether `line` (with its line end) is the one that a run that will
// sample for over a minute writes on standard error before it samples.
bool IsLongRunNotice(std::string_view line);

// Standard error with that notice taken off its start, where a run that
// lasts long enough to be interrupted writes it; as it was when it does
// not start with one.
std::string WithoutLongRunNotice(const std::string& error);

// Whether the folder holds a hidden name: a temporary file left behind.
bool HasTemporaryFiles(const ScratchFolder& folder);

}  // namespace pidemo::testing
