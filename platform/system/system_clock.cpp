#include "platform/system/system_clock.h"

#include <ctime>

namespace pidemo {
namespace {

std::tm LocalCalendarTime(std::time_t seconds) {
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  return local;
}

}  // namespace

TimeOfDay LocalTimeOfDay(std::chrono::system_clock::time_point moment) {
  using namespace std::chrono;
  // floor, not a cast: before 1970 the fraction must still count forwards.
  const auto whole_seconds = floor<seconds>(moment);
  const auto hundredths = duration_cast<duration<int, std::centi>>(moment - whole_seconds);
  const std::tm local = LocalCalendarTime(system_clock::to_time_t(whole_seconds));
  return TimeOfDay{
      .Hour = static_cast<std::uint8_t>(local.tm_hour),
      .Minute = static_cast<std::uint8_t>(local.tm_min),
      // A leap second reads as the last second of its minute.
      .Second = static_cast<std::uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec),
      .Hundredths = static_cast<std::uint8_t>(hundredths.count()),
  };
}

TimeOfDay SystemClock::Now() { return LocalTimeOfDay(std::chrono::system_clock::now()); }

}  // namespace pidemo
