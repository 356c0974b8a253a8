#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "apps/common/command_line_exit.h"
#include "apps/common/option_values.h"
#include "estimator/sampling/point_source.h"
#include "runtime/time_of_day.h"

namespace pidemo {

// The version of both programs, the build's project version: "0.1".
std::string_view ProgramVersion();

// Gives `app` the --version flag, which prints "NAME VERSION" and a line
// break (NAME is the app's name), and parses argv[1..argc-1]. Nothing when
// the command line asks for a run; otherwise what to print and the status.
// Checks that need every value come after, with UsageError.
std::optional<CommandLineExit> ParseArguments(CLI::App& app, int argc, const char* const* argv);

// Bad usage as one line: "NAME: MESSAGE (see NAME --help)", whatever the
// arguments quoted in MESSAGE hold (see OneLine).
CommandLineExit UsageError(const CLI::App& app, std::string_view message);

// --time HH:MM:SS.cc and --seed N, which exclude each other: where a run
// takes its RandomSeed from (see ChooseStartingSeed).
void AddSeedOptions(CLI::App& app, std::optional<TimeOfDay>& time,
                    std::optional<std::uint32_t>& seed);

// --source original|fair|halton: where the run's points come from (see
// PointSource); the original's when not given.
void AddSourceOption(CLI::App& app, PointSource& source);

// Runs `parse` (one of option_values.h) and tells its OptionValueError the
// way CLI11 tells its own, naming the option.
template <typename Parse>
auto ValueOf(const std::string& option_name, Parse parse) {
  try {
    return parse();
  } catch (const OptionValueError& error) {
    throw CLI::ValidationError(option_name, error.what());
  }
}

}  // namespace pidemo
