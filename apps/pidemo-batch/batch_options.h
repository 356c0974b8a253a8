#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "apps/common/command_line_exit.h"
#include "apps/common/option_values.h"
#include "apps/pidemo-batch/output_formats.h"
#include "estimator/sampling/point_source.h"
#include "graphics/display_device.h"
#include "runtime/time_of_day.h"

namespace pidemo {

enum class ReportFormat { kText, kJson };

// How the points beyond those that must be sampled are counted: from the
// generator's orbit where nothing in between needs to be seen (no series),
// or every one sampled. Both give the same outputs, byte for byte.
enum class CountingMethod { kOrbitTables, kSampleEveryPoint };

inline constexpr std::uint64_t kDefaultPoints = 1'000'000;
inline constexpr ScreenSize kReferenceScreen = {640, 480};
inline constexpr unsigned kMaxThreads = 1024;
inline constexpr unsigned kDefaultAnimationFrames = 120;
inline constexpr unsigned kMaxAnimationFrames = 10'000;

// What pidemo-batch was asked to do. Without Time and Seed the run reads
// the real clock, as pidemo does; at most one of them is set.
struct BatchOptions {
  std::optional<TimeOfDay> Time;
  std::optional<std::uint32_t> Seed;
  std::uint64_t Points = kDefaultPoints;
  PointSource Source = PointSource::kOriginal;
  ScreenSize Screen = kReferenceScreen;
  ReportFormat Format = ReportFormat::kText;
  std::optional<std::string> PngPath;
  std::optional<std::string> SeriesPath;
  SeriesFormat SeriesAs = SeriesFormat::kCsv;  // by SeriesPath's ending
  // An animated GIF of the screen at AnimationFrames totals (see
  // AnimationTotals).
  std::optional<std::string> AnimationPath;
  unsigned AnimationFrames = kDefaultAnimationFrames;
  // The convergence figure: SVG, PNG or PDF by the name's ending.
  std::optional<std::string> PlotPath;
  FigureFormat FigureAs = FigureFormat::kSvg;
  // Threads for the sampling, 0 for one per core; every number gives the
  // same outputs, byte for byte.
  unsigned Threads = 1;
  CountingMethod Method = CountingMethod::kOrbitTables;
};

// Reads argv[1..argc-1]; argv[0] is not looked at. Only the values are
// checked here; whether an output file can be written is found out when it
// is created.
std::variant<BatchOptions, CommandLineExit> ParseCommandLine(int argc, const char* const* argv);

}  // namespace pidemo
