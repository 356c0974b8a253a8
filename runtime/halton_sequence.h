#pragma once

#include <array>
#include <cstdint>

namespace pidemo {

// The two-dimensional Halton sequence (radical inverses in bases 2 and 3)
// from index 1, each coordinate scaled to the positions 0..bound-1 exactly:
// floor(radical_inverse(index) x bound), in integers. It does not depend on
// any seed. Point i's coordinates are the digits of i in base 2 (and 3)
// mirrored about the point: i = 1, 2, 3, 4 give x = 1/2, 1/4, 3/4, 1/8 and
// y = 1/3, 2/3, 1/9, 4/9.
//
//   HaltonPoints halton(47801);
//   halton.Next();  // {23900, 15933}: floor(47801 / 2), floor(47801 / 3)
//   halton.Next();  // {11950, 31867}: floor(47801 / 4), floor(2 x 47801 / 3)
//
// Steps in amortised constant time (the base-3 digits are counted up, not
// recomputed); indices up to 3^38 (1.35e18) keep every digit.
class HaltonPoints {
 public:
  struct Point {
    std::uint16_t X;
    std::uint16_t Y;
    friend bool operator==(Point, Point) = default;
  };

  // The points from index drawn + 1 on: the sequence after its first
  // `drawn` points, as a run that has already drawn them goes on.
  explicit HaltonPoints(std::uint16_t bound, std::uint64_t drawn = 0);

  // The point of the next index, from 1.
  Point Next();

  std::uint64_t Index() const { return index_; }

 private:
  static constexpr int kTernaryDigits = 38;

  std::uint16_t bound_;
  std::uint64_t index_ = 0;
  // The index's base-3 digits, lowest first, and their mirror image
  // sum(digit[k] x 3^(37 - k)), the radical inverse times 3^38.
  std::array<std::uint8_t, kTernaryDigits> ternary_digits_{};
  std::uint64_t ternary_mirror_ = 0;
};

}  // namespace pidemo
