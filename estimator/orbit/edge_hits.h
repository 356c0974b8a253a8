#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "estimator/orbit/orbit_point.h"

namespace pidemo {

// The hits of one parity's points (see estimator/orbit/orbit_table.h, and for
// the fair source estimator/orbit/fair_orbit_table.h) on the pixels just right
// of and below the square: column Side + 1 and row Side + 1, the corner
// included. Only the largest draw, Side * 100, lands there, and only a few
// high halves of a state give it (one on the screens people run; for the
// fair source one on every screen), so the points that hit them are few:
// on 640x480,
// per parity and period, 32768 in the column (about 68 per pixel), as many
// in the row, and exactly one on the corner, for one of the parities.
// They are found once by their states: each state whose high half gives
// the largest draw is put in its place on the orbit (runtime/random_orbit.h).
//
// These are the pixels that keep gaining hits long after the square has
// turned white; with them counted, the picture after any number of points
// is known.
class EdgeHits {
 public:
  struct PixelHits {
    std::int32_t X;
    std::int32_t Y;
    std::uint64_t Hits;
  };

  // A hit of the edge by a point of the parity.
  struct Hit {
    std::uint32_t Index;  // the point's index among its parity's
    // Where the pixel lies on the edge: the column's rows 1 .. Side + 1
    // as themselves, the row's columns 1 .. Side after them.
    std::uint32_t Pixel;
  };

  // The original source's: nothing for screens so small that too many
  // high halves give the largest draw for the list to be worth keeping.
  static std::optional<EdgeHits> Find(std::int32_t side, unsigned parity);

  // The hits of a parity whose points repeat after `period` of them.
  EdgeHits(std::int32_t side, std::uint64_t period, std::vector<Hit> hits)
      : side_(side), period_(period), hits_(std::move(hits)) {}

  // The hits of `points` consecutive points of the parity from `first` on,
  // past the period's end as often as it takes, for each edge pixel hit
  // at least once.
  std::vector<PixelHits> InWindow(OrbitPoint first, std::uint64_t points) const;

 private:
  std::int32_t side_;
  std::uint64_t period_;
  std::vector<Hit> hits_;
};

}  // namespace pidemo
