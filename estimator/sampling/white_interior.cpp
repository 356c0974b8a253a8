/*
 * Walks a cursor over the square's pixels across calls and, once it has passed the last row, keeps
 * the finished limits in white_ for later calls to return without a scan.
 */
#include "estimator/sampling/white_interior.h"

#include "estimator/sampling/fine_scale.h"
#include "graphics/colours.h"

namespace pidemo {

WhiteInterior::WhiteInterior(std::span<const std::uint8_t> pixels, std::int32_t width,
                             std::int32_t height, std::int32_t side)
    : pixels_(pixels),
      width_(width),
      last_column_(side - 1 < width && side < height ? side - 1 : 0),
      last_row_(side),
      edge_on_screen_(side < width) {}

WhiteArea WhiteInterior::Update() {
  // Without a region there is nothing to promise.
  if (white_.FineX != 0 || last_column_ < 1) return white_;
  // x_ goes back to 1 only on a step to the next row, so the early return leaves the cursor on the
  // pixel that stopped it.
  for (; y_ <= last_row_; ++y_, x_ = 1) {
    const auto row =
        pixels_.subspan(static_cast<std::size_t>(y_) * static_cast<std::size_t>(width_));
    while (x_ <= last_column_ && row[static_cast<std::size_t>(x_)] >= kWhite) ++x_;
    if (x_ <= last_column_) return white_;
  }
  // The limits are exclusive: with Side 480, FineX is 47900, and the largest X below it, 47899,
  // lands on column 47899 / 100 + 1 = 479.
  white_ = {static_cast<std::uint32_t>(last_column_ * FineScale),
            static_cast<std::uint32_t>(last_row_ * FineScale)};
  return white_;
}

WhiteArea WhiteInterior::UpdateWithEdgeColumn() {
  const WhiteArea interior = Update();
  if (interior.FineX == 0 || !edge_on_screen_) return interior;
  const auto edge = static_cast<std::size_t>(last_column_) + 1;
  for (std::int32_t y = 1; y <= last_row_; ++y) {
    if (pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + edge] < kWhite) {
      return interior;
    }
  }
  return {interior.FineX + FineScale, interior.FineY};
}

}  // namespace pidemo
