#include "apps/pidemo-batch/thread_shortfall_notice.h"

#include "estimator/sampling/parallel_sampling.h"

namespace pidemo {
namespace {

// A reason is said when its points are at least a thousandth of the run's
// (and kFewestWorthAWord).
constexpr std::uint64_t kNegligiblePerPoints = 1000;

}  // namespace

std::optional<std::string> ThreadShortfallText(const ThreadShare& share, std::uint64_t points,
                                               unsigned threads, std::size_t sources) {
  if (threads <= 1) return std::nullopt;
  // Each reason on its own: the one pass before the run's last key, say,
  // is not worth a word beside the points before the square turned white.
  const auto worth_saying = [&](std::uint64_t alone) {
    return alone >= kFewestWorthAWord && alone >= points / kNegligiblePerPoints;
  };
  const bool before_white = worth_saying(share.AloneBeforeWhite);
  const bool short_stretches = worth_saying(share.AloneInShortStretches);
  if (!before_white && !short_stretches) return std::nullopt;
  const std::uint64_t alone = (before_white ? share.AloneBeforeWhite : 0) +
                              (short_stretches ? share.AloneInShortStretches : 0);

  const std::string of_sources = sources > 1 ? std::to_string(sources) + " sources' " : "";
  std::string text;
  if (alone == points) {
    text = "all " + std::to_string(points) + " points";
    if (sources > 1) text += " of the " + std::to_string(sources) + " sources";
  } else {
    // Those before the square turned white are the first of the run.
    text = (short_stretches ? "" : "the first ") + std::to_string(alone) + " of the " + of_sources +
           std::to_string(points) + " points";
  }
  text += " ran on one thread, not " + std::to_string(threads) + ": the threads take over only";
  if (before_white) {
    text += " once the square has turned white";
    if (!share.SquareTurnedWhite) text += ", which it did not in this run";
  }
  if (before_white && short_stretches) text += ", and only";
  if (short_stretches) {
    text += " stretches of at least " + std::to_string(ParallelSampler::kShortestStretch) +
            " points between the run's stops (the frames of --animate, the orbit's checks, its "
            "end)";
  }
  return text;
}

}  // namespace pidemo
