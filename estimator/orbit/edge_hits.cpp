#include "estimator/orbit/edge_hits.h"

#include "estimator/orbit/orbit_table.h"
#include "estimator/sampling/fine_scale.h"
#include "runtime/random_jump.h"
#include "runtime/random_orbit.h"

namespace pidemo {
namespace {

// Four high halves give 4 x 65536 states per edge; beyond that (squares
// under some 130 pixels) the list is not kept.
constexpr std::uint32_t kMostHighHalves = 4;

std::uint32_t PixelOfDraw(std::uint32_t state, std::uint32_t bound) {
  return (state >> 16) % bound / FineScale + 1;
}

}  // namespace

std::optional<EdgeHits> EdgeHits::Find(std::int32_t side, unsigned parity) {
  const HitDisc geometry = *HitDiscForMaxY(side + 1);
  const std::uint32_t bound = geometry.Bound;
  const std::uint32_t largest_draw = bound - 1;
  std::vector<std::uint32_t> high_halves;
  for (std::uint32_t high = largest_draw; high <= 0xFFFF; high += bound)
    high_halves.push_back(high);
  if (high_halves.size() > kMostHighHalves) return std::nullopt;

  const auto edge = static_cast<std::uint32_t>(side) + 1;
  constexpr LcgJump kBack = JumpOf((std::uint64_t{1} << 32) - 1);
  std::vector<Hit> hits;
  hits.reserve(high_halves.size() * 65536);
  for (const std::uint32_t high : high_halves) {
    for (std::uint32_t low = 0; low <= 0xFFFF; ++low) {
      const std::uint32_t state = high << 16 | low;
      const std::uint32_t place = OrbitPosition(state);
      // As the X of a point: the column, at the row of the next draw.
      if ((place & 1) == parity) {
        const std::uint32_t next = RandomSource::StateAfter(state);
        hits.push_back({place >> 1, PixelOfDraw(next, bound)});
      }
      // As the Y of a point: the row, at the column of the draw before,
      // unless that is the corner, counted above.
      const std::uint32_t x_place = place - 1;
      if ((x_place & 1) == parity) {
        const std::uint32_t x_pixel = PixelOfDraw(kBack.Apply(state), bound);
        if (x_pixel != edge) hits.push_back({x_place >> 1, edge + x_pixel});
      }
    }
  }
  return EdgeHits(side, kPointsPerPeriod, std::move(hits));
}

std::vector<EdgeHits::PixelHits> EdgeHits::InWindow(OrbitPoint first, std::uint64_t points) const {
  const auto edge = static_cast<std::uint32_t>(side_) + 1;
  const std::uint64_t periods = points / period_;
  const std::uint64_t rest = points % period_;
  std::vector<std::uint64_t> counts(2 * static_cast<std::size_t>(edge) + 1, 0);
  for (const Hit& hit : hits_) {
    const std::uint64_t ahead = (hit.Index + period_ - first.Index) % period_;
    counts[hit.Pixel] += periods + (ahead < rest ? 1 : 0);
  }
  std::vector<PixelHits> pixels;
  for (std::uint32_t pixel = 1; pixel < counts.size(); ++pixel) {
    if (counts[pixel] == 0) continue;
    const bool in_column = pixel <= edge;
    pixels.push_back({static_cast<std::int32_t>(in_column ? edge : pixel - edge),
                      static_cast<std::int32_t>(in_column ? pixel : edge), counts[pixel]});
  }
  return pixels;
}

}  // namespace pidemo
