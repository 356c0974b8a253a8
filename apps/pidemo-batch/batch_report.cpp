#include "apps/pidemo-batch/batch_report.h"

#include <vector>

#include "apps/common/option_values.h"
#include "apps/pidemo-batch/json_text.h"

namespace pidemo {
namespace {

// The values in the order of the labels above them.
std::array<const std::string*, 5> ValuesUnderLabels(const PanelTexts& panel) {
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

std::vector<NamedFraction> LongRunFractions(const LongRunValues& values) {
  return {{"original_expectation", &values.OriginalExpectation},
          {"fair_expectation", &values.FairExpectation}};
}

std::string LongRunJson(const std::optional<LongRunValues>& values) {
  if (!values) return "null";
  std::vector<JsonMember> members;
  for (const NamedFraction& fraction : LongRunFractions(*values)) {
    members.push_back(
        {fraction.Name,
         JsonObjectOnOneLine(
             {{"numerator", std::to_string(fraction.Value->Numerator)},
              {"denominator", std::to_string(fraction.Value->Denominator)},
              {"decimal", JsonString(DecimalText(*fraction.Value, kLongRunDecimals))}})});
  }
  return JsonObjectOnLines(members, 1);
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
  line("total_count", std::to_string(outcome.TotalCount));
  line("inside_count", std::to_string(outcome.InsideCount));
  if (outcome.LongRun) {
    for (const NamedFraction& fraction : LongRunFractions(*outcome.LongRun)) {
      line(std::string("long_run_") + fraction.Name,
           DecimalText(*fraction.Value, kLongRunDecimals) + " = " +
               std::to_string(fraction.Value->Numerator) + "/" +
               std::to_string(fraction.Value->Denominator));
    }
  }
  line("exit_status", std::to_string(outcome.ExitStatus));
  if (outcome.ExitStatus != 0) line("runtime_error", outcome.Message);
  return report;
}

std::string JsonReport(const BatchOutcome& outcome) {
  const PanelTexts& panel = outcome.Panel;
  std::string labels = "[";
  for (const std::string& label : panel.Labels) {
    if (labels.size() > 1) labels += ", ";
    labels += JsonString(label);
  }
  labels += "]";
  const std::string time = outcome.Time ? JsonString(FormatTimeOfDay(*outcome.Time)) : "null";
  const std::string runtime_error =
      outcome.ExitStatus == 0 ? "null"
                              : JsonObjectOnOneLine({{"number", std::to_string(outcome.ExitStatus)},
                                                     {"message", JsonString(outcome.Message)}});
  const std::string screen =
      JsonObjectOnOneLine({{"width", std::to_string(outcome.Screen.Width)},
                           {"height", std::to_string(outcome.Screen.Height)}});
  const std::string panel_object =
      JsonObjectOnLines({{"labels", labels},
                         {"inside", JsonString(panel.Inside)},
                         {"total", JsonString(panel.Total)},
                         {"pi", JsonString(panel.Pi)},
                         {"approximation", JsonString(panel.Approximation)},
                         {"error", JsonString(panel.Error)}},
                        1);
  return JsonObjectOnLines({{"seed", std::to_string(outcome.Seed)},
                            {"time", time},
                            {"screen", screen},
                            {"points", std::to_string(outcome.Points)},
                            {"total_count", std::to_string(outcome.TotalCount)},
                            {"inside_count", std::to_string(outcome.InsideCount)},
                            {"long_run", LongRunJson(outcome.LongRun)},
                            {"panel", panel_object},
                            {"exit_status", std::to_string(outcome.ExitStatus)},
                            {"runtime_error", runtime_error}}) +
         "\n";
}

}  // namespace pidemo
