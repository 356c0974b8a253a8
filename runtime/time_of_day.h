#pragma once

#include <cstdint>

namespace pidemo {

// A reading of the clock as the old PC gave it: hours 0..23, minutes 0..59,
// seconds 0..59 and hundredths 0..99. Nothing finer is ever used.
struct TimeOfDay {
  std::uint8_t Hour = 0;
  std::uint8_t Minute = 0;
  std::uint8_t Second = 0;
  std::uint8_t Hundredths = 0;
};

// Where a run reads the time of day; asked once, at start-up.
class TimeOfDaySource {
 public:
  virtual ~TimeOfDaySource() = default;
  virtual TimeOfDay Now() = 0;
};

// A clock that always shows one time, for tests and repeatable runs.
class FixedTimeOfDay final : public TimeOfDaySource {
 public:
  explicit FixedTimeOfDay(TimeOfDay time) : time_(time) {}
  TimeOfDay Now() override { return time_; }

 private:
  TimeOfDay time_;
};

}  // namespace pidemo
