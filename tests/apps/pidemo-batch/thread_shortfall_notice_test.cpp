#include "apps/pidemo-batch/thread_shortfall_notice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pidemo {
namespace {

// Each reason on its own side of a thousandth of the points and of the
// fewest worth a word, the two together, every point on one thread, a
// square that never turned white, and --plot's sources.
TEST(ThreadShortfallNoticeTest, SaysEachReasonWorthAWordAndNothingElse) {
  const std::string white = "the threads take over only once the square has turned white";
  const std::string stretches =
      "stretches of at least 262144 points between the run's stops (the frames of --animate, the "
      "orbit's checks, its end)";
  constexpr std::uint64_t kFewest = kFewestWorthAWord;
  const struct {
    ThreadShare share;
    std::uint64_t points;
    unsigned threads;
    std::size_t sources;
    std::optional<std::string> text;
  } cases[] = {
      // The points before 640x480's square turns white, more than half of
      // a short run's: a few hundredths of a second.
      {{.AloneBeforeWhite = 17'760'000, .AloneInShortStretches = 1, .SquareTurnedWhite = true},
       30'000'000,
       7,
       1,
       std::nullopt},
      {{.AloneInShortStretches = 100'000'000, .SquareTurnedWhite = true},
       200'000'000,
       1,
       1,
       std::nullopt},
      {{.AloneInShortStretches = 100'000'000, .SquareTurnedWhite = true},
       100'000'000'000,
       15,
       1,
       "100000000 of the 100000000000 points ran on one thread, not 15: the threads take over "
       "only " +
           stretches},
      {{.AloneInShortStretches = 99'999'999, .SquareTurnedWhite = true},
       100'000'000'000,
       15,
       1,
       std::nullopt},
      {{.AloneInShortStretches = kFewest, .SquareTurnedWhite = true},
       100'000'000,
       2,
       1,
       "67108864 of the 100000000 points ran on one thread, not 2: the threads take over only " +
           stretches},
      {{.AloneInShortStretches = kFewest - 1, .SquareTurnedWhite = true},
       100'000'000,
       2,
       1,
       std::nullopt},
      {{.AloneBeforeWhite = kFewest, .SquareTurnedWhite = true},
       100'000'000,
       2,
       1,
       "the first 67108864 of the 100000000 points ran on one thread, not 2: " + white},
      {{.AloneBeforeWhite = kFewest, .AloneInShortStretches = kFewest, .SquareTurnedWhite = true},
       200'000'000,
       3,
       1,
       "134217728 of the 200000000 points ran on one thread, not 3: " + white + ", and only " +
           stretches},
      {{.AloneBeforeWhite = 100'000'000},
       100'000'000,
       4,
       1,
       "all 100000000 points ran on one thread, not 4: " + white +
           ", which it did not in this run"},
      // The lesson's figure: the three sources' points before the square
      // turns white.
      {{.AloneBeforeWhite = 31'445'000, .SquareTurnedWhite = true},
       3'000'000'000,
       15,
       3,
       std::nullopt},
      {{.AloneBeforeWhite = 300'000'000},
       300'000'000,
       15,
       3,
       "all 300000000 points of the 3 sources ran on one thread, not 15: " + white +
           ", which it did not in this run"},
      {{.AloneBeforeWhite = kFewest, .SquareTurnedWhite = true},
       3'000'000'000,
       15,
       3,
       "the first 67108864 of the 3 sources' 3000000000 points ran on one thread, not 15: " +
           white},
      // Answered from the orbit: few points sampled, none of them worth it.
      {{.AloneBeforeWhite = kFewest, .SquareTurnedWhite = true},
       500'000'000'000'000'000,
       15,
       1,
       std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ThreadShortfallText(c.share, c.points, c.threads, c.sources), c.text)
        << c.share.AloneBeforeWhite << " and " << c.share.AloneInShortStretches << " of "
        << c.points << " on one thread of " << c.threads;
  }
}

}  // namespace
}  // namespace pidemo
