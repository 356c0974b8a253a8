/*
 * Produces runs of consecutive Halton points from tables instead of counting digits up point by
 * point. An index is split into q x block + r: the tables hold the scaled coordinate of r, and the
 * coordinate of point q, taken from HaltonPoints, adds at most one to it. For builds the tables of
 * a bound once and shares them, and Fill only reads them.
 */
#include "runtime/halton_tables.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "runtime/halton_sequence.h"

namespace pidemo {
namespace {

// Point `index` of HaltonPoints, index 0 being (0, 0).
HaltonPoints::Point PointAt(std::uint16_t bound, std::uint64_t index) {
  // Next advances before it returns, hence index - 1 below, which would wrap around for 0.
  if (index == 0) return {0, 0};
  return HaltonPoints(bound, index - 1).Next();
}

// The mirror of r's lowest `digits` digits in `base`, as a whole number.
std::uint32_t Mirror(std::uint32_t r, std::uint32_t base, int digits) {
  std::uint32_t mirror = 0;
  // Leading zeros count as digits: r = 1 in base 2 with 16 digits gives 32768.
  for (int k = 0; k < digits; ++k, r /= base) mirror = mirror * base + r % base;
  return mirror;
}

// Needs block = base^digits, so that scaled / block is bound times the radical inverse of r.
void FillTable(std::uint16_t bound, std::uint32_t base, int digits, std::uint32_t block,
               std::vector<std::uint16_t>& whole, std::vector<std::uint32_t>& rest) {
  whole.resize(block);
  rest.resize(block);
  for (std::uint32_t r = 0; r < block; ++r) {
    const std::uint64_t scaled = std::uint64_t{bound} * Mirror(r, base, digits);
    whole[r] = static_cast<std::uint16_t>(scaled / block);
    rest[r] = static_cast<std::uint32_t>(scaled % block);
  }
}

// Coordinates of consecutive r within one block, with the carry from the
// block's q: whole[r] + (rest[r] + q's coordinate >= block).
void FillCoordinates(const std::uint16_t* whole, const std::uint32_t* rest, std::uint32_t threshold,
                     std::size_t count, std::uint16_t* out) {
  for (std::size_t k = 0; k < count; ++k) {
    out[k] = static_cast<std::uint16_t>(whole[k] + (rest[k] >= threshold ? 1 : 0));
  }
}

}  // namespace

HaltonTables::HaltonTables(std::uint16_t bound) : bound_(bound) {
  FillTable(bound, 2, 16, kBinaryBlock, binary_whole_, binary_rest_);
  FillTable(bound, 3, 11, kTernaryBlock, ternary_whole_, ternary_rest_);
}

const HaltonTables& HaltonTables::For(std::uint16_t bound) {
  static std::mutex mutex;
  static std::map<std::uint16_t, std::unique_ptr<const HaltonTables>> made;
  const std::lock_guard lock(mutex);
  std::unique_ptr<const HaltonTables>& tables = made[bound];
  // Built under the lock, so concurrent callers wait for complete tables; entries are never
  // erased, which keeps the returned reference valid.
  if (!tables) tables = std::make_unique<const HaltonTables>(bound);
  return *tables;
}

void HaltonTables::Fill(std::uint64_t first_index, std::size_t count, std::uint16_t* xs,
                        std::uint16_t* ys) const {
  // Each coordinate in runs that stay within one block of its base.
  for (std::uint64_t index = first_index, end = first_index + count; index < end;) {
    const auto r = static_cast<std::uint32_t>(index % kBinaryBlock);
    const std::size_t run =
        static_cast<std::size_t>(std::min<std::uint64_t>(kBinaryBlock - r, end - index));
    // One threshold serves the whole run, since q is constant in it. With bound 47801 and block
    // 65536, index 65539 has q = 1 and r = 3: the threshold is 65536 - 23900 = 41636, the rest
    // 49152 reaches it, and 35850 becomes 35851.
    const std::uint32_t threshold = kBinaryBlock - PointAt(bound_, index / kBinaryBlock).X;
    FillCoordinates(&binary_whole_[r], &binary_rest_[r], threshold, run, xs);
    xs += run;
    index += run;
  }
  for (std::uint64_t index = first_index, end = first_index + count; index < end;) {
    const auto r = static_cast<std::uint32_t>(index % kTernaryBlock);
    const std::size_t run =
        static_cast<std::size_t>(std::min<std::uint64_t>(kTernaryBlock - r, end - index));
    const std::uint32_t threshold = kTernaryBlock - PointAt(bound_, index / kTernaryBlock).Y;
    FillCoordinates(&ternary_whole_[r], &ternary_rest_[r], threshold, run, ys);
    ys += run;
    index += run;
  }
}

}  // namespace pidemo
