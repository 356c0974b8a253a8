#include "apps/pidemo-batch/thread_shortfall_notice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pidemo {
namespace {

// Each reason on its own side of a thousandth of the points, the two
// together, every point on one thread, a square that never turned white,
// and --plot's sources.
TEST(ThreadShortfallNoticeTest, SaysEachReasonWorthAWordAndNothingElse) {
  const std::string white = "the threads take over only once the square has turned white";
  const std::string stretches =
      "stretches of at least 262144 points between the run's stops (the frames of --animate, the "
      "orbit's checks, its end)";
  const struct {
    ThreadShare share;
    std::uint64_t points;
    unsigned threads;
    std::size_t sources;
    std::optional<std::string> text;
  } cases[] = {
      {{.AloneBeforeWhite = 17'760'000, .AloneInShortStretches = 1, .SquareTurnedWhite = true},
       30'000'000,
       7,
       1,
       "the first 17760000 of the 30000000 points ran on one thread, not 7: " + white},
      {{.AloneBeforeWhite = 17'760'000}, 30'000'000, 1, 1, std::nullopt},
      {{.AloneBeforeWhite = 10'000'000, .SquareTurnedWhite = true},
       10'000'000'000,
       15,
       1,
       "the first 10000000 of the 10000000000 points ran on one thread, not 15: " + white},
      {{.AloneBeforeWhite = 9'999'999, .SquareTurnedWhite = true},
       10'000'000'000,
       15,
       1,
       std::nullopt},
      {{.AloneBeforeWhite = 17'760'000,
        .AloneInShortStretches = 9'125'000,
        .SquareTurnedWhite = true},
       40'000'000,
       3,
       1,
       "26885000 of the 40000000 points ran on one thread, not 3: " + white + ", and only " +
           stretches},
      {{.AloneInShortStretches = 1'000'000, .SquareTurnedWhite = true},
       2'000'000,
       2,
       1,
       "1000000 of the 2000000 points ran on one thread, not 2: the threads take over only " +
           stretches},
      {{.AloneBeforeWhite = 1'000'000},
       1'000'000,
       4,
       1,
       "all 1000000 points ran on one thread, not 4: " + white + ", which it did not in this run"},
      {{.AloneBeforeWhite = 31'445'000, .SquareTurnedWhite = true},
       300'000'000,
       15,
       3,
       "the first 31445000 of the 3 sources' 300000000 points ran on one thread, not 15: " + white},
      {{.AloneBeforeWhite = 3'000'000},
       3'000'000,
       15,
       3,
       "all 3000000 points of the 3 sources ran on one thread, not 15: " + white +
           ", which it did not in this run"},
      // Answered from the orbit: few points sampled, none of them worth it.
      {{.AloneBeforeWhite = 17'760'000, .SquareTurnedWhite = true},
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
