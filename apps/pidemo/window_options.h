#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "apps/common/command_line_exit.h"
#include "estimator/sampling/point_source.h"
#include "platform/pacing/pace.h"
#include "runtime/time_of_day.h"

namespace pidemo {

// What pidemo was asked to do. With neither Time nor Seed, the run reads
// the real clock to seed, as the demonstration always did; at most one of
// them is set.
struct WindowOptions {
  std::optional<TimeOfDay> Time;
  std::optional<std::uint32_t> Seed;
  // Where the run starts, as fast as possible unless asked (the
  // demonstration as it always was); Ctrl+F11 and Ctrl+F12 change it.
  Pace StartingPace = Pace::Unlimited();
  PointSource Source = PointSource::kOriginal;
};

// Reads argv[1..argc-1]; argv[0] is not looked at. No arguments is the
// demonstration as it always was.
std::variant<WindowOptions, CommandLineExit> ParseCommandLine(int argc, const char* const* argv);

}  // namespace pidemo
