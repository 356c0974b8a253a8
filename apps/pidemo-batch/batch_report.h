#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "estimator/orbit/long_run_values.h"
#include "estimator/run/thread_share.h"
#include "estimator/sampling/point_source.h"
#include "graphics/display_device.h"
#include "runtime/time_of_day.h"

namespace pidemo {

// The panel as it stands at the end of a run, each text exactly as drawn
// (leading blanks included). The values are those of the last refresh and
// may lag the final counts by up to 2499 points; before the first refresh
// they are empty.
struct PanelTexts {
  // The five labels, top to bottom; under each one its value: inside,
  // total, Pi, approximation, error.
  std::array<std::string, 5> Labels;
  std::string Inside;
  std::string Total;
  std::string Pi;
  std::string Approximation;
  std::string Error;
};

// Everything a batch run reports.
struct BatchOutcome {
  std::uint32_t Seed = 0;         // RandomSeed before the first draw
  std::optional<TimeOfDay> Time;  // the clock reading it came from, if it did
  ScreenSize Screen;
  std::uint64_t Points = 0;  // the points asked for
  PointSource Source = PointSource::kOriginal;
  std::int64_t TotalCount = 0;
  std::int64_t InsideCount = 0;
  PanelTexts Panel;
  // Where the estimate settles on this screen; none where no point can be
  // drawn (a screen 658 or more pixels high).
  std::optional<LongRunValues> LongRun;
  int ExitStatus = 0;
  // What the end of the run wrote to standard error, without its line
  // break: "Runtime error 201 at 0002:0040.", or empty after a normal end.
  std::string Message;
  // The threads it was given and how its sampled points were shared among
  // them; neither is reported, the report being the same for any number.
  unsigned Threads = 1;
  ThreadShare SharedAmongThreads;
};

// The panel, each label on a line with its value on the next, then a blank
// line and one "name: value" line for each of seed, time (when seeded from
// a time), screen (WxH), points, source, total_count, inside_count, the long-run
// values (each "long_run_NAME: decimal = numerator/denominator", when there
// are any), exit_status and runtime_error (only when there was one).
std::string TextReport(const BatchOutcome& outcome);

// One JSON object, indented two blanks a level, one member or array element
// a line; its field names, in this order, are the contract:
//   {"seed": 0, "time": "00:00:00.00" or null,
//    "screen": {"width": 640, "height": 480}, "points": 2500,
//    "source": "original" (or "fair", "halton"),
//    "total_count": 2500, "inside_count": 364,
//    "long_run": null or {"original_expectation": {"numerator": ...,
//                "denominator": ..., "decimal": "2.331433098765..."},
//                "fair_expectation": {...}},
//    "panel": {"labels": [5 texts], "inside": "...", "total": "...",
//              "pi": "...", "approximation": "...", "error": "..."},
//    "exit_status": 0,
//    "runtime_error": null or {"number": 201, "message": "Runtime error ..."}}
// The decimals are strings, so that each keeps its every digit as printed.
std::string JsonReport(const BatchOutcome& outcome);

}  // namespace pidemo
