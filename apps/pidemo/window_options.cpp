#include "apps/pidemo/window_options.h"

#include "apps/common/command_line.h"

namespace pidemo {
namespace {

constexpr const char* kProgramName = "pidemo";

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
demonstration always was.

Keys:
  any character key       first: stop the sampling; second: end the program
  function, cursor keys   nothing: they never count as a key press here
  Alt+Enter, F11          full screen and back
  Ctrl+Break              end at once with "^C" (exit status 255)

Exit status:
  0      after the second key, or when the window is closed (by the user, or
         by another client that destroys it or cuts pidemo's connection)
  1      no display can be opened: "Graphics Error: ..." on standard error;
         or the X server went away: "pidemo: lost the X display ..."
  2      bad usage: one line on standard error names the problem
  255    Ctrl+Break, or an interrupt from the terminal (SIGINT): "^C"

Files:
  pidemo reads no file and writes none.

Examples:
  $ pidemo
  $ pidemo --seed 0
  $ pidemo --time 12:34:56.78)";

}  // namespace

std::variant<WindowOptions, CommandLineExit> ParseCommandLine(int argc, const char* const* argv) {
  WindowOptions options;
  CLI::App app(kDescription, kProgramName);
  app.footer(kFooter);
  AddSeedOptions(app, options.Time, options.Seed);
  if (auto exit = ParseArguments(app, argc, argv)) return *exit;
  return options;
}

}  // namespace pidemo
