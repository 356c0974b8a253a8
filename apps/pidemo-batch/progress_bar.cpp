#include "apps/pidemo-batch/progress_bar.h"

#include <algorithm>
#include <array>

#include "platform/system/termination_cleanup.h"

namespace pidemo {
namespace {

constexpr std::size_t kBarWidth = 30;

std::string HoursMinutesSeconds(RunProgress::Seconds duration) {
  // Kept within what a long long holds; no run is anywhere near as long.
  const auto seconds = static_cast<long long>(std::min(duration.count(), 1e15));
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text.data();
}

}  // namespace

std::string ProgressLine(std::uint64_t done, std::uint64_t total,
                         std::optional<RunProgress::Seconds> left) {
  const double fraction = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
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
  if (left && done < total) line += ", " + HoursMinutesSeconds(*left) + " left";
  return line;
}

ProgressBar::ProgressBar(std::FILE* terminal, Clock::time_point start)
    : terminal_(terminal), next_draw_(start + kDelay) {}

void ProgressBar::Update(const RunProgress& progress, Clock::time_point now) {
  if (terminal_ == nullptr || now < next_draw_) return;
  next_draw_ = now + kRedrawInterval;
  const std::string line = ProgressLine(progress.Done(), progress.Total(), progress.TimeLeft(now));
  // A shorter line than the last must blank what is left of it.
  const std::size_t padding = drawn_width_ > line.size() ? drawn_width_ - line.size() : 0;
  drawn_width_ = line.size() + padding;
  // Before it is drawn: a signal while it is being drawn blanks it too.
  BlankOnTermination(fileno(terminal_), drawn_width_);
  std::fprintf(terminal_, "\r%s%s", line.c_str(), std::string(padding, ' ').c_str());
  std::fflush(terminal_);
}

void ProgressBar::Erase() {
  if (terminal_ == nullptr || drawn_width_ == 0) return;
  std::fprintf(terminal_, "\r%s\r", std::string(drawn_width_, ' ').c_str());
  std::fflush(terminal_);
  drawn_width_ = 0;
  BlankOnTermination(-1, 0);
}

}  // namespace pidemo
