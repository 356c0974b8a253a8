/*
 * Checks the text of a progress line and the exact characters a ProgressBar writes as a run goes
 * on. A temporary file takes the terminal's place, so every carriage return, redraw and blank
 * stays there to be read back. Points are reported to a RunProgress first, then Update is given
 * the same moment and decides whether to draw; Erase finally wipes what was drawn.
 */
#include "apps/pidemo-batch/progress_bar.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace pidemo {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

using Seconds = RunProgress::Seconds;

// The bar has 30 cells, so 300 of 1000 fills 9. Time left is cut to whole seconds, 7.9 to 7, and
// 3999 s reads 1:06:39. It is left out when unknown and also once all the points are done.
TEST(ProgressBarTest, LineShowsTheShareDoneAndTheTimeLeft) {
  EXPECT_EQ(ProgressLine(300, 1000, Seconds(7.9)),
            "[#########.....................]  30%  300 of 1000 points, 0:00:07 left");
  EXPECT_EQ(ProgressLine(0, 1000, std::nullopt),
            "[..............................]   0%  0 of 1000 points");
  EXPECT_EQ(ProgressLine(1, 4000, Seconds(3999)),
            "[..............................]   0%  1 of 4000 points, 1:06:39 left");
  EXPECT_EQ(ProgressLine(1000, 1000, Seconds(0)),
            "[##############################] 100%  1000 of 1000 points");
  // The longest runs, on the slowest sources.
  EXPECT_EQ(ProgressLine(1, 1'500'000'000'000'000'000, Seconds(1e10)),
            "[..............................]   0%  1 of 1500000000000000000 points, "
            "2777777:46:40 left");
}

// One source of `points`, all sampled.
RunProgress OneSource(std::uint64_t points, ProgressBar::Clock::time_point start) {
  return RunProgress({{.Sampling = {}, .Points = points, .Sampled = points, .FrameTotals = {}}},
                     start);
}

std::string Contents(std::FILE* stream) {
  std::fflush(stream);
  std::rewind(stream);
  // Asking for more than the file holds makes the read meet its end. C then allows the next write
  // to follow directly, and it lands after what was there, so a test can look at the contents and
  // go on drawing.
  std::string contents(4096, '\0');
  contents.resize(std::fread(contents.data(), 1, contents.size(), stream));
  return contents;
}

TEST(ProgressBarTest, AppearsAfterASecondRedrawsTenTimesASecondAndErasesItself) {
  std::FILE* terminal = std::tmpfile();
  ASSERT_NE(terminal, nullptr);
  const ProgressBar::Clock::time_point start{};
  RunProgress progress = OneSource(1000, start);
  ProgressBar bar(terminal, start);
  progress.Reached(0, 0, start);
  progress.Reached(0, 100, start + milliseconds(999));
  bar.Update(progress, start + milliseconds(999));
  EXPECT_EQ(Contents(terminal), "");

  // 500 points in the first second leave 500 more, another second's worth.
  const std::string first = ProgressLine(500, 1000, Seconds(1));
  progress.Reached(0, 500, start + seconds(1));
  bar.Update(progress, start + seconds(1));
  progress.Reached(0, 600, start + milliseconds(1099));
  // This is 99 ms after the last drawing, too soon for another, so the 600 points never show.
  bar.Update(progress, start + milliseconds(1099));
  EXPECT_EQ(Contents(terminal), "\r" + first);

  // The shorter line blanks the end of the longer one.
  const std::string second = ProgressLine(1000, 1000, std::nullopt);
  ASSERT_LT(second.size(), first.size());
  progress.Ended(0);
  // A full 100 ms after the drawing at one second, so the line is drawn again.
  bar.Update(progress, start + milliseconds(1100));
  const std::string padding(first.size() - second.size(), ' ');
  bar.Erase();
  // With nothing left on the line, a second call writes nothing: the text expected below holds one
  // row of blanks, as wide as the longest line drawn.
  bar.Erase();
  EXPECT_EQ(Contents(terminal),
            "\r" + first + "\r" + second + padding + "\r" + std::string(first.size(), ' ') + "\r");
  std::fclose(terminal);
}

TEST(ProgressBarTest, ShortRunLeavesNoTrace) {
  std::FILE* terminal = std::tmpfile();
  ASSERT_NE(terminal, nullptr);
  const RunProgress progress = OneSource(10, ProgressBar::Clock::time_point{});
  ProgressBar bar(terminal, ProgressBar::Clock::time_point{});
  bar.Update(progress, ProgressBar::Clock::time_point{} + milliseconds(500));
  // Nothing was drawn in the first half second, so there is nothing to blank, not even with a
  // carriage return.
  bar.Erase();
  EXPECT_EQ(Contents(terminal), "");
  std::fclose(terminal);
}

}  // namespace
}  // namespace pidemo
