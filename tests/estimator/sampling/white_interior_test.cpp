#include "estimator/sampling/white_interior.h"

#include <gtest/gtest.h>

#include <vector>

namespace pidemo {
namespace {

// A 12 x 9 screen with the square's edge at Side = 7: the region watched is
// columns 1..6 of rows 1..7.
constexpr std::int32_t kWidth = 12;
constexpr std::int32_t kHeight = 9;
constexpr std::int32_t kSide = 7;
constexpr WhiteArea kPromise{600, 700};

std::vector<std::uint8_t> Picture(std::uint8_t inside) {
  std::vector<std::uint8_t> picture(kWidth * kHeight, 0);
  for (std::int32_t y = 1; y <= kSide; ++y) {
    for (std::int32_t x = 1; x < kSide; ++x)
      picture[static_cast<std::size_t>(y * kWidth + x)] = inside;
  }
  return picture;
}

bool Promises(WhiteArea area, WhiteArea expected) {
  return area.FineX == expected.FineX && area.FineY == expected.FineY;
}

TEST(WhiteInteriorTest, PromisesTheRegionOnlyOnceEveryPixelOfItIsWhite) {
  std::vector<std::uint8_t> picture = Picture(15);
  picture[1 * kWidth + 1] = 14;
  picture[7 * kWidth + 6] = 0;
  WhiteInterior white(picture, kWidth, kHeight, kSide);
  EXPECT_TRUE(Promises(white.Update(), {}));
  picture[1 * kWidth + 1] = 15;
  EXPECT_TRUE(Promises(white.Update(), {}));
  // Above 15 never changes either.
  picture[7 * kWidth + 6] = 200;
  EXPECT_TRUE(Promises(white.Update(), kPromise));
  EXPECT_TRUE(Promises(white.Update(), kPromise));
}

TEST(WhiteInteriorTest, IgnoresThePixelsOutsideTheRegion) {
  // Column Side, the column and row beyond it, and row 0 and column 0.
  std::vector<std::uint8_t> picture = Picture(15);
  WhiteInterior white(picture, kWidth, kHeight, kSide);
  EXPECT_TRUE(Promises(white.Update(), kPromise));
}

TEST(WhiteInteriorTest, TakesInTheEdgeColumnOnlyWhileEveryPixelOfItIsWhite) {
  constexpr WhiteArea kWithEdge{700, 700};
  std::vector<std::uint8_t> picture = Picture(15);
  for (std::int32_t y = 1; y <= kSide; ++y)
    picture[static_cast<std::size_t>(y * kWidth + kSide)] = 15;
  picture[1 * kWidth + 1] = 0;
  WhiteInterior white(picture, kWidth, kHeight, kSide);
  // Not before the inside is white, however white the edge.
  EXPECT_TRUE(Promises(white.UpdateWithEdgeColumn(), {}));
  picture[1 * kWidth + 1] = 15;
  EXPECT_TRUE(Promises(white.UpdateWithEdgeColumn(), kWithEdge));
  // The panel's erasing turns a pixel of it black, at either end...
  for (const std::int32_t row : {1, kSide}) {
    picture[static_cast<std::size_t>(row * kWidth + kSide)] = 0;
    EXPECT_TRUE(Promises(white.UpdateWithEdgeColumn(), kPromise)) << row;
    picture[static_cast<std::size_t>(row * kWidth + kSide)] = 15;
  }
  // ...and the row below the square, row 0 and the column right of the
  // edge do not count.
  picture[(kSide + 1) * kWidth + 3] = 0;
  picture[0 * kWidth + kSide] = 0;
  picture[3 * kWidth + kSide + 1] = 0;
  EXPECT_TRUE(Promises(white.UpdateWithEdgeColumn(), kWithEdge));
  EXPECT_TRUE(Promises(white.Update(), kPromise));
}

TEST(WhiteInteriorTest, NeverPromisesARegionThatIsEmptyOrOffTheScreen) {
  std::vector<std::uint8_t> picture(kWidth * kHeight, 15);
  WhiteInterior tiny(picture, kWidth, kHeight, 1);
  EXPECT_TRUE(Promises(tiny.Update(), {}));
  WhiteInterior narrow(picture, 6, 18, kSide);
  EXPECT_TRUE(Promises(narrow.Update(), {}));
  // An edge column off the screen is never taken in.
  WhiteInterior edge_off(picture, kSide, kHeight, kSide);
  EXPECT_TRUE(Promises(edge_off.UpdateWithEdgeColumn(), kPromise));
}

}  // namespace
}  // namespace pidemo
