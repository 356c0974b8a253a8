#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "estimator/point_source.h"
#include "platform/pace.h"
#include "runtime/time_of_day.h"

namespace pidemo {

// What the page's address asks for: ?seed=N or ?time=HH:MM:SS.cc (as
// pidemo's --seed and --time), ?points=N (stop after N points, as
// pidemo-batch --points), ?pace=N|growing|max (as pidemo --pace; growing
// when not given, so that a visitor sees the picture form),
// ?source=original|fair|halton (as both programs' --source). An empty text
// is a parameter not given.
struct PageOptions {
  std::optional<std::uint32_t> Seed;
  std::optional<TimeOfDay> Time;
  std::optional<std::uint64_t> Points;
  Pace StartingPace = Pace::Growing();
  PointSource Source = PointSource::kOriginal;
};

// The options, or one line telling the user which parameter is wrong and why.
//   ParsePageOptions("7", "", "25000") -> {7, nullopt, 25000}
//   ParsePageOptions("7", "00:00:00.00", "") -> "?seed= and ?time= ..."
std::variant<PageOptions, std::string> ParsePageOptions(std::string_view seed,
                                                        std::string_view time,
                                                        std::string_view points,
                                                        std::string_view pace = "",
                                                        std::string_view source = "");

}  // namespace pidemo
