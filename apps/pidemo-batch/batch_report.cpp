/*
 * Renders a finished BatchOutcome as labelled text or as a JSON object, only reading it and
 * keeping no state between calls. Both reports take the long-run values from the same list of
 * names and fractions, so a name or an order changed there changes both. A value that is missing
 * is left out of the text but stays in the JSON as null, so that a reader of the JSON finds the
 * same top-level members whatever the run did.
 */
#include "apps/pidemo-batch/batch_report.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

#include "apps/common/option_values.h"

namespace pidemo {
namespace {

// The values in the order of the labels above them.
std::array<const std::string*, 5> ValuesUnderLabels(const PanelTexts& panel) {
  // Points into the caller's panel, which must outlive the array; TextReport pairs entry i with
  // Labels[i], so the order here is part of the output.
  return {&panel.Inside, &panel.Total, &panel.Pi, &panel.Approximation, &panel.Error};
}

std::string ScreenText(const ScreenSize& screen) {
  return std::to_string(screen.Width) + "x" + std::to_string(screen.Height);
}

// Digits after the point of a long-run value's decimal: more than a double
// holds, so that the text tells values apart that a double cannot.
constexpr int kLongRunDecimals = 15;

struct NamedFraction {
  const char* Name;
  const ExactFraction* Value;
};

// The whole-period value may be missing: none in the text, null in JSON.
std::vector<NamedFraction> LongRunFractions(const LongRunValues& values) {
  // The pointers lead into `values`, not to copies, so the list must not be used after the
  // LongRunValues it was made from is gone.
  return {{"original_period", values.OriginalPeriod ? &*values.OriginalPeriod : nullptr},
          {"original_expectation", &values.OriginalExpectation},
          {"fair_period", values.FairPeriod ? &*values.FairPeriod : nullptr},
          {"fair_expectation", &values.FairExpectation}};
}

// Members in the order they are set, which is the order the report shows.
using Json = nlohmann::ordered_json;

Json LongRunJson(const std::optional<LongRunValues>& values) {
  if (!values) return nullptr;
  Json long_run = Json::object();
  for (const NamedFraction& fraction : LongRunFractions(*values)) {
    if (fraction.Value == nullptr) {
      long_run[fraction.Name] = nullptr;
      continue;
    }
    // nlohmann reads a braced list of pairs that each start with a string as an object, not as an
    // array.
    long_run[fraction.Name] = {
        {"numerator", fraction.Value->Numerator},
        {"denominator", fraction.Value->Denominator},
        {"decimal", DecimalText(*fraction.Value, kLongRunDecimals)},
    };
  }
  return long_run;
}

}  // namespace

std::string TextReport(const BatchOutcome& outcome) {
  std::string report;
  const auto values = ValuesUnderLabels(outcome.Panel);
  for (std::size_t i = 0; i < values.size(); ++i) {
    report += outcome.Panel.Labels[i];
    report += "\n";
    report += *values[i];
    report += "\n";
  }
  const auto line = [&](const std::string& name, const std::string& value) {
    report += name;
    report += ": ";
    report += value;
    report += "\n";
  };
  report += "\n";
  line("seed", std::to_string(outcome.Seed));
  if (outcome.Time) line("time", FormatTimeOfDay(*outcome.Time));
  line("screen", ScreenText(outcome.Screen));
  line("points", std::to_string(outcome.Points));
  line("source", std::string(PointSourceName(outcome.Source)));
  line("total_count", std::to_string(outcome.TotalCount));
  line("inside_count", std::to_string(outcome.InsideCount));
  if (outcome.LongRun) {
    for (const NamedFraction& fraction : LongRunFractions(*outcome.LongRun)) {
      if (fraction.Value == nullptr) continue;
      line(std::string("long_run_") + fraction.Name,
           DecimalText(*fraction.Value, kLongRunDecimals) + " = " +
               std::to_string(fraction.Value->Numerator) + "/" +
               std::to_string(fraction.Value->Denominator));
    }
  }
  line("exit_status", std::to_string(outcome.ExitStatus));
  // Message carries no line break of its own, RunBatch having removed it, so the report's line
  // ends in just one.
  if (outcome.ExitStatus != 0) line("runtime_error", outcome.Message);
  return report;
}

std::string JsonReport(const BatchOutcome& outcome) {
  const PanelTexts& panel = outcome.Panel;
  Json report;
  report["seed"] = outcome.Seed;
  // Both arms of the conditional need one type, hence the explicit Json around the text and the
  // null alike.
  report["time"] = outcome.Time ? Json(FormatTimeOfDay(*outcome.Time)) : Json(nullptr);
  report["screen"] = {{"width", outcome.Screen.Width}, {"height", outcome.Screen.Height}};
  report["points"] = outcome.Points;
  report["source"] = PointSourceName(outcome.Source);
  report["total_count"] = outcome.TotalCount;
  report["inside_count"] = outcome.InsideCount;
  report["long_run"] = LongRunJson(outcome.LongRun);
  report["panel"] = {
      {"labels", panel.Labels},
      {"inside", panel.Inside},
      {"total", panel.Total},
      {"pi", panel.Pi},
      {"approximation", panel.Approximation},
      {"error", panel.Error},
  };
  report["exit_status"] = outcome.ExitStatus;
  report["runtime_error"] =
      outcome.ExitStatus == 0 ? Json(nullptr)
                              : Json{{"number", outcome.ExitStatus}, {"message", outcome.Message}};
  // dump writes no final line break, so one is added; it throws if a string is not valid UTF-8.
  return report.dump(2) + "\n";
}

}  // namespace pidemo
