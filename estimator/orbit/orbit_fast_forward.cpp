#include "estimator/orbit/orbit_fast_forward.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string_view>

#include "estimator/orbit/edge_hits.h"
#include "graphics/colours.h"

namespace pidemo {
namespace {

constexpr std::uint64_t kCheckpointStep = std::uint64_t{1} << 23;
constexpr std::uint64_t kLastEvenCheckpoint = std::uint64_t{1} << 26;

// How near a whole number the estimate's band may come: far more than the
// 48-bit real's rounding and the 18 digits of its text could move it.
constexpr double kDigitMargin = 1e-6;

// Every pixel the square's inside and edge cover on the screen is white.
bool SquareIsWhite(const GraphicsSurface& surface, std::int32_t side) {
  const std::int32_t last_x = std::min(side, surface.Width() - 1);
  const std::int32_t last_y = std::min(side, surface.Height() - 1);
  const auto pixels = surface.Pixels();
  for (std::int32_t y = 1; y <= last_y; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.Width());
    for (std::int32_t x = 1; x <= last_x; ++x) {
      if (pixels[row + static_cast<std::size_t>(x)] < kWhite) return false;
    }
  }
  return true;
}

// The approximation's integer digit, as its first cell shows it, while the
// other slots' first cells are blank; nothing if the panel is not like that.
std::optional<int> ShownDigit(const StatisticsPanel& panel) {
  const std::string_view approximation = panel.ApproxText();
  if (approximation.size() < 2 || approximation[1] != '.' || approximation[0] < '0' ||
      approximation[0] > '9') {
    return std::nullopt;
  }
  for (const std::string_view text : {panel.InsideText(), panel.TotalText(), panel.ErrorText()}) {
    if (text.empty() || text[0] != ' ') return std::nullopt;
  }
  return approximation[0] - '0';
}

// Whether 16 x inside / n stays strictly between `digit` and digit + 1
// for every n from the run's total on (see the header).
bool DigitStays(const SourceOrbit& orbit, unsigned parity, const SampledRun& run, int digit) {
  const double share =
      static_cast<double>(orbit.PeriodCount(parity)) / static_cast<double>(orbit.PointsPerPeriod());
  const auto total = static_cast<double>(run.TotalCount);
  const double stray =
      std::abs(static_cast<double>(run.InsideCount) - total * share) + orbit.Discrepancy(parity);
  const double lowest = 16 * (share - stray / total);
  const double highest = 16 * (share + stray / total);
  return lowest > digit + kDigitMargin && highest < digit + 1 - kDigitMargin;
}

}  // namespace

bool FastForward(SampledRun& run, GraphicsSurface& surface, const SourceOrbit& orbit,
                 std::uint64_t total_points) {
  assert(orbit.Geometry() == *HitDiscForMaxY(run.Side + 1) &&
         "the orbit of another screen than the run's");
  const auto done = static_cast<std::uint64_t>(run.TotalCount);
  if (total_points <= done) return total_points == done;
  const auto column = static_cast<std::int16_t>(run.Side);
  run.Panel.FinishDrawing(column);

  const OrbitPoint next = orbit.PointAfter(run.Random.RandomSeed);
  const std::optional<int> digit = ShownDigit(run.Panel);
  if (!digit || !DigitStays(orbit, next.Parity, run, *digit)) return false;
  if (!SquareIsWhite(surface, run.Side)) return false;
  const std::optional<EdgeHits> edge = orbit.EdgeHitsOf(next.Parity);
  if (!edge) return false;

  const std::uint64_t points = total_points - done;
  const auto pixels = surface.MutablePixels();
  for (const EdgeHits::PixelHits& pixel : edge->InWindow(next, points)) {
    if (pixel.X >= surface.Width() || pixel.Y >= surface.Height()) continue;
    std::uint8_t& colour =
        pixels[static_cast<std::size_t>(pixel.Y) * static_cast<std::size_t>(surface.Width()) +
               static_cast<std::size_t>(pixel.X)];
    if (colour < kWhite) {
      colour = static_cast<std::uint8_t>(std::min<std::uint64_t>(kWhite, colour + pixel.Hits));
    }
  }

  // The last refresh, if one falls in the points jumped over.
  constexpr auto kInterval = static_cast<std::uint64_t>(StatisticsPanel::RefreshInterval);
  const std::uint64_t last_refresh = total_points / kInterval * kInterval;
  if (last_refresh > done) {
    const std::uint64_t inside = orbit.WindowCount(next, last_refresh - done);
    run.Panel.Refresh(column, run.InsideCount + static_cast<std::int64_t>(inside),
                      static_cast<std::int64_t>(last_refresh));
    run.Panel.FinishDrawing(column);
  }

  run.AdvanceBy(points, orbit.BlockFrom(run.Random.RandomSeed, points));
  return true;
}

std::vector<std::uint64_t> FastForwardCheckpoints(std::uint64_t points) {
  std::vector<std::uint64_t> checkpoints;
  for (std::uint64_t at = kCheckpointStep; at < points;
       at = at < kLastEvenCheckpoint ? at + kCheckpointStep : 2 * at) {
    checkpoints.push_back(at);
  }
  return checkpoints;
}

}  // namespace pidemo
