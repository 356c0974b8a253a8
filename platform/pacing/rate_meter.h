#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace pidemo {

// The sampling rate as a person would measure it: the points made over
// about the last second, from readings of the total taken now and then (a
// few a second). A pause shows as a rate that falls to 0.
class RateMeter {
 public:
  using Clock = std::chrono::steady_clock;

  // The rate spans at most this much time, and at least kShortestSpan.
  static constexpr std::chrono::milliseconds kSpan{1000};
  static constexpr std::chrono::milliseconds kShortestSpan{100};

  // Readings come in time order.
  void Add(Clock::time_point time, std::int64_t total);
  // Points a second between the last reading and the oldest one within
  // kSpan of it; nothing until the readings span kShortestSpan.
  std::optional<double> PointsPerSecond() const;

 private:
  struct Reading {
    Clock::time_point Time;
    std::int64_t Total = 0;
  };
  static constexpr std::size_t kReadings = 32;

  std::array<Reading, kReadings> readings_{};
  std::size_t count_ = 0;  // the newest is at (first_ + count_ - 1) % kReadings
  std::size_t first_ = 0;
};

}  // namespace pidemo
