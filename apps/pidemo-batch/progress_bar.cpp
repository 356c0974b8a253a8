/*
 * Formats a run's progress as a text line and redraws it in place on a terminal by means of
 * carriage returns. Update remembers the width it has drawn, so that a shorter line covers the old
 * one and Erase blanks just what is there.
 */
#include "apps/pidemo-batch/progress_bar.h"

#include <array>

namespace pidemo {
namespace {

constexpr std::size_t kBarWidth = 30;

// Hours run on past 24 and have no leading zero: 3725 seconds give 1:02:05.
std::string HoursMinutesSeconds(std::chrono::seconds duration) {
  const auto seconds = duration.count();
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%lld:%02lld:%02lld",
                static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                static_cast<long long>(seconds % 60));
  return text.data();
}

}  // namespace

std::string ProgressLine(std::uint64_t done, std::uint64_t total,
                         std::chrono::steady_clock::duration elapsed) {
  // A total of 0 counts as finished, which avoids dividing by it. `done` must not exceed `total`,
  // or kBarWidth - filled would wrap.
  const double fraction = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
  // The cast rounds down, as it does for the percentage: 999 of 1000 gives 29 marks and 99%.
  const auto filled = static_cast<std::size_t>(fraction * kBarWidth);
  std::string line = "[";
  line.append(filled, '#');
  line.append(kBarWidth - filled, '.');
  line += "]";

  std::array<char, 16> percent{};
  std::snprintf(percent.data(), percent.size(), " %3d%%", static_cast<int>(fraction * 100));
  line += percent.data();
  line += "  ";
  line += std::to_string(done) + " of " + std::to_string(total) + " points";
  // With nothing done there is no pace to judge by. Otherwise 300 of 1000 points in 3 seconds
  // leave 3 * 700 / 300 = 7 seconds.
  if (done > 0 && done < total) {
    const double left = std::chrono::duration<double>(elapsed).count() *
                        static_cast<double>(total - done) / static_cast<double>(done);
    line += ", ";
    line += HoursMinutesSeconds(std::chrono::seconds(static_cast<long long>(left))) + " left";
  }
  return line;
}

ProgressBar::ProgressBar(std::FILE* terminal, std::uint64_t total, Clock::time_point start)
    : terminal_(terminal), total_(total), start_(start), next_draw_(start + kDelay) {}

void ProgressBar::Update(std::uint64_t done, Clock::time_point now) {
  if (terminal_ == nullptr || now < next_draw_) return;
  next_draw_ = now + kRedrawInterval;
  const std::string line = ProgressLine(done, total_, now - start_);
  // A shorter line than the last must blank what is left of it.
  const std::size_t padding = drawn_width_ > line.size() ? drawn_width_ - line.size() : 0;
  std::fprintf(terminal_, "\r%s%s", line.c_str(), std::string(padding, ' ').c_str());
  std::fflush(terminal_);
  // The padding counts too, so the width does not shrink until Erase resets it.
  drawn_width_ = line.size() + padding;
}

void ProgressBar::Erase() {
  if (terminal_ == nullptr || drawn_width_ == 0) return;
  std::fprintf(terminal_, "\r%s\r", std::string(drawn_width_, ' ').c_str());
  std::fflush(terminal_);
  drawn_width_ = 0;
}

}  // namespace pidemo
