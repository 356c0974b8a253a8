#pragma once

#include <cstdint>

namespace pidemo {

// How the passes of a run's sampling loop were shared among the threads
// its options give (SamplingOptions::Threads): what pidemo-batch says of a
// run that ran short of them.
struct ThreadShare {
  // Made on the caller's thread alone although it had others: before the
  // square had turned white (a thread's log of the hits that change the
  // picture would then hold nearly every point), and once it had, in
  // stretches between two services of the input source too short to wake
  // the threads for (ParallelSampler::kShortestStretch).
  std::uint64_t AloneBeforeWhite = 0;
  std::uint64_t AloneInShortStretches = 0;
  // Whether the square turned white (for a sum, any of the runs' did): a
  // tiny one never does, having no inside.
  bool SquareTurnedWhite = false;

  ThreadShare& operator+=(const ThreadShare& more) {
    AloneBeforeWhite += more.AloneBeforeWhite;
    AloneInShortStretches += more.AloneInShortStretches;
    SquareTurnedWhite = SquareTurnedWhite || more.SquareTurnedWhite;
    return *this;
  }
};

}  // namespace pidemo
