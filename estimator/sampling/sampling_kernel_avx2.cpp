// The AVX2 path: eight points a vector. This file alone is compiled for
// AVX2, and SampleBlock calls into it only on a CPU that has it.
#if defined(__x86_64__)

#include <immintrin.h>

#include "estimator/sampling/vector_sampling_kernel.h"

namespace pidemo::sampling_paths {
namespace {

// The operations that SampleWithLanes needs, handed over as a type, so that each call is settled
// at compile time and can be inlined.
struct Avx2Lanes {
  using Vector = __m256i;
  static constexpr std::size_t kCount = kAvx2Lanes;

  static Vector Splat(std::uint32_t value) { return _mm256_set1_epi32(static_cast<int>(value)); }
  static Vector Load(const std::uint32_t* lanes) {
    // The unaligned form, so the array of lanes need not start on a 32-byte boundary.
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes));
  }
  static void Store(std::uint32_t* lanes, Vector v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes), v);
  }
  static Vector Add32(Vector a, Vector b) { return _mm256_add_epi32(a, b); }
  static Vector Sub32(Vector a, Vector b) { return _mm256_sub_epi32(a, b); }
  static Vector MulLow32(Vector a, Vector b) { return _mm256_mullo_epi32(a, b); }
  // The comparison is signed and gives -1 or 0 in each lane, so unsigned values must stay below
  // 2^31 to be ordered correctly.
  static Vector Greater32(Vector a, Vector b) { return _mm256_cmpgt_epi32(a, b); }
  static Vector And(Vector a, Vector b) { return _mm256_and_si256(a, b); }
  static Vector Or(Vector a, Vector b) { return _mm256_or_si256(a, b); }
  template <int kBits>
  static Vector ShiftLeft32(Vector a) {
    return _mm256_slli_epi32(a, kBits);
  }
  template <int kBits>
  static Vector ShiftRight32(Vector a) {
    // Zeros come in from the left, so a state with its top bit set still gives a high half between
    // 0 and 65535.
    return _mm256_srli_epi32(a, kBits);
  }
  template <int kBits>
  static Vector ShiftRight16(Vector a) {
    return _mm256_srli_epi16(a, kBits);
  }
  static Vector Sub16(Vector a, Vector b) { return _mm256_sub_epi16(a, b); }
  static Vector MulHighUnsigned16(Vector a, Vector b) { return _mm256_mulhi_epu16(a, b); }
  // The halves are taken as signed: a lane holding the pair 300 and -400, multiplied by itself,
  // gives 90000 + 160000 = 250000, a squared distance in one step.
  static Vector MulAddPairs16(Vector a, Vector b) { return _mm256_madd_epi16(a, b); }
  static unsigned SignMask(Vector a) {
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(a)));
  }
};

}  // namespace

void SampleAvx2(const SamplingGeometry& geometry, WhiteArea white, std::uint64_t points,
                SamplingState& state, HitLog* log) {
  SampleWithLanes<Avx2Lanes>(geometry, white, points, state, log);
}

}  // namespace pidemo::sampling_paths

#endif
