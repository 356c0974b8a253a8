/*
 * Declares the options of the batch program and turns argv into BatchOptions, or into the text and
 * status to finish with. Callbacks check and store each value while ParseArguments runs, and a bad
 * value leaves them as a CLI11 error that becomes a usage message. Rules that involve several
 * options, and defaults that depend on others, are settled after the parse, when the values given
 * are all known.
 */
#include "apps/pidemo-batch/batch_options.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <utility>

#include "apps/common/command_line.h"
#include "apps/common/option_values.h"
#include "apps/pidemo-batch/output_formats.h"

namespace pidemo {
namespace {

// Becomes the app's name, which ParseArguments puts in the --version line and UsageError at the
// start of its message and in its --help hint.
constexpr const char* kProgramName = "pidemo-batch";

constexpr const char* kDescription =
    "Runs the estimation of pidemo without a window: the same points, counts, picture and "
    "panel, on a screen in memory. Prints the panel as it stands at the end with the exact "
    "counts, the seed and the screen, and can save the picture and the panel's refreshes.";

// The headings and the layout are those help2man reads into a man page's
// sections: "Exit status:" and "Files:" each have a section of their own,
// an indented "$ " line is an example.
constexpr const char* kFooter =
    R"(Without --time or --seed the run is seeded from the real clock, as pidemo is;
the seed used is always reported, so that --seed repeats the run. A progress bar
of every source sampled shows on standard error when it is a terminal and the
run takes more than about a second; a run that will sample for more than a
minute says so there once, terminal or not. A --series that cannot fit in the
free space of its file system is refused before the first point.

Exit status:
  0      a normal end
  1      a screen that does not fit in memory: the graphics error, no report,
         no file changed
  2      bad usage, an output that cannot be written, a report, --help or
         --version that cannot be written or a thread that cannot be made:
         one line on standard error names the problem, and no file is
         replaced; a report is printed only when the last step, renaming the
         files into place, failed
  201    a screen 1 pixel high, or 658 or more: run-time error 201 stops the
         run, its message on standard error after the report and the files
  255    interrupted (Ctrl+C, SIGINT): "^C" on standard error, no report,
         no file changed
  128+N  ended by signal N (143 SIGTERM, 129 SIGHUP): no report, no file
         changed, no temporary file left

Files:
  pidemo-batch reads no file, and writes only the files that --png,
  --series, --animate and --plot name, all or nothing: a regular FILE (or the file
  a link leads to) is written under a temporary name beside it, keeping its
  permissions, and every one is renamed into place only when all are
  complete and the report is written; a run that fails or is interrupted
  leaves any old FILE as it was. A FILE this user may not write is refused
  before the run. FILE may also be - (standard output, and then no report),
  /dev/stdout, /dev/fd/N, a device or a FIFO: those are written directly,
  never replaced.

Examples:
  $ pidemo-batch --time 00:00:00.00 --points 25000
  $ pidemo-batch --seed 305419896 --points 100000000 --png picture.png --series series.csv
  $ pidemo-batch --screen 640x350 --points 1e7 --format json
  $ pidemo-batch --points 10_000_000 --series series.jsonl
  $ pidemo-batch --threads 0 --points 2147483648
  $ pidemo-batch --points 5e17 --png picture.png
  $ pidemo-batch --seed 0 --points 1e9 --animate forming.gif --frames 60
  $ pidemo-batch --seed 0 --points 1e9 --plot convergence.svg)";

// Throws CLI11's own error type, so that ParseArguments reports it like any other bad value. It
// hands the path back so that callers can check and use it in one expression.
std::string NonEmptyPath(const std::string& option_name, const std::string& path) {
  if (path.empty()) throw CLI::ValidationError(option_name, "the file name is empty");
  return path;
}

// Lexically, after making both absolute: enough to catch "x.png" and
// "./x.png"; links to one file are not followed.
bool NameTheSameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  // With /tmp as the current directory, "./x.png" becomes /tmp/./x.png and then /tmp/x.png, the
  // same as "x.png". "-" is compared like any other name, so two outputs that are both "-" count
  // as one file.
  return fs::absolute(a).lexically_normal() == fs::absolute(b).lexically_normal();
}

}  // namespace

// The callbacks below hold references to these local variables and run inside ParseArguments, so
// the app and the variables have to live in the same scope until the parse is over.
std::variant<BatchOptions, CommandLineExit> ParseCommandLine(int argc, const char* const* argv) {
  BatchOptions options;
  std::string format_name = "text";
  // Tells an explicit --threads from the default, which the value in options.Threads alone could
  // not do: --plot changes the number only when the user gave none.
  bool threads_given = false;

  CLI::App app(kDescription, kProgramName);
  app.footer(kFooter);

  AddSeedOptions(app, options.Time, options.Seed);
  AddSourceOption(app, options.Source);
  app.add_option_function<std::string>(
         "--points",
         [&](const std::string& text) {
           // The lower bound of 1 refuses "0" and the upper one "1e18", so a stored count lies in
           // 1..kMaxPoints.
           options.Points =
               ValueOf("--points", [&] { return ParseWholeNumber(text, 1, kMaxPoints); });
         },
         "Stop the sampling after exactly N points, 1 to 5e17, as if a key arrived in the N-th "
         "pass; 1e7 and 10_000_000 are spellings of ten million (default 1000000; "
         "--points 25000)")
      ->type_name("N");
  app.add_option_function<std::string>(
         "--screen",
         [&](const std::string& text) {
           // Limits only the sides and the pixel count. A height such as 700 is accepted on
           // purpose: as the help text says, that run is to end with its run-time error, not as
           // bad usage.
           options.Screen = ValueOf("--screen", [&] { return ParseScreenSize(text); });
         },
         "Screen size in pixels: width and height 1 to 32768, at most 268435456 pixels in all "
         "(default 640x480, the reference; --screen 640x350). Heights 2 to 657 run; a screen 1 "
         "high, or 658 or more, ends with run-time error 201 once the frame is drawn, as the "
         "original does")
      ->type_name("WxH");
  app.add_option_function<std::string>(
         "--threads",
         [&](const std::string& text) {
           // The cast loses nothing, because ParseWholeNumber has already limited the number to
           // kMaxThreads.
           options.Threads = static_cast<unsigned>(
               ValueOf("--threads", [&] { return ParseWholeNumber(text, 0, kMaxThreads); }));
           // Reached only after the value was accepted, since ValueOf throws otherwise.
           threads_given = true;
         },
         "Sample on N threads, 0 to 1024, 0 for one per core; the outputs are the same with any "
         "number, byte for byte (default 1, or one per core with --plot; --threads 0)")
      ->type_name("N");
  // The count that CLI11 passes is ignored; the call itself selects the method. Without the flag
  // options.Method keeps its default.
  app.add_flag_function(
      "--sample-every-point",
      [&](std::int64_t) { options.Method = CountingMethod::kSampleEveryPoint; },
      "Sample every point, as pidemo does, instead of answering from the generator's orbit "
      "tables; the outputs are the same, byte for byte, only slower");
  // Bound straight to format_name, which keeps "text" when the option is absent. IsMember refuses
  // other names during the parse, and its description is emptied because type_name already shows
  // the choices in the help.
  app.add_option("--format", format_name,
                 "Standard output as text, or as one JSON object (default text; --format json)")
      ->type_name("text|json")
      ->check(CLI::IsMember({"text", "json"}).description(""));
  app.add_option_function<std::string>(
         "--png", [&](const std::string& path) { options.PngPath = NonEmptyPath("--png", path); },
         "Write the final screen to FILE as an indexed PNG with the 16-colour palette: each "
         "pixel's palette index is its colour number (--png picture.png)")
      ->type_name("FILE");
  app.add_option_function<std::string>(
         "--series",
         [&](const std::string& path) {
           // The empty name is refused first, so SeriesFormatFor sees only a name with something
           // in it.
           options.SeriesPath = NonEmptyPath("--series", path);
           options.SeriesAs = SeriesFormatFor(path);
         },
         "Write one row per panel refresh to FILE: total, inside, the approximation and error "
         "texts and the approximation as a number; CSV, or JSON Lines when FILE ends in .jsonl "
         "(--series series.csv)")
      ->type_name("FILE");
  app.add_option_function<std::string>(
         "--animate",
         [&](const std::string& path) {
           // NonEmptyPath runs before the ending is looked at, so an empty name is reported as
           // empty and not as lacking .gif.
           if (!EndsInIgnoringCase(NonEmptyPath("--animate", path), ".gif")) {
             throw CLI::ValidationError("--animate", "the file name must end in .gif");
           }
           options.AnimationPath = path;
         },
         "Write the picture forming to FILE as an animated GIF: the whole screen at totals "
         "spaced evenly on a logarithmic scale from 2500 to the last point, each frame the "
         "screen --png gives at its total, shown for 0.08 s, the last for 2 s (--animate "
         "forming.gif)")
      ->type_name("FILE.gif");
  app.add_option_function<std::string>(
         "--plot",
         [&](const std::string& path) {
           // The format comes back empty for an ending that is not known. Path and format are
           // stored together after that test, so FigureAs belongs to PlotPath whenever the latter
           // is set.
           const std::optional<FigureFormat> format = FigureFormatFor(NonEmptyPath("--plot", path));
           if (!format) {
             throw CLI::ValidationError("--plot", "the file name must end in .svg, .png or .pdf");
           }
           options.PlotPath = path;
           options.FigureAs = *format;
         },
         "Write the convergence figure to FILE, SVG, PNG or PDF by its ending: the estimate at "
         "each refresh against the points on a logarithmic axis, for the original, fair and "
         "Halton sources from the same seed (the others run alongside), with lines at Pi and "
         "where each source settles (--plot convergence.svg)")
      ->type_name("FILE");
  // The option is kept because AnimationFrames has a value even when --frames is absent; only the
  // option itself can tell whether it was given.
  CLI::Option* frames_option =
      app.add_option_function<std::string>(
             "--frames",
             [&](const std::string& text) {
               options.AnimationFrames = static_cast<unsigned>(ValueOf(
                   "--frames", [&] { return ParseWholeNumber(text, 1, kMaxAnimationFrames); }));
             },
             "Frames of --animate, 1 to 10000; fewer when the run has fewer refreshes of the "
             "panel (default 120; --frames 60)")
          ->type_name("K");

  // Fills `options` through the callbacks, so the checks that follow must stay below it. Help,
  // version and bad values leave here: --help together with a lone --frames still prints the help.
  if (auto exit = ParseArguments(app, argc, argv)) return *exit;
  if (*frames_option && !options.AnimationPath) {
    return UsageError(app, "--frames needs --animate");
  }
  // Points at the members instead of copying them, and pairs each with the name a message should
  // use. A new output option needs a row here to take part in the comparison below.
  const std::pair<const char*, const std::optional<std::string>*> outputs[] = {
      {"--png", &options.PngPath},
      {"--series", &options.SeriesPath},
      {"--animate", &options.AnimationPath},
      {"--plot", &options.PlotPath}};
  for (std::size_t i = 0; i < std::size(outputs); ++i) {
    // Starting at i + 1 compares each pair once and no output with itself: four rows make six
    // pairs. Outputs that were not given are skipped.
    for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
      if (*outputs[i].second && *outputs[j].second &&
          NameTheSameFile(**outputs[i].second, **outputs[j].second)) {
        // The names follow the table, not the command line: --plot x.png --png x.png is told as
        // "--png and --plot name the same file".
        return UsageError(app, std::string(outputs[i].first) + " and " + outputs[j].first +
                                   " name the same file");
      }
    }
  }
  // Testing for one name is enough, as IsMember has left only "json" and "text".
  options.Format = format_name == "json" ? ReportFormat::kJson : ReportFormat::kText;
  // The figure samples every point of three sources: every core unless
  // told otherwise.
  if (options.PlotPath && !threads_given) options.Threads = 0;
  // Time and Seed may both still be empty here, which means a seed from the real clock; both set
  // cannot occur, because AddSeedOptions makes the two options exclude each other.
  return options;
}

}  // namespace pidemo
