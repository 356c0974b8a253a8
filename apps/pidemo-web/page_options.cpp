/*
 * Turns the texts of the address's parameters into the options of one run, or into a line of error
 * text. An empty text counts as not given and keeps the option's default. A value's parser throws
 * OptionValueError, caught here, so the first wrong value ends the parsing.
 */
#include "apps/pidemo-web/page_options.h"

#include "apps/common/option_values.h"
#include "platform/system/message_text.h"

namespace pidemo {
namespace {

constexpr std::string_view kFastestPath = "simd128";
constexpr std::string_view kPortablePath = "portable";

// False only means "not portable": pidemo_web_run then takes whatever FastestSamplingPath()
// returns.
bool ParsePortablePath(std::string_view text) {
  if (text == kPortablePath) return true;
  if (text == kFastestPath) return false;
  throw OptionValueError(QuotedValue(text) + " is not a sampling path: " +
                         std::string(kFastestPath) + " or " + std::string(kPortablePath));
}

// The language is checked but not stored, yet a wrong one still keeps the run from starting.
void CheckLanguage(std::string_view text) {
  if (text != "en" && text != "pl") {
    throw OptionValueError(QuotedValue(text) + " is not a language of the page: en or pl");
  }
}

}  // namespace

std::variant<PageOptions, std::string> ParsePageOptions(const PageParameters& parameters) {
  if (!parameters.Seed.empty() && !parameters.Time.empty()) {
    return std::string("?seed= and ?time= both choose the seed: give one of them");
  }
  PageOptions options;
  // Set before each parse, because the catch puts it before the message: ?lang=de gives "?lang=:
  // ", then CheckLanguage's text.
  std::string_view parameter;
  try {
    parameter = "?seed=";
    if (!parameters.Seed.empty()) {
      options.Seed = static_cast<std::uint32_t>(ParseWholeNumber(parameters.Seed, 0, UINT32_MAX));
    }
    parameter = "?time=";
    if (!parameters.Time.empty()) options.Time = ParseTimeOfDay(parameters.Time);
    parameter = "?points=";
    if (!parameters.Points.empty()) {
      options.Points = ParseWholeNumber(parameters.Points, 1, kMaxPoints);
    }
    parameter = "?pace=";
    // Names go first; only a text that names no pace is read as a number.
    if (const std::optional<Pace> named = NamedPace(parameters.Pace)) {
      options.StartingPace = *named;
    } else if (!parameters.Pace.empty()) {
      options.StartingPace = Pace::PointsPerSecond(ParseWholeNumber(parameters.Pace, 1, kMaxPace));
    }
    parameter = "?source=";
    if (!parameters.Source.empty()) options.Source = ParsePointSource(parameters.Source);
    parameter = "?path=";
    if (!parameters.Path.empty()) options.PortablePath = ParsePortablePath(parameters.Path);
    parameter = "?lang=";
    if (!parameters.Lang.empty()) CheckLanguage(parameters.Lang);
  } catch (const OptionValueError& error) {
    // One line whatever the value holds: a NUL shows as \x00.
    return OneLine(std::string(parameter) + ": " + error.Message());
  }
  return options;
}

}  // namespace pidemo
