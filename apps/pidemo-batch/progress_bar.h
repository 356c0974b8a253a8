#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace pidemo {

// The line a progress bar shows for `done` of `total` points after
// `elapsed`, with the time left estimated from the pace so far:
//   "[#########.....................]  30%  300000000 of 1000000000 points, 0:00:07 left"
std::string ProgressLine(std::uint64_t done, std::uint64_t total,
                         std::chrono::steady_clock::duration elapsed);

// A progress bar on one line of a terminal. Short runs never show it: it
// appears only once the run has lasted kDelay, and is redrawn at most every
// kRedrawInterval, so updating it often costs a clock reading.
class ProgressBar {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kDelay = std::chrono::seconds(1);
  static constexpr Clock::duration kRedrawInterval = std::chrono::milliseconds(100);

  // Draws on `terminal`, or nowhere when it is null (standard error is not
  // a terminal).
  ProgressBar(std::FILE* terminal, std::uint64_t total, Clock::time_point start);
  // Erases the bar: whatever ends the program, its last words are not
  // written over a bar.
  ~ProgressBar() { Erase(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Update(std::uint64_t done, Clock::time_point now);
  // Blanks the line and puts the cursor back at its start, if anything was
  // drawn, so that what follows is written as if there had been no bar.
  void Erase();

 private:
  std::FILE* terminal_;
  std::uint64_t total_;
  Clock::time_point start_;
  Clock::time_point next_draw_;
  std::size_t drawn_width_ = 0;
};

}  // namespace pidemo
