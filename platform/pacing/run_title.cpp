/*
 * Builds the one-line title by appending fields to a string, each after the first with a separator
 * before it. The run's state decides most of the content: PaceField and KeysField supply the parts
 * that vary with it, and a stopped run shows no pace. A field with nothing to say is left out
 * together with its separator.
 */
#include "platform/pacing/run_title.h"

#include <algorithm>
#include <cmath>

namespace pidemo {
namespace {

constexpr const char* kSeparator = " | ";

std::string PaceField(const TitleFacts& facts) {
  std::string field = "pace: " + facts.CurrentPace.Text();
  if (facts.State == RunState::kSampling && facts.MeasuredRate) {
    // Raised to 0 before the cast below, as a negative double has no defined value in an unsigned
    // type. A rate of 9997.6 shows as 9998.
    const double rate = std::max(0.0, std::round(*facts.MeasuredRate));
    field += ", measured " + GroupedDigits(static_cast<std::uint64_t>(rate)) + " points/s";
  }
  return field;
}

std::string KeysField(RunState state) {
  switch (state) {
    case RunState::kSampling:
      return "Ctrl+F11 slower, Ctrl+F12 faster, Alt+Pause pause, Ctrl+F5 screenshot";
    case RunState::kPaused:
      return "Alt+Pause resume, Ctrl+F11 slower, Ctrl+F12 faster, Ctrl+F5 screenshot";
    case RunState::kStopped:
      return "Ctrl+F5 screenshot";
  }
  // Reached only with a value outside the enumerators.
  return {};
}

}  // namespace

std::string RunTitle(const TitleFacts& facts) {
  std::string title = "pidemo";
  title += kSeparator;
  title += GroupedDigits(static_cast<std::uint64_t>(std::max<std::int64_t>(facts.TotalCount, 0)));
  title += " points";
  switch (facts.State) {
    case RunState::kSampling:
      break;
    case RunState::kPaused:
      title += kSeparator;
      title += "paused";
      break;
    case RunState::kStopped:
      title += kSeparator;
      // Without a keyboard, the tap that stands for a key.
      title += facts.NamesKeys ? "stopped: press a key to end" : "stopped: tap the screen to end";
      break;
  }
  if (facts.State != RunState::kStopped) {
    title += kSeparator;
    title += PaceField(facts);
  }
  title += kSeparator;
  title += "seed " + std::to_string(facts.Seed);
  if (facts.Source != PointSource::kOriginal) {
    title += kSeparator;
    title += "source ";
    title += PointSourceName(facts.Source);
  }
  // A notice wins over the keys. Without either, this is the empty notice and the title ends at
  // the field before.
  const std::string last =
      facts.Notice.empty() && facts.NamesKeys ? KeysField(facts.State) : facts.Notice;
  if (!last.empty()) {
    title += kSeparator;
    title += last;
  }
  return title;
}

}  // namespace pidemo
