#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pidemo {

// The Halton points of HaltonPoints (halton_sequence.h) for a run of
// consecutive indices at a time, at a few table look-ups a point and with
// no carry chain, so that any index is a starting place (threads split the
// indices) and a run of them fills without branches (the compiler
// vectorises it).
//
// Split the index in base 2 as i = q * 2^16 + r. The mirrored digits of i
// are those of r, worth 2^-16 apart, with the mirror of q below them:
// h2(i) = (rev16(r) + h2(q)) / 2^16. With bound x rev16(r) = whole x 2^16 +
// rest (both in the table for r), floor(bound x h2(i)) is whole, plus one
// exactly when rest + bound x h2(q) reaches 2^16; as rest is whole, that is
// rest + floor(bound x h2(q)) >= 2^16, and floor(bound x h2(q)) is the
// X of point q itself, found once for every 2^16 indices. Base 3 is the
// same with i = q * 3^11 + r: 3^11 is the first power above every bound,
// so the carry is 0 or 1 there too.
//
//   const HaltonTables& tables = HaltonTables::For(47801);
//   tables.Fill(1, 2, xs, ys);  // {23900, 11950}, {15933, 31867}
//
// The tables of a bound take 1.3 MB, are made on first use (a millisecond)
// and kept for the program's life: a run asks for one bound, and each of
// its threads reads the same tables.
class HaltonTables {
 public:
  static constexpr std::uint32_t kBinaryBlock = std::uint32_t{1} << 16;
  static constexpr std::uint32_t kTernaryBlock = 177147;  // 3^11

  explicit HaltonTables(std::uint16_t bound);

  // The tables of `bound`, made once; safe from any thread.
  static const HaltonTables& For(std::uint16_t bound);

  // The coordinates of points first_index .. first_index + count - 1 (from
  // index 1 on; index 0 is the point (0, 0)), exactly those of HaltonPoints.
  void Fill(std::uint64_t first_index, std::size_t count, std::uint16_t* xs,
            std::uint16_t* ys) const;

  std::uint16_t Bound() const { return bound_; }

 private:
  std::uint16_t bound_;
  // For each r: floor(bound x mirror(r) / block) and its remainder.
  std::vector<std::uint16_t> binary_whole_;
  std::vector<std::uint32_t> binary_rest_;
  std::vector<std::uint16_t> ternary_whole_;
  std::vector<std::uint32_t> ternary_rest_;
};

}  // namespace pidemo
