#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "estimator/sampling/point_source.h"
#include "platform/pacing/pace.h"
#include "runtime/time_of_day.h"

namespace pidemo {

// The address's parameters as the page read them, each the whole decoded
// value (a NUL or anything else in it included); an empty text is a
// parameter not given.
struct PageParameters {
  std::string_view Seed = {};    // ?seed=N, as pidemo --seed
  std::string_view Time = {};    // ?time=HH:MM:SS.cc, as pidemo --time
  std::string_view Points = {};  // ?points=N: stop after N points, as pidemo-batch --points
  // ?pace=N|growing|max, as pidemo --pace; growing when not given, so that
  // a visitor sees the picture form
  std::string_view Pace = {};
  std::string_view Source = {};  // ?source=original|fair|halton, as both programs' --source
  std::string_view Path = {};    // ?path=simd128|portable: the SIMD loops (the default) or not
  std::string_view Lang = {};    // ?lang=en|pl: the page's language; the run does not read it
};

struct PageOptions {
  std::optional<std::uint32_t> Seed;
  std::optional<TimeOfDay> Time;
  std::optional<std::uint64_t> Points;
  Pace StartingPace = Pace::Growing();
  PointSource Source = PointSource::kOriginal;
  bool PortablePath = false;
};

// The options, or one line telling the user which parameter is wrong and
// why, on one line (OneLine): a value is taken only if all of it is one.
//   {.Seed = "7", .Points = "25000"} -> {7, nullopt, 25000}
//   {.Seed = "7", .Time = "00:00:00.00"} -> "?seed= and ?time= ..."
//   {.Points = "25000\0junk"} -> "?points=: '25000\x00junk' is not a whole number ..."
std::variant<PageOptions, std::string> ParsePageOptions(const PageParameters& parameters);

}  // namespace pidemo
