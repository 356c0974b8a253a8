#include "apps/pidemo-web/page_options.h"

#include "apps/common/option_values.h"

namespace pidemo {

std::variant<PageOptions, std::string> ParsePageOptions(std::string_view seed,
                                                        std::string_view time,
                                                        std::string_view points,
                                                        std::string_view pace,
                                                        std::string_view source) {
  if (!seed.empty() && !time.empty()) {
    return std::string("?seed= and ?time= both choose the seed: give one of them");
  }
  PageOptions options;
  std::string_view parameter;
  try {
    parameter = "?seed=";
    if (!seed.empty()) {
      options.Seed = static_cast<std::uint32_t>(ParseWholeNumber(seed, 0, UINT32_MAX));
    }
    parameter = "?time=";
    if (!time.empty()) options.Time = ParseTimeOfDay(time);
    parameter = "?points=";
    if (!points.empty()) options.Points = ParseWholeNumber(points, 1, kMaxPoints);
    parameter = "?pace=";
    if (const std::optional<Pace> named = NamedPace(pace)) {
      options.StartingPace = *named;
    } else if (!pace.empty()) {
      options.StartingPace = Pace::PointsPerSecond(ParseWholeNumber(pace, 1, kMaxPace));
    }
    parameter = "?source=";
    if (!source.empty()) options.Source = ParsePointSource(source);
  } catch (const OptionValueError& error) {
    return std::string(parameter) + ": " + error.what();
  }
  return options;
}

}  // namespace pidemo
