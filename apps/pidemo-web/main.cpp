// pidemo-web: the demonstration in a web page. The page's script
// (page/pidemo-page.js) reads the address, gives its parameters, calls
// pidemo_web_run and reads the run through the functions below; it is told
// the run's state, frames and counts, and hands over its keys, through
// the page's contract with the module (platform/web/page_bridge.h). The
// estimation runs on the browser's one thread and gives it back at each of
// the keyboard's services (platform/web/browser_screen.h).

#include <emscripten.h>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "apps/common/option_values.h"
#include "apps/common/starting_seed.h"
#include "apps/pidemo-web/page_options.h"
#include "estimator/orbit/fair_orbit_counter.h"
#include "estimator/orbit/long_run_values.h"
#include "estimator/orbit/orbit_counter.h"
#include "estimator/orbit/orbit_fast_forward.h"
#include "estimator/orbit/orbit_table_words.h"
#include "estimator/run/estimation_run.h"
#include "estimator/run/keyboard.h"
#include "estimator/sampling/point_source.h"
#include "estimator/sampling/sampling_kernel.h"
#include "estimator/sampling/sampling_options.h"
#include "graphics/graphics_surface.h"
#include "platform/files/screenshot_name.h"
#include "platform/system/system_clock.h"
#include "platform/web/browser_screen.h"
#include "platform/web/page_bridge.h"
#include "runtime/program_termination.h"

namespace {

// One run and everything it talks to; kept after its end, so that the page
// can still read the picture and the panel.
struct PageRun {
  explicit PageRun(std::uint32_t seed) : run(surface, keyboard, clock) {
    screen.Show(surface);
    run.FixRandomSeed(seed);
  }

  pidemo::BrowserScreen screen;
  pidemo::GraphicsSurface surface{screen};
  pidemo::Keyboard keyboard{screen};
  pidemo::FixedTimeOfDay clock{pidemo::TimeOfDay{}};
  pidemo::EstimationRun run;
};

std::unique_ptr<PageRun> page_run;

// The chart's points: the counts at services, each total at least this
// factor above the last one told (some 400 a decade, as the chart keeps them).
constexpr double kChartStep = 1.0058;
double next_chart_total = 1;

void TellThinnedCounts() {
  const auto total = static_cast<double>(page_run->run.TotalCount);
  if (total < next_chart_total) return;
  next_chart_total = total * kChartStep;
  pidemo::TellCounts(page_run->run.TotalCount, page_run->run.InsideCount);
}

void PressOnScreen(pidemo::PcKeyPress press, pidemo::KeyCommand command) {
  if (page_run != nullptr) page_run->screen.Press(press, command);
}

// The address's parameters that the run reads, by their names in the
// address (pidemo_web_parameter_name), each written whole by the page.
enum PageParameter { kSeed, kTime, kPoints, kPace, kSource, kPath, kLang, kParameterCount };
constexpr std::array<const char*, kParameterCount> kParameterNames{
    "seed", "time", "points", "pace", "source", "path", "lang"};
std::array<std::string, kParameterCount> parameters;
std::string end_message;  // what the last run ended with, "" after a normal end
pidemo::StartingSeed starting_seed;
pidemo::SamplingOptions sampling;
std::string text;  // what the last call returning a text returned

const char* Text(std::string value) {
  text = std::move(value);
  return text.c_str();
}

std::variant<pidemo::PageOptions, std::string> ParsedParameters() {
  return pidemo::ParsePageOptions({.Seed = parameters[kSeed],
                                   .Time = parameters[kTime],
                                   .Points = parameters[kPoints],
                                   .Pace = parameters[kPace],
                                   .Source = parameters[kSource],
                                   .Path = parameters[kPath],
                                   .Lang = parameters[kLang]});
}

// The orbit tables of the page's screen, one source's each, from their
// files (pidemo_web_orbit_file): a run of more points than this answers
// from them once it can, as pidemo-batch does.
constexpr std::uint64_t kPointsWorthTheTables = std::uint64_t{1} << 28;
std::array<std::unique_ptr<pidemo::SourceOrbit>, 2> orbit_tables;
std::optional<pidemo::PointSource> fetching;  // whose file the page fetches
std::vector<std::uint32_t> fetched_words;
bool answered_from_tables = false;

std::size_t SlotOf(pidemo::PointSource source) {
  return source == pidemo::PointSource::kFair ? 1 : 0;
}

const char* TableFileOf(pidemo::PointSource source) {
  return source == pidemo::PointSource::kFair ? "orbit-tables-fair.bin"
                                              : "orbit-tables-original.bin";
}

// The fetched words as the orbit of `source`; nothing when they are not a
// whole table.
std::unique_ptr<pidemo::SourceOrbit> OrbitOfWords(pidemo::PointSource source,
                                                  std::span<const std::uint32_t> words) {
  const pidemo::HitDisc disc =
      *pidemo::HitDiscForMaxY(pidemo::BrowserScreen::kCanvasSize.Height - 1);
  if (source == pidemo::PointSource::kFair) {
    std::optional<pidemo::ComputedFairOrbitTable> table = pidemo::FairOrbitTableFromWords(words);
    if (!table) return nullptr;
    const pidemo::FairOrbitTable view = table->View();
    return std::make_unique<pidemo::FairOrbitCounter>(disc, view, std::move(table));
  }
  std::optional<pidemo::ComputedOrbitTable> table = pidemo::OrbitTableFromWords(words);
  if (!table) return nullptr;
  const pidemo::OrbitTable view = table->View();
  return std::make_unique<pidemo::OrbitCounter>(disc, view, std::move(table));
}

// Whether a run of `points` points from `source` answers from tables.
bool AnswersFromTables(pidemo::PointSource source, std::optional<std::uint64_t> points) {
  return source != pidemo::PointSource::kHalton && points && *points > kPointsWorthTheTables;
}

// The tables a run of `points` points from `source` answers from, if the
// page has them.
const pidemo::SourceOrbit* OrbitFor(pidemo::PointSource source,
                                    std::optional<std::uint64_t> points) {
  if (!AnswersFromTables(source, points)) return nullptr;
  std::unique_ptr<pidemo::SourceOrbit>& tables = orbit_tables[SlotOf(source)];
  if (tables == nullptr && fetching == source) tables = OrbitOfWords(source, fetched_words);
  fetched_words = {};
  fetching.reset();
  return tables.get();
}

// The sampling loop to `points` points, stopping at each checkpoint to try
// the jump there (as pidemo-batch does); a key of the user's stops it as
// any run.
void SampleToEnd(PageRun& page, const pidemo::SourceOrbit& orbit, std::uint64_t points) {
  for (const std::uint64_t checkpoint : pidemo::FastForwardCheckpoints(points)) {
    page.screen.StopAfter(checkpoint);
    page.run.Sample();
    if (static_cast<std::uint64_t>(page.run.TotalCount) != checkpoint) return;
    if (pidemo::FastForward(page.run, page.surface, orbit, points)) {
      answered_from_tables = true;
      return;
    }
  }
  page.screen.StopAfter(points);
  page.run.Sample();
}

int Run(PageRun& page, const pidemo::SourceOrbit* orbit, std::optional<std::uint64_t> points) {
  try {
    page.run.SampleWith(sampling);
    page.run.StartUp();
    pidemo::TellRunStarted();
    if (orbit != nullptr) {
      SampleToEnd(page, *orbit, *points);
    } else {
      page.run.Sample();
    }
    pidemo::TellRunStopped();
    page.run.Finish();
    return 0;
  } catch (const pidemo::ProgramTermination& termination) {
    end_message = termination.Message();
    return termination.ExitStatus();
  }
}

}  // namespace

extern "C" {

// The name in the address of the parameter `which` (a PageParameter), for
// pidemo_web_parameter; empty past the last.
EMSCRIPTEN_KEEPALIVE const char* pidemo_web_parameter_name(int which) {
  if (which < 0 || which >= kParameterCount) return "";
  return kParameterNames.at(static_cast<std::size_t>(which));
}

// Room for `length` bytes, where the page writes the UTF-8 text of the
// address's parameter `which` (a PageParameter) before pidemo_web_run: the
// whole value, which a C string would cut at a NUL. Empty when not given.
EMSCRIPTEN_KEEPALIVE char* pidemo_web_parameter(int which, int length) {
  if (which < 0 || which >= kParameterCount || length < 0) return nullptr;
  std::string& value = parameters.at(static_cast<std::size_t>(which));
  value.assign(static_cast<std::size_t>(length), '\0');
  return value.data();
}

// Runs the demonstration to its end and returns the exit status; a wrong
// parameter ends it at once with status 2, before any run. ?path=portable
// takes the portable path, else the fastest the browser runs (the original
// source's alone: the others take the portable path, as in the programs).
EMSCRIPTEN_KEEPALIVE int pidemo_web_run() {
  page_run.reset();
  sampling = {};
  end_message.clear();
  answered_from_tables = false;
  const auto options = ParsedParameters();
  if (const auto* error = std::get_if<std::string>(&options)) {
    end_message = *error;
    return 2;
  }
  const auto& chosen = std::get<pidemo::PageOptions>(options);
  pidemo::SystemClock real_clock;
  starting_seed = pidemo::ChooseStartingSeed(chosen.Time, chosen.Seed, real_clock);
  page_run = std::make_unique<PageRun>(starting_seed.Seed);
  const pidemo::SourceOrbit* orbit = OrbitFor(chosen.Source, chosen.Points);
  if (chosen.Points && orbit == nullptr) page_run->screen.StopAfter(*chosen.Points);
  page_run->screen.StartAt(chosen.StartingPace);
  // The status line names the source (with the path it samples on), so the
  // title leaves it out.
  page_run->screen.Watch(page_run->run.TotalCount, starting_seed.Seed);
  page_run->screen.OnService(TellThinnedCounts);
  pidemo::OnPageKey(PressOnScreen);
  next_chart_total = 1;
  sampling = {
      .Path = chosen.PortablePath ? pidemo::SamplingPath::kPortable : pidemo::FastestSamplingPath(),
      .Source = chosen.Source};
  return Run(*page_run, orbit, chosen.Points);
}

// The file of orbit tables the run of the parameters given answers from,
// for the page to fetch into pidemo_web_orbit_room before pidemo_web_run;
// empty when it needs none or has them already.
EMSCRIPTEN_KEEPALIVE const char* pidemo_web_orbit_file() {
  fetching.reset();
  const auto options = ParsedParameters();
  const auto* chosen = std::get_if<pidemo::PageOptions>(&options);
  if (chosen == nullptr || !AnswersFromTables(chosen->Source, chosen->Points) ||
      orbit_tables[SlotOf(chosen->Source)] != nullptr) {
    return "";
  }
  fetching = chosen->Source;
  return TableFileOf(chosen->Source);
}

// Room for the fetched file's bytes; none for a file that is not whole words.
EMSCRIPTEN_KEEPALIVE std::uint8_t* pidemo_web_orbit_room(unsigned bytes) {
  if (!fetching || bytes % sizeof(std::uint32_t) != 0) return nullptr;
  fetched_words.assign(bytes / sizeof(std::uint32_t), 0);
  return reinterpret_cast<std::uint8_t*>(fetched_words.data());
}

// How the run came to its points: "orbit tables" once it answered from
// them, else "sampled".
EMSCRIPTEN_KEEPALIVE const char* pidemo_web_answered() {
  return answered_from_tables ? "orbit tables" : "sampled";
}

// The run's status line: the window's title text, with the keys where the
// page is used with a keyboard (`names_keys` not 0).
EMSCRIPTEN_KEEPALIVE const char* pidemo_web_title(int names_keys) {
  return page_run == nullptr ? "" : Text(page_run->screen.Title(names_keys != 0));
}

// The file name a screenshot of the picture as it stands gets.
EMSCRIPTEN_KEEPALIVE const char* pidemo_web_screenshot_name() {
  const auto total = page_run == nullptr ? 0 : page_run->run.TotalCount;
  return Text(pidemo::ScreenshotName(starting_seed.Seed, total, 1));
}

EMSCRIPTEN_KEEPALIVE unsigned pidemo_web_seed() { return starting_seed.Seed; }

// Whether the run is paused (Alt+Pause), for the page's pause button.
EMSCRIPTEN_KEEPALIVE int pidemo_web_paused() {
  return page_run != nullptr && page_run->screen.State() == pidemo::RunState::kPaused ? 1 : 0;
}

// Whether the run keeps the growing pace, from which the faster key goes at
// full speed: the page's full-speed button.
EMSCRIPTEN_KEEPALIVE int pidemo_web_pace_growing() {
  return page_run != nullptr && page_run->screen.CurrentPace().IsGrowing() ? 1 : 0;
}

// The time of day the seed came from, HH:MM:SS.cc, or empty after ?seed=.
EMSCRIPTEN_KEEPALIVE const char* pidemo_web_time() {
  return Text(starting_seed.Time ? pidemo::FormatTimeOfDay(*starting_seed.Time) : "");
}

EMSCRIPTEN_KEEPALIVE double pidemo_web_total() {
  return page_run == nullptr ? 0 : static_cast<double>(page_run->run.TotalCount);
}

EMSCRIPTEN_KEEPALIVE double pidemo_web_inside() {
  return page_run == nullptr ? 0 : static_cast<double>(page_run->run.InsideCount);
}

// The panel's values as drawn: 0 inside, 1 total, 2 Pi, 3 approximation, 4 error.
EMSCRIPTEN_KEEPALIVE const char* pidemo_web_panel(int value) {
  if (page_run == nullptr) return "";
  const pidemo::StatisticsPanel& panel = page_run->run.Panel;
  switch (value) {
    case 0:
      return Text(std::string(panel.InsideText()));
    case 1:
      return Text(std::string(panel.TotalText()));
    case 2:
      return Text(std::string(panel.PiText()));
    case 3:
      return Text(std::string(panel.ApproxText()));
    case 4:
      return Text(std::string(panel.ErrorText()));
    default:
      return "";
  }
}

// The run's source of points, and the path its blocks are sampled on.
EMSCRIPTEN_KEEPALIVE const char* pidemo_web_source() {
  return Text(std::string(pidemo::PointSourceName(sampling.Source)));
}
EMSCRIPTEN_KEEPALIVE const char* pidemo_web_path() {
  return pidemo::SamplingPathName(pidemo::PathTaken(sampling));
}

// Where the run's source is expected to settle on the page's screen (see
// estimator/orbit/long_run_values.h).
EMSCRIPTEN_KEEPALIVE double pidemo_web_long_run() {
  const auto values = pidemo::LongRunValuesForMaxY(pidemo::BrowserScreen::kCanvasSize.Height - 1);
  return values ? values->ExpectationFor(sampling.Source).ToDouble() : 0;
}

// The message the run ended with ("^C", "Runtime error ..."), without its
// line end; empty after a normal end.
EMSCRIPTEN_KEEPALIVE const char* pidemo_web_message() {
  std::string message = end_message;
  if (!message.empty() && message.back() == '\n') message.pop_back();
  return Text(std::move(message));
}

// The screen's colour numbers, one byte a pixel, row by row.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* pidemo_web_pixels() {
  return page_run == nullptr ? nullptr : page_run->surface.Pixels().data();
}
EMSCRIPTEN_KEEPALIVE int pidemo_web_pixel_count() {
  return page_run == nullptr ? 0 : static_cast<int>(page_run->surface.Pixels().size());
}

}  // extern "C"
