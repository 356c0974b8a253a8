#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "estimator/run/thread_share.h"

namespace pidemo {

// What a run that sampled a real share of its points on fewer threads than
// it was given says once its sampling is over, on standard error:
//   "the first 17760000 of the 200000000 points ran on one thread, not 15:
//    the threads take over only once the square has turned white"
// `points` are all the points of the sources that `share` sums (`sources`
// of them, with --plot), those answered from the orbit included: they take
// no thread's time. Each reason is said when its points are at least a
// thousandth of them: below that, had every thread taken those points too,
// the run would have ended sooner by less than a thousandth of its time
// for each thread, some 1.4% on 15. Nothing when `threads` is 1.
std::optional<std::string> ThreadShortfallText(const ThreadShare& share, std::uint64_t points,
                                               unsigned threads, std::size_t sources = 1);

}  // namespace pidemo
