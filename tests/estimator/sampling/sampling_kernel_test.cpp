#include "estimator/sampling/sampling_kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/fair_draw.h"
#include "runtime/random_source.h"
#include "tests/runtime/halton_reference.h"

namespace pidemo {
namespace {

// A screen as start-up leaves it for the loop, with the square's edge at
// column and row Side: the square's inside white, as the white area
// promises, and its edge column black, as the panel's erasing leaves it.
// The bound is free, so that the cases reach either side of 32768, where
// the vector paths begin.
struct Screen {
  const char* name;
  std::int32_t side;
  std::uint16_t bound;
  std::int32_t width;
  std::int32_t height;
};

constexpr Screen kScreens[] = {
    {"640x480", 478, 47801, 640, 480},
    {"640x350", 348, 34801, 640, 350},
    // The largest bound whose squares of distances stay below 2^31.
    {"tallest", 655, 65501, 700, 657},
    // The vector paths hand these to the portable one.
    {"bound 32768", 327, 32768, 400, 329},
    {"small", 20, 2001, 64, 22},
    // The smallest bound of the vector paths.
    {"bound 32769", 327, 32769, 400, 329},
    // The last row off the framebuffer: the points that land there change nothing.
    {"cut off below", 478, 47801, 640, 479},
};

// Which edge of the white area a block puts one of its points on: the
// square's edge column (fine X just FineX, the first the area leaves out),
// or the row below the square (fine Y just FineY).
enum class Edge { kNone, kColumn, kRow };

// The blocks of one run, in order. A block with an edge starts from a seed
// that puts its point number `at` on that edge: at each lane of a vector, in
// a later vector, and among the points left over after whole vectors (of 4,
// 8 and 32 points; a round of 32 holds four AVX2 registers of 8, or eight
// SIMD128 registers of 4, and the edges below meet each of them). The
// others go on from where the block before them left off: empty ones, ones
// shorter than a vector, and long ones, the longest going more than once
// round the 2^16 places of the low half's cycle.
struct Block {
  std::uint64_t points;
  Edge edge = Edge::kNone;
  std::uint64_t at = 0;
};
constexpr Block kBlocks[] = {
    {0},
    {1},
    {3},
    {8, Edge::kColumn, 0},
    {8, Edge::kColumn, 1},
    {8, Edge::kColumn, 2},
    {8, Edge::kColumn, 3},
    {8, Edge::kColumn, 4},
    {8, Edge::kColumn, 5},
    {8, Edge::kColumn, 6},
    {8, Edge::kColumn, 7},
    {40, Edge::kColumn, 29},
    {21, Edge::kColumn, 17},
    {21, Edge::kColumn, 20},
    {9},
    {8, Edge::kRow, 0},
    {8, Edge::kRow, 6},
    {24, Edge::kRow, 19},
    {23, Edge::kRow, 22},
    {64, Edge::kColumn, 8},
    {64, Edge::kColumn, 15},
    {64, Edge::kColumn, 16},
    {64, Edge::kColumn, 27},
    {64, Edge::kColumn, 31},
    {96, Edge::kColumn, 63},
    {64, Edge::kRow, 12},
    {64, Edge::kRow, 30},
    {33, Edge::kRow, 32},
    {0},
    {30011},
    {70001},
    // A chunk of the fair and Halton points, and one point more.
    {2048},
    {2049},
};

constexpr int kEdgeBlocks =
    static_cast<int>(std::count_if(std::begin(kBlocks), std::end(kBlocks),
                                   [](const Block& block) { return block.edge != Edge::kNone; }));

// The generator stepped back: the state from which its `steps`-th step
// comes to `state`.
constexpr std::uint32_t InverseOf(std::uint32_t odd) {
  std::uint32_t inverse = odd;  // right in the lowest 3 bits; each step doubles that
  for (int i = 0; i < 4; ++i) inverse *= 2 - odd * inverse;
  return inverse;
}
constexpr std::uint32_t kInverseMultiplier = InverseOf(RandomSource::kMultiplier);
static_assert(RandomSource::kMultiplier * kInverseMultiplier == 1);

std::uint32_t StateBefore(std::uint32_t state, std::uint64_t steps) {
  for (; steps > 0; --steps) state = (state - RandomSource::kIncrement) * kInverseMultiplier;
  return state;
}

// A seed from which point `at` draws `fine` as its X (or its Y): the draw
// takes the high half of the state, below the bound here.
std::uint32_t SeedPlacing(std::uint32_t fine, Edge edge, std::uint64_t at) {
  const std::uint64_t step = 2 * at + (edge == Edge::kColumn ? 1 : 2);
  return StateBefore(fine << 16 | 0x5A3Cu, step);
}

SamplingGeometry GeometryOf(const Screen& screen, std::vector<std::uint8_t>& pixels) {
  const std::int32_t radius = screen.side * 100 / 4;
  return {screen.bound, radius * 2, radius * radius, pixels.data(), screen.width, screen.height};
}

// The interior of the square, as WhiteInterior promises it once it is white.
WhiteArea InteriorOf(const Screen& screen) {
  return {static_cast<std::uint32_t>(screen.side - 1) * 100,
          static_cast<std::uint32_t>(screen.side) * 100};
}

// White (15) where the white area lies, black on the square's edge column,
// and elsewhere colours from 0 to 15 in a pattern, so that both a missing
// and a surplus raise shows.
std::vector<std::uint8_t> PictureOf(const Screen& screen) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(screen.width * screen.height));
  for (std::int32_t y = 0; y < screen.height; ++y) {
    for (std::int32_t x = 0; x < screen.width; ++x) {
      const bool interior = x >= 1 && x < screen.side && y >= 1 && y <= screen.side;
      auto colour = static_cast<std::uint8_t>((x * 5 + y * 3) % 16);
      if (interior) colour = 15;
      if (x == screen.side) colour = 0;
      pixels[static_cast<std::size_t>(y * screen.width + x)] = colour;
    }
  }
  return pixels;
}

// The loop as the demonstration states it, point by point: RandomBelow for
// X and Y, the hit test in 32-bit integers, the pixel raised unless white.
// With a log it records, instead, each hit outside the white area.
struct PlainSampler {
  const Screen& screen;
  WhiteArea white;
  RandomSource random;
  PointSource source = PointSource::kOriginal;
  std::uint64_t drawn = 0;
  std::int64_t inside = 0;
  std::uint16_t last_x = 0;
  std::uint16_t last_y = 0;
  // Points that land on the square's edge column, or on the row below
  // the square, from inside the other edge of the white area.
  int edge_points = 0;

  void Sample(std::uint64_t points, std::vector<std::uint8_t>& pixels,
              std::vector<std::uint32_t>* log) {
    const std::int32_t radius = screen.side * 100 / 4;
    const std::int32_t centre = radius * 2;
    for (std::uint64_t i = 0; i < points; ++i) {
      switch (source) {
        case PointSource::kOriginal:
          last_x = random.RandomBelow(screen.bound);
          last_y = random.RandomBelow(screen.bound);
          break;
        case PointSource::kFair:
          last_x = FairRandomBelow(random, screen.bound);
          last_y = FairRandomBelow(random, screen.bound);
          break;
        case PointSource::kHalton:
          ++drawn;
          last_x = testing::HaltonReference(drawn, 2, screen.bound);
          last_y = testing::HaltonReference(drawn, 3, screen.bound);
          break;
      }
      const std::int32_t dx = last_x - centre;
      const std::int32_t dy = last_y - centre;
      if (dy * dy + dx * dx < radius * radius) ++inside;
      if ((last_x == white.FineX && last_y < white.FineY) ||
          (last_y == white.FineY && last_x < white.FineX)) {
        ++edge_points;
      }
      const std::int32_t pixel_x = last_x / 100 + 1;
      const std::int32_t pixel_y = last_y / 100 + 1;
      if (pixel_x >= screen.width || pixel_y >= screen.height) continue;
      const auto offset = static_cast<std::uint32_t>(pixel_y * screen.width + pixel_x);
      const bool in_white = last_x < white.FineX && last_y < white.FineY;
      if (log == nullptr) {
        if (pixels[offset] < 15) ++pixels[offset];
      } else if (!in_white) {
        log->push_back(offset);
      }
    }
  }
};

enum class Hits { kDrawn, kLogged };

struct Trial {
  const Screen& screen;
  WhiteArea white;
  SamplingPath path;
  Hits hits;
  PointSource source = PointSource::kOriginal;
};

std::string NameOf(const Trial& trial) {
  return std::string(trial.screen.name) + ", " + std::string(PointSourceName(trial.source)) + ", " +
         SamplingPathName(trial.path) +
         (trial.white.FineX != 0 ? ", interior white" : ", nothing white") +
         (trial.hits == Hits::kLogged ? ", logged" : ", drawn");
}

// Runs the blocks on the path and on the plain sampler from the same seed,
// and compares the state after each block, the hits logged in it, and the
// picture at the end. Returns how many points met the white area's edge.
int ExpectSameAsPlainLoop(const Trial& trial) {
  SCOPED_TRACE(NameOf(trial));
  constexpr std::uint32_t kSeed = 0x2A5F0C13;  // for the first blocks, which have no edge
  std::vector<std::uint8_t> picture = PictureOf(trial.screen);
  std::vector<std::uint8_t> expected_picture = picture;
  const SamplingGeometry geometry = GeometryOf(trial.screen, picture);
  PlainSampler plain{trial.screen, trial.white, RandomSource{kSeed}, trial.source};
  SamplingState state{kSeed, 0, 0, 0};
  std::vector<std::uint32_t> expected_log;
  std::vector<std::uint32_t> offsets;
  for (const Block& block : kBlocks) {
    const std::uint64_t points = block.points;
    SCOPED_TRACE("a block of " + std::to_string(points) + " points, an edge at " +
                 std::to_string(block.at));
    if (block.edge != Edge::kNone) {
      const std::uint32_t fine = block.edge == Edge::kColumn ? InteriorOf(trial.screen).FineX
                                                             : InteriorOf(trial.screen).FineY;
      state.RandomSeed = SeedPlacing(fine, block.edge, block.at);
      plain.random.RandomSeed = state.RandomSeed;
    }
    expected_log.clear();
    offsets.assign(static_cast<std::size_t>(points), 0);
    HitLog log{offsets.data(), 0};
    const bool logged = trial.hits == Hits::kLogged;
    SampleSourceBlock(trial.source, trial.path, geometry, trial.white, plain.drawn, points, state,
                      logged ? &log : nullptr);
    plain.Sample(points, expected_picture, logged ? &expected_log : nullptr);

    EXPECT_EQ(state.RandomSeed, plain.random.RandomSeed);
    EXPECT_EQ(state.InsideCount, plain.inside);
    EXPECT_EQ(state.LastX, plain.last_x);
    EXPECT_EQ(state.LastY, plain.last_y);
    // The order of hits within a block is free.
    std::vector<std::uint32_t> logged_offsets(
        offsets.begin(), offsets.begin() + static_cast<std::ptrdiff_t>(log.Count));
    std::sort(logged_offsets.begin(), logged_offsets.end());
    std::sort(expected_log.begin(), expected_log.end());
    EXPECT_EQ(logged_offsets, expected_log);
  }
  // With a log the picture is left alone, as the plain sampler leaves it then.
  const auto [differs, expected] =
      std::mismatch(picture.begin(), picture.end(), expected_picture.begin());
  if (differs != picture.end()) {
    const auto offset = differs - picture.begin();
    ADD_FAILURE() << "pixel (" << offset % trial.screen.width << ", " << offset / trial.screen.width
                  << ") is " << int{*differs} << ", not " << int{*expected};
  }
  return plain.edge_points;
}

void ExpectEveryPathSameAsPlainLoop(Hits hits) {
  for (const Screen& screen : kScreens) {
    for (WhiteArea white : {WhiteArea{}, InteriorOf(screen)}) {
      for (SamplingPath path : AvailableSamplingPaths()) {
        const int edge_points = ExpectSameAsPlainLoop({screen, white, path, hits});
        // Otherwise the run proves nothing about the white area's edges.
        if (white.FineX != 0) {
          EXPECT_GE(edge_points, kEdgeBlocks) << "points missed the edges";
        }
      }
      // The other sources have a path of their own each, which takes the
      // blocks in chunks.
      for (PointSource source : {PointSource::kFair, PointSource::kHalton}) {
        ExpectSameAsPlainLoop({screen, white, SamplingPath::kPortable, hits, source});
      }
    }
  }
}

TEST(SamplingKernelTest, EveryPathRaisesThePixelsOfThePlainLoop) {
  ExpectEveryPathSameAsPlainLoop(Hits::kDrawn);
}

TEST(SamplingKernelTest, EveryPathLogsTheHitsOfThePlainLoopOutsideTheWhiteArea) {
  ExpectEveryPathSameAsPlainLoop(Hits::kLogged);
}

}  // namespace
}  // namespace pidemo
