/*
 * Turns a command line into either a run or a finished answer, on top of CLI11. The Add functions
 * hang callbacks on the app that write into the caller's variables; ParseArguments then runs them
 * while parsing and turns CLI11's exceptions into a CommandLineExit. So options are added first,
 * the parse comes next, and checks across options follow with UsageError, which words them as it
 * words parse errors.
 */
#include "apps/common/command_line.h"

#include "platform/system/message_text.h"

namespace pidemo {

std::string_view ProgramVersion() { return PIDEMO_VERSION; }

std::optional<CommandLineExit> ParseArguments(CLI::App& app, int argc, const char* const* argv) {
  app.set_version_flag("--version", app.get_name() + " " + std::string(ProgramVersion()),
                       "Print the program's name and version, then exit");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForVersion& version) {
    // CallForVersion is itself a ParseError, so its handler has to come first; placed below the
    // other, --version would end up printing the help text.
    return CommandLineExit{.Status = 0, .Output = std::string(version.what()) + "\n", .Error = {}};
  } catch (const CLI::ParseError& error) {
    // CLI11 reports --help by throwing too, with the exit code Success. Other codes mean bad
    // usage, among them that of the ValidationError that ValueOf throws.
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      return CommandLineExit{.Status = 0, .Output = app.help(), .Error = {}};
    }
    return UsageError(app, error.what());
  }
  return std::nullopt;
}

CommandLineExit UsageError(const CLI::App& app, std::string_view message) {
  const std::string& name = app.get_name();
  std::string error = name + ": ";
  error += OneLine(message);
  error += " (see " + name + " --help)\n";
  return {.Status = kUsageStatus, .Output = {}, .Error = error};
}

void AddSeedOptions(CLI::App& app, std::optional<TimeOfDay>& time,
                    std::optional<std::uint32_t>& seed) {
  CLI::Option* time_option =
      app.add_option_function<std::string>(
             "--time",
             [&time](const std::string& text) {
               // Runs during the parse, not here, so the variable behind the reference must still
               // exist when app.parse is called.
               time = ValueOf("--time", [&] { return ParseTimeOfDay(text); });
             },
             "Seed from this time of day as the clock would, 00:00:00.00 to 23:59:59.99 "
             "(--time 12:34:56.78)")
          ->type_name("HH:MM:SS.cc");
  CLI::Option* seed_option =
      app.add_option_function<std::string>(
             "--seed",
             [&seed](const std::string& text) {
               seed = static_cast<std::uint32_t>(ValueOf(
                   "--seed", [&] { return ParseWholeNumber(text, 0, std::uint64_t{UINT32_MAX}); }));
             },
             "Start from this RandomSeed, 0 to 4294967295 (--seed 305419896)")
          ->type_name("N");
  seed_option->excludes(time_option);  // and the other way round
}

void AddSourceOption(CLI::App& app, PointSource& source) {
  app.add_option_function<std::string>(
         "--source",
         [&source](const std::string& name) {
           source = ValueOf("--source", [&] { return ParsePointSource(name); });
         },
         "Where the points come from: original, the demonstration's generator, which favours "
         "small values, so that the estimate settles near 2.33 on 640x480; fair, the same "
         "generator with the values it favours rejected and drawn again; halton, the Halton "
         "sequence in bases 2 and 3, quasi-random and the same from every seed (default "
         "original; --source fair)")
      ->type_name("original|fair|halton");
}

}  // namespace pidemo
