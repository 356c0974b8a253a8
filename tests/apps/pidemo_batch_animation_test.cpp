// pidemo-batch --animate run as a process: the frames decoded with giflib's
// reader against --png at their totals.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/apps/batch_process.h"
#include "tests/platform/files/gif_reading.h"
#include "tests/platform/files/png_reading.h"
#include "tests/platform/files/scratch_folder.h"

namespace pidemo {
namespace {

using testing::Field;
using testing::ProcessEnd;
using testing::ReadAnimatedGif;
using testing::ReadIndexedPng;
using testing::RunBatch;
using testing::ScratchFolder;

// The screen --png gives after `points` points of the same run.
std::vector<std::uint8_t> PictureAt(const std::vector<std::string>& run, std::uint64_t points) {
  ScratchFolder folder;
  std::vector<std::string> arguments = run;
  arguments.insert(arguments.end(),
                   {"--points", std::to_string(points), "--png", "at.png", "--threads", "1"});
  const ProcessEnd end = RunBatch(folder, arguments);
  EXPECT_EQ(end.ExitStatus, 0) << end.Error;
  return ReadIndexedPng(folder.File("at.png")).Indices;
}

TEST(PidemoBatchAnimationTest, EachFrameIsTheScreenThatPngGivesAtItsTotal) {
  struct Case {
    std::vector<std::string> run;  // seed and screen
    std::vector<std::string> extra;
    std::vector<std::uint64_t> totals;  // of the frames
  };
  const Case cases[] = {
      // 2500 x 80^(i/4), to the nearest refresh.
      {{"--seed", "0"},
       {"--points", "200000", "--frames", "5"},
       {2500, 7500, 22500, 67500, 200000}},
      // Long stretches on several threads, once the square is white; the
      // last total between two refreshes.
      {{"--seed", "305419896", "--screen", "640x350"},
       {"--points", "50000001", "--frames", "4", "--threads", "4"},
       {2500, 67500, 1842500, 50000001}},
      // Another source of points, through the same frames.
      {{"--seed", "0", "--source", "halton"},
       {"--points", "100000", "--frames", "3"},
       {2500, 15000, 100000}},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    std::vector<std::string> arguments = c.run;
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    arguments.insert(arguments.end(), {"--animate", "forming.gif", "--png", "final.png"});
    const ProcessEnd end = RunBatch(folder, arguments);
    ASSERT_EQ(end.ExitStatus, 0) << end.Error;
    EXPECT_EQ(Field(end.Output, "total_count"), std::to_string(c.totals.back()));

    const auto gif = ReadAnimatedGif(folder.File("forming.gif"));
    EXPECT_TRUE(gif.LoopsForEver);
    const auto final_png = ReadIndexedPng(folder.File("final.png"));
    EXPECT_EQ(gif.Palette, final_png.Palette);  // the 16 colours
    EXPECT_EQ(gif.Width, final_png.Width);
    EXPECT_EQ(gif.Height, final_png.Height);
    ASSERT_EQ(gif.Frames.size(), c.totals.size());
    EXPECT_TRUE(gif.Frames.back().Indices == final_png.Indices);
    for (std::size_t i = 0; i < c.totals.size(); ++i) {
      EXPECT_TRUE(gif.Frames[i].Indices == PictureAt(c.run, c.totals[i])) << "at " << c.totals[i];
      EXPECT_EQ(gif.Frames[i].DelayCentiseconds, i + 1 < c.totals.size() ? 8 : 200);
    }
  }
}

// With the default frames a viewer sees the picture form: for a billion
// points from seed 0 the frames in which the square still changes last 4 s
// or more together, and the end is held 2 s at most. The panel's digits
// change in every frame, and so does, now and then, the screen's last row
// below the square (its points are rare), so only the square counts: rows
// 0 to 478, and the columns left of its right edge, where the panel's first
// cells are drawn.
TEST(PidemoBatchAnimationTest, TheDefaultFramesShowTheSquareFormingAndHoldTheEndBriefly) {
  ScratchFolder folder;
  const ProcessEnd end =
      RunBatch(folder, {"--seed", "0", "--points", "1e9", "--animate", "forming.gif"});
  ASSERT_EQ(end.ExitStatus, 0) << end.Error;
  const auto gif = ReadAnimatedGif(folder.File("forming.gif"));
  ASSERT_EQ(gif.Width, 640);
  ASSERT_EQ(gif.Height, 480);
  constexpr int kSquareRows = 479;
  constexpr int kSquareColumnsLeftOfThePanel = 478;
  const auto square_differs = [&](const std::vector<std::uint8_t>& a,
                                  const std::vector<std::uint8_t>& b) {
    for (int y = 0; y < kSquareRows; ++y) {
      const auto row = static_cast<std::ptrdiff_t>(y) * gif.Width;
      if (!std::equal(a.begin() + row, a.begin() + row + kSquareColumnsLeftOfThePanel,
                      b.begin() + row)) {
        return true;
      }
    }
    return false;
  };
  // The first frame shows the first hits, a change from the empty square.
  int forming = gif.Frames.front().DelayCentiseconds;
  for (std::size_t i = 1; i < gif.Frames.size(); ++i) {
    if (square_differs(gif.Frames[i - 1].Indices, gif.Frames[i].Indices)) {
      forming += gif.Frames[i].DelayCentiseconds;
    }
  }
  EXPECT_GE(forming, 400);
  EXPECT_LE(gif.Frames.back().DelayCentiseconds, 200);
}

}  // namespace
}  // namespace pidemo
