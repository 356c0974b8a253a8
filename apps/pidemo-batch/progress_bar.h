#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "apps/pidemo-batch/run_progress.h"

namespace pidemo {

// The line a progress bar shows for `done` of `total` points, with the
// time `left` when it is known:
//   "[#########.....................]  30%  300000000 of 1000000000 points, 0:00:07 left"
std::string ProgressLine(std::uint64_t done, std::uint64_t total,
                         std::optional<RunProgress::Seconds> left);

// A progress bar on one line of a terminal, of every source of a run.
// Short runs never show it: it appears only once the run has lasted
// kDelay, and is redrawn at most every kRedrawInterval, so updating it
// often costs a clock reading.
class ProgressBar {
 public:
  using Clock = RunProgress::Clock;
  static constexpr Clock::duration kDelay = std::chrono::seconds(1);
  static constexpr Clock::duration kRedrawInterval = std::chrono::milliseconds(100);

  // Draws on `terminal`, or nowhere when it is null (standard error is not
  // a terminal).
  ProgressBar(std::FILE* terminal, Clock::time_point start);
  // Erases the bar: whatever ends the program, its last words are not
  // written over a bar.
  ~ProgressBar() { Erase(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Update(const RunProgress& progress, Clock::time_point now);
  // Blanks the line and puts the cursor back at its start, if anything was
  // drawn, so that what follows is written as if there had been no bar.
  void Erase();

 private:
  std::FILE* terminal_;
  Clock::time_point next_draw_;
  std::size_t drawn_width_ = 0;
};

}  // namespace pidemo
