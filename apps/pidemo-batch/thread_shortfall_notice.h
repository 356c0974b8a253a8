#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "estimator/run/thread_share.h"

namespace pidemo {

// What a run that sampled a real share of its points on fewer threads than
// it was given says once its sampling is over, on standard error:
//   "99925000 of the 100000000 points ran on one thread, not 2: the threads
//    take over only stretches of at least 262144 points between the run's
//    stops (the frames of --animate, the orbit's checks, its end)"
// `points` are all the points of the sources that `share` sums (`sources`
// of them, with --plot), those answered from the orbit included: they take
// no thread's time. Each reason is said when its points are at least a
// thousandth of them and at least kFewestWorthAWord:
// - below a thousandth, had every thread taken those points too, the run
//   would have ended sooner by less than a thousandth of its time for each
//   thread, some 1.4% on 15;
// - below kFewestWorthAWord, one thread makes them in under a fifth of a
//   second even at the fair source's pace, the slowest: no one waits for
//   that. So the points before the square turns white (17.76 million on
//   640x480 with the original source, 18.56 million on the tallest screen
//   that runs) are never worth a word on their own, and the lesson's
//   figure stays quiet; a square that never turns white is.
// Nothing when `threads` is 1.
inline constexpr std::uint64_t kFewestWorthAWord = std::uint64_t{1} << 26;
std::optional<std::string> ThreadShortfallText(const ThreadShare& share, std::uint64_t points,
                                               unsigned threads, std::size_t sources = 1);

}  // namespace pidemo
