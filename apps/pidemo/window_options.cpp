/*
 * Turns pidemo's arguments into either a filled WindowOptions or a CommandLineExit for main to
 * finish with. The parser gets its help texts first, then options that write into one local
 * WindowOptions, and only then the arguments. An option that is not given leaves its field at the
 * default from the header.
 */
#include "apps/pidemo/window_options.h"

#include <optional>

#include "apps/common/command_line.h"

namespace pidemo {
namespace {

// Naming the parser here keeps the help text the same whatever path or link the program was
// started through.
constexpr const char* kProgramName = "pidemo";

// The compiler joins these pieces with nothing between them, so each piece but the last must end
// in a space.
constexpr const char* kDescription =
    "Estimates Pi by random sampling in a window: throws points into a square, counts those "
    "inside a circle and paints where they fall, each hit raising the pixel's colour by one, "
    "while a panel shows the counts and the estimate every 2500 points. The first key stops "
    "the sampling and freezes the picture; the second ends the program.";

// Laid out as pidemo-batch's is, for help2man's man page: "Keys:", "Exit
// status:" and "Files:" each become a section, an indented "$ " line an
// example.
constexpr const char* kFooter =
    R"(Without --time or --seed the run is seeded from the real clock, as the
demonstration always was. It runs as fast as the machine allows, so that
the square is white within a second: to watch the bands of favoured values
form, start it with --pace growing.

Keys:
  any character key       first: stop the sampling; second: end the program
  function, cursor keys   nothing: they never count as a key press here
  Ctrl+F11, Ctrl+F12      pace one step slower, faster: 1,000, 3,000, 10,000
                          ... 300,000,000 points/s, as fast as possible;
                          from the growing pace, faster is as fast as
                          possible, slower the step below its rate
  Alt+Pause               pause the sampling, and resume it where it was
  Ctrl+F5                 save the screen as pidemo-SEED-TOTAL.png here
  Alt+Enter, F11          full screen and back
  Ctrl+Break              end at once with "^C" (exit status 255)
The keys for the pace, the pause, the screenshot and full screen neither
stop the sampling nor end the program. The title bar tells the points drawn,
the state, the pace and the measured rate, the seed, the source when it is
not the original, and the keys.

Exit status:
  0      after the second key, or when the window is closed (by the user, or
         by another client that destroys it or cuts pidemo's connection)
  1      no display can be opened: "Graphics Error: ..." on standard error;
         or the X server went away: "pidemo: lost the X display ..."
  2      bad usage, or --help or --version that standard output cannot
         take: one line on standard error names the problem
  255    Ctrl+Break, or an interrupt from the terminal (SIGINT): "^C"

Files:
  pidemo reads no file. Ctrl+F5 writes pidemo-SEED-TOTAL.png in the current
  folder (pidemo-SEED-TOTAL-2.png and on if that name is taken), complete or
  not at all.

Examples:
  $ pidemo
  $ pidemo --pace growing   # to watch the picture form
  $ pidemo --pace 20000
  $ pidemo --seed 0 --pace 1000
  $ pidemo --time 12:34:56.78
  $ pidemo --seed 0 --source fair)";

}  // namespace

std::variant<WindowOptions, CommandLineExit> ParseCommandLine(int argc, const char* const* argv) {
  // The pace callback holds this object by reference and writes to it during the parse, so it has
  // to outlive that step.
  WindowOptions options;
  CLI::App app(kDescription, kProgramName);
  app.footer(kFooter);
  AddSeedOptions(app, options.Time, options.Seed);
  // A callback rather than a bound field, because the one argument may be a word or a number. The
  // range and the default in the help text are written by hand: a change to kMaxPace or to
  // StartingPace's default must be repeated there.
  app.add_option_function<std::string>(
         "--pace",
         [&](const std::string& text) {
           // Words are tried first; text that names no pace falls through to the number below.
           if (const std::optional<Pace> named = NamedPace(text)) {
             options.StartingPace = *named;
             return;
           }
           // For --pace 20000, NamedPace gives nothing, 20000 lies within 1 to kMaxPace, and the
           // run starts at 20000 points a second. A pace of 0 is below the range.
           options.StartingPace = Pace::PointsPerSecond(
               ValueOf("--pace", [&] { return ParseWholeNumber(text, 1, kMaxPace); }));
         },
         "Start at N points a second, 1 to 1e12; growing for a pace that grows tenfold every "
         "25 s, to watch the bands form and the estimate settle within a minute; or max for as "
         "fast as the machine allows (the default). The same points in the same order, only "
         "slower (--pace growing)")
      ->type_name("N|growing|max");
  AddSourceOption(app, options.Source);
  // Comes after every option is registered, since the parser knows only those added before it
  // runs. When there is an exit, whatever was already stored in options is dropped.
  if (auto exit = ParseArguments(app, argc, argv)) return *exit;
  return options;
}

}  // namespace pidemo
