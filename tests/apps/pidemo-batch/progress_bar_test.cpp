/*
 * Checks the text of the progress line and the moments at which the bar writes it. The time is an
 * argument of each call, so the tests move the clock by hand and never sleep, and a temporary file
 * stands in for the terminal.
 */
#include "apps/pidemo-batch/progress_bar.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace pidemo {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// 300 points in 3 seconds leave 700 at 100 a second, so 7 seconds, and 30% of 30 cells is 9. One
// point a second leaves 3999 seconds, or 1:06:39. With no point done there is no rate to go by, so
// no time is shown.
TEST(ProgressBarTest, LineShowsTheShareDoneAndTheTimeLeft) {
  EXPECT_EQ(ProgressLine(300, 1000, seconds(3)),
            "[#########.....................]  30%  300 of 1000 points, 0:00:07 left");
  EXPECT_EQ(ProgressLine(0, 1000, seconds(3)),
            "[..............................]   0%  0 of 1000 points");
  EXPECT_EQ(ProgressLine(1, 4000, seconds(1)),
            "[..............................]   0%  1 of 4000 points, 1:06:39 left");
  EXPECT_EQ(ProgressLine(1000, 1000, seconds(3)),
            "[##############################] 100%  1000 of 1000 points");
}

// Returns what has been written so far, up to 4096 bytes. Reading runs into the end of the file,
// which leaves the position there, so the next write appends.
std::string Contents(std::FILE* stream) {
  std::fflush(stream);
  std::rewind(stream);
  std::string contents(4096, '\0');
  contents.resize(std::fread(contents.data(), 1, contents.size(), stream));
  return contents;
}

TEST(ProgressBarTest, AppearsAfterASecondRedrawsTenTimesASecondAndErasesItself) {
  std::FILE* terminal = std::tmpfile();
  ASSERT_NE(terminal, nullptr);
  const ProgressBar::Clock::time_point start{};
  ProgressBar bar(terminal, 1000, start);
  bar.Update(100, start + milliseconds(999));
  EXPECT_EQ(Contents(terminal), "");

  const std::string first = ProgressLine(500, 1000, seconds(1));
  bar.Update(500, start + seconds(1));
  // Only 99 ms after the last drawing, so nothing is written; the update at 1100 ms is drawn
  // again.
  bar.Update(600, start + milliseconds(1099));
  EXPECT_EQ(Contents(terminal), "\r" + first);

  // The shorter line blanks the end of the longer one.
  const std::string second = ProgressLine(1000, 1000, milliseconds(1100));
  ASSERT_LT(second.size(), first.size());
  bar.Update(1000, start + milliseconds(1100));
  const std::string padding(first.size() - second.size(), ' ');
  bar.Erase();
  // A second Erase must add nothing: the expected text ends with a single blanking.
  bar.Erase();
  EXPECT_EQ(Contents(terminal),
            "\r" + first + "\r" + second + padding + "\r" + std::string(first.size(), ' ') + "\r");
  std::fclose(terminal);
}

TEST(ProgressBarTest, ShortRunLeavesNoTrace) {
  std::FILE* terminal = std::tmpfile();
  ASSERT_NE(terminal, nullptr);
  ProgressBar bar(terminal, 10, ProgressBar::Clock::time_point{});
  bar.Update(10, ProgressBar::Clock::time_point{} + milliseconds(500));
  bar.Erase();
  EXPECT_EQ(Contents(terminal), "");
  std::fclose(terminal);
}

}  // namespace
}  // namespace pidemo
