// The SSE2 path: four points a vector, on every x86-64 CPU.
#if defined(__x86_64__)

#include <emmintrin.h>

#include "estimator/sampling/vector_sampling_kernel.h"

namespace pidemo::sampling_paths {
namespace {

// Names and signatures match those of Avx2Lanes, so SampleWithLanes can run on either; an
// operation whose meaning changes here must change there too.
struct Sse2Lanes {
  using Vector = __m128i;
  static constexpr std::size_t kCount = kSse2Lanes;

  static Vector Splat(std::uint32_t value) { return _mm_set1_epi32(static_cast<int>(value)); }
  static Vector Load(const std::uint32_t* lanes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes));
  }
  static void Store(std::uint32_t* lanes, Vector v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), v);
  }
  static Vector Add32(Vector a, Vector b) { return _mm_add_epi32(a, b); }
  static Vector Sub32(Vector a, Vector b) { return _mm_sub_epi32(a, b); }
  // SSE2 has no 32-bit low multiply: multiply the even lanes and the odd
  // lanes 32 x 32 -> 64 bits, then put the low halves back in place.
  static Vector MulLow32(Vector a, Vector b) {
    // Reads only lanes 0 and 2 of each operand and leaves two 64-bit products.
    const __m128i even = _mm_mul_epu32(a, b);
    // The shifts bring lanes 1 and 3 down to the places that the multiply reads.
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    // Each shuffle moves its two low halves to the bottom, and the interleave then takes them in
    // turn: lanes 0 and 2 from even, 1 and 3 from odd. The high halves drop out, which leaves the
    // products modulo 2^32.
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
  }
  static Vector Greater32(Vector a, Vector b) { return _mm_cmpgt_epi32(a, b); }
  static Vector And(Vector a, Vector b) { return _mm_and_si128(a, b); }
  static Vector Or(Vector a, Vector b) { return _mm_or_si128(a, b); }
  template <int kBits>
  static Vector ShiftLeft32(Vector a) {
    return _mm_slli_epi32(a, kBits);
  }
  template <int kBits>
  static Vector ShiftRight32(Vector a) {
    return _mm_srli_epi32(a, kBits);
  }
  template <int kBits>
  static Vector ShiftRight16(Vector a) {
    // The two 16-bit halves of a 32-bit lane shift separately, so no bits pass from the upper into
    // the lower.
    return _mm_srli_epi16(a, kBits);
  }
  static Vector Sub16(Vector a, Vector b) { return _mm_sub_epi16(a, b); }
  static Vector MulHighUnsigned16(Vector a, Vector b) { return _mm_mulhi_epu16(a, b); }
  static Vector MulAddPairs16(Vector a, Vector b) { return _mm_madd_epi16(a, b); }
  static unsigned SignMask(Vector a) {
    // Bit i is the top bit of lane i: a comparison that holds in lanes 0 and 2 gives 5.
    return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(a)));
  }
};

}  // namespace

void SampleSse2(const SamplingGeometry& geometry, WhiteArea white, std::uint64_t points,
                SamplingState& state, HitLog* log) {
  SampleWithLanes<Sse2Lanes>(geometry, white, points, state, log);
}

}  // namespace pidemo::sampling_paths

#endif
