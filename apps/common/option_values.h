#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "estimator/sampling/point_source.h"
#include "graphics/display_device.h"
#include "runtime/time_of_day.h"

namespace pidemo {

// Why a value given on the command line is not one; the text names the
// value (as QuotedValue shows it) and what was expected, without the option's
// name.
class OptionValueError : public std::invalid_argument {
 public:
  explicit OptionValueError(std::string message)
      : std::invalid_argument(message), message_(std::move(message)) {}
  // The whole message, where what() ends at a NUL that a value brought in
  // (a page's address can hold one; a command line cannot).
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

// A value as a message shows it: quoted, and a value longer than 32 bytes
// cut after 24 (at a character's start) with its length said, so that
// thousands of characters do not become a message as long. Control
// characters are kept: the message's writer makes it one line (OneLine).
//   "12x" -> "'12x'", 3000 ones -> "'111...1...' (3000 bytes)"
std::string QuotedValue(std::string_view text);

// A whole number in min..max, written in decimal digits with single
// underscores between digits allowed, optionally with a fraction and a
// non-negative exponent as long as the value is whole. Exact: no floating
// point is involved.
//   "25000" -> 25000, "10_000_000" -> 10000000, "1e7" -> 10000000,
//   "2.5E3" -> 2500; "1.5", "1e-3", "-5", "+5", "1__0", "_1", "0x10" are errors.
std::uint64_t ParseWholeNumber(std::string_view text, std::uint64_t min, std::uint64_t max);

// The most points a run may be asked to stop after (pidemo-batch --points,
// the page's ?points=): 16 x InsideCount must fit in 64 bits whatever the
// points do, and 16 x 5e17 does.
inline constexpr std::uint64_t kMaxPoints = 500'000'000'000'000'000;

// A time of day as the clock gives it, exactly HH:MM:SS.cc with two digits
// each: hours 00..23, minutes and seconds 00..59, hundredths 00..99.
//   "12:34:56.78" -> {12, 34, 56, 78}; "24:00:00.00", "1:02:03.04" are errors.
TimeOfDay ParseTimeOfDay(std::string_view text);
// The inverse of ParseTimeOfDay for any valid time.
std::string FormatTimeOfDay(const TimeOfDay& time);

// The largest screen side: 16-bit coordinates reach pixel 32767 and no
// further, so 32768 pixels either way.
inline constexpr int kMaxScreenSide = 32768;
// The most pixels a screen may have, one byte each in memory: 256 MiB.
inline constexpr std::uint64_t kMaxScreenPixels = std::uint64_t{1} << 28;

// WIDTHxHEIGHT in decimal, each 1..kMaxScreenSide, at most kMaxScreenPixels
// in all.   "640x480" -> {640, 480}; "0x480", "640*480", "32768x32768" are errors.
ScreenSize ParseScreenSize(std::string_view text);

// The source of points of that name (see PointSource), exactly as written.
//   "fair" -> kFair; "Fair", "fiar", "" are errors, which list the names.
PointSource ParsePointSource(std::string_view text);

}  // namespace pidemo
