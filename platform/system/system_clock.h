#pragma once

#include <chrono>

#include "runtime/time_of_day.h"

namespace pidemo {

// The machine's clock as the PC's time-of-day service gave it: local time,
// hours, minutes, seconds and hundredths, the hundredths truncated.
class SystemClock final : public TimeOfDaySource {
 public:
  TimeOfDay Now() override;
};

// The local time of day at a moment, in the time zone the C library is set
// to (TZ on POSIX systems).
//   12:34:56.789 local time -> {12, 34, 56, 78}
TimeOfDay LocalTimeOfDay(std::chrono::system_clock::time_point moment);

}  // namespace pidemo
