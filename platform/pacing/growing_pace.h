#pragma once

#include <cstdint>

namespace pidemo {

// The pace at which a person can watch the picture form and the estimate
// settle: it grows with the points, each tenfold taking the same time.
// The rate is the total over kSecondsPerDecade / ln 10 (about 10.9 s), but
// at least kStartingRate, so that the start does not crawl:
//
//   points/s = max(kStartingRate, total x ln 10 / kSecondsPerDecade)
//
// Up to kStartingRate x kSecondsPerDecade / ln 10 points (about 130,000,
// reached after 10.9 s) the points come steadily; from there each decade
// takes kSecondsPerDecade. For seed 0 on 640x480 that gives
//   5 s:     60,000 points  (the bands along the top and the left are plain
//                            from some 50,000 on)
//   45 s: 3,000,000 points  (a third of the square white: at 4 million it
//                            would be more than half)
//   58 s:  10,000,000 points (the square 99% white, the estimate near 2.33)
//  120 s: 3,000,000,000 points (past one period of the generator)
// No steady pace does all of that: passing 10 million within two minutes
// takes 83,334 points a second, which has made 3.75 million at 45 s, with
// half the square white.
//
// A function of the points, not of the time: a pause, or a machine too
// slow for the pace, takes it up again where the total stands.
class GrowingPace {
 public:
  static constexpr double kStartingRate = 12'000;  // points a second
  static constexpr double kSecondsPerDecade = 25;

  // Points a second once `total` points are made; total >= 0.
  static double RateAt(std::int64_t total);
  // Seconds from the start until `total` points are made; total >= 0.
  static double SecondsTo(std::int64_t total);
  // The points made `seconds` after the start (the inverse of SecondsTo,
  // rounded down); seconds >= 0. Saturates at the largest total.
  static std::int64_t PointsAfter(double seconds);
};

}  // namespace pidemo
