/*
 * Checks LocalTimeOfDay against fixed instants under a chosen time zone. Each test first builds a
 * TimeZone guard, which changes the process-wide TZ variable until the test's scope ends, so the
 * expected values do not depend on the machine's own zone.
 */
#include "platform/system/system_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

namespace pidemo {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// Sets the C library's time zone for one test and puts the old one back.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    // Copied into a string at once, since the setenv below may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZone() {
    if (old_.empty()) {
      unsetenv("TZ");
    } else {
      setenv("TZ", old_.c_str(), 1);
    }
    tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::string old_;
};

void ExpectTimeOfDay(const TimeOfDay& time, int hour, int minute, int second, int hundredths) {
  EXPECT_EQ(time.Hour, hour);
  EXPECT_EQ(time.Minute, minute);
  EXPECT_EQ(time.Second, second);
  EXPECT_EQ(time.Hundredths, hundredths);
}

constexpr sys_days kSomeDay = 2024y / March / 15;

TEST(LocalTimeOfDayTest, TruncatesToHundredths) {
  const TimeZone utc("UTC0");
  // 789 ms gives 78, not the nearer 79.
  ExpectTimeOfDay(LocalTimeOfDay(kSomeDay + 12h + 34min + 56s + 789ms), 12, 34, 56, 78);
  ExpectTimeOfDay(LocalTimeOfDay(kSomeDay + 23h + 59min + 59s + 999ms), 23, 59, 59, 99);
  ExpectTimeOfDay(LocalTimeOfDay(kSomeDay + 9ms), 0, 0, 0, 0);
}

TEST(LocalTimeOfDayTest, ReadsTheLocalTimeNotUtc) {
  const TimeZone two_hours_east("XYZ-2");  // POSIX: two hours ahead of UTC
  ExpectTimeOfDay(LocalTimeOfDay(kSomeDay + 12h + 34min + 56s + 780ms), 14, 34, 56, 78);
  // 23:30 plus two hours passes midnight and wraps to 1:30.
  ExpectTimeOfDay(LocalTimeOfDay(kSomeDay + 23h + 30min), 1, 30, 0, 0);
}

TEST(LocalTimeOfDayTest, CountsTheFractionForwardsBefore1970) {
  const TimeZone utc("UTC0");
  const sys_days new_years_eve_1969 = 1969y / December / 31;
  // This instant is -750 ms from the epoch. Rounding the seconds down to -1 leaves +250 ms, hence
  // 25; rounding towards zero would leave a negative fraction.
  ExpectTimeOfDay(LocalTimeOfDay(new_years_eve_1969 + 23h + 59min + 59s + 250ms), 23, 59, 59, 25);
}

}  // namespace
}  // namespace pidemo
