#include "platform/pacing/rate_meter.h"

namespace pidemo {

void RateMeter::Add(Clock::time_point time, std::int64_t total) {
  // Readings older than the span are no longer needed, but the newest of
  // them still is: the span reaches back to just past it.
  while (count_ >= 2 && time - readings_[(first_ + 1) % kReadings].Time >= kSpan) {
    first_ = (first_ + 1) % kReadings;
    --count_;
  }
  if (count_ == kReadings) {
    first_ = (first_ + 1) % kReadings;
    --count_;
  }
  readings_[(first_ + count_) % kReadings] = {time, total};
  ++count_;
}

std::optional<double> RateMeter::PointsPerSecond() const {
  if (count_ < 2) return std::nullopt;
  const Reading& newest = readings_[(first_ + count_ - 1) % kReadings];
  std::size_t oldest = first_;
  while (newest.Time - readings_[oldest].Time > kSpan) oldest = (oldest + 1) % kReadings;
  const Reading& from = readings_[oldest];
  const std::chrono::duration<double> span = newest.Time - from.Time;
  if (span < kShortestSpan) return std::nullopt;
  return static_cast<double>(newest.Total - from.Total) / span.count();
}

}  // namespace pidemo
