/*
 * Words the forecast of a long run and decides, once per LongRunNotice, whether it is said at all.
 */
#include "apps/pidemo-batch/long_run_notice.h"

#include <cmath>

namespace pidemo {
namespace {

struct Unit {
  const char* Name;
  double Seconds;
};

std::string RoughDuration(RunProgress::Seconds duration) {
  constexpr Unit kUnits[] = {
      {"seconds", 1}, {"minutes", 60}, {"hours", 3600}, {"days", 86400}, {"years", 31'557'600}};
  const double seconds = duration.count();
  // Moves on to a unit only from two of it upwards: 119 s stays in seconds, 7199 s gives 120
  // minutes and 7200 s gives 2 hours.
  std::size_t unit = 0;
  while (unit + 1 < std::size(kUnits) && seconds >= 2 * kUnits[unit + 1].Seconds) ++unit;
  // Seconds are rounded up, so that a run said to be long is never said
  // to last a minute or less.
  const double count = unit == 0 ? std::ceil(seconds) : std::round(seconds / kUnits[unit].Seconds);
  char text[64];
  std::snprintf(text, sizeof text, "%.0f %s", count, kUnits[unit].Name);
  return text;
}

}  // namespace

std::string LongRunText(RunProgress::Seconds estimate) {
  return "this run will sample for about " + RoughDuration(estimate) +
         " at this machine's speed (Ctrl+C ends it and changes no file)";
}

std::optional<std::string> LongRunNotice::Look(const RunProgress& progress, Clock::time_point now) {
  if (decided_) return std::nullopt;
  const std::optional<RunProgress::Seconds> left = progress.TimeLeft(now);
  if (!left) return std::nullopt;
  // Set before the length is checked, so that a run forecast as short is not judged again, even if
  // it slows down later.
  decided_ = true;
  const RunProgress::Seconds whole = progress.Elapsed(now) + *left;
  if (whole <= kLongRun) return std::nullopt;
  return LongRunText(whole);
}

}  // namespace pidemo
