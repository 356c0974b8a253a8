// Both programs' --help and --version where standard output cannot take
// them: the answer is no success, as it is not for pidemo-batch's report.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "tests/apps/child_process.h"
#include "tests/apps/unwritable_outputs.h"

namespace pidemo::testing {
namespace {

// Runs 2 programs with 2 options on 3 targets, 12 children in all. Only standard output is spoilt,
// so the message can still be read from standard error.
TEST(CommandLineOutputTest, AnAnswerThatCannotBeWrittenIsOneLineAndStatusTwo) {
  const FullDevice full;
  const ForsakenPipe pipe;
  struct Target {
    const char* what;
    ChildProcess::Options options;
    const char* reason;
  };
  // Each reason is the system's text for the error that a write to that target meets. The pipe
  // case needs SIGPIPE ignored: otherwise the signal would kill the program before it could report
  // anything. The descriptors belong to full and pipe, which must outlive the children's start.
  const Target targets[] = {
      {"/dev/full", {.OutputDescriptor = full.descriptor}, "No space left on device"},
      {"closed", {.OutputDescriptor = ChildProcess::Options::kClosed}, "Bad file descriptor"},
      {"a pipe nobody reads, SIGPIPE ignored",
       {.OutputDescriptor = pipe.ends[1], .IgnoreBrokenPipes = true},
       "Broken pipe"},
  };
  const std::string programs[][2] = {{PIDEMO_PROGRAM, "pidemo"}, {PIDEMO_BATCH, "pidemo-batch"}};
  for (const auto& [path, name] : programs) {
    for (const char* argument : {"--help", "--version"}) {
      for (const Target& target : targets) {
        ChildProcess child(path, {argument}, target.options);
        const std::optional<ProcessEnd> end = child.WaitForEnd(std::chrono::seconds(20));
        // Stops the test here, because end is dereferenced below.
        ASSERT_TRUE(end) << name << " " << argument << " did not end";
        const std::string what = name + " " + argument + " to " + target.what;
        EXPECT_EQ(end->Signal, 0) << what;
        EXPECT_EQ(end->ExitStatus, 2) << what;
        EXPECT_EQ(child.StandardError(),
                  name + ": cannot write to standard output: " + target.reason + "\n")
            << what;
      }
    }
  }
}

}  // namespace
}  // namespace pidemo::testing
