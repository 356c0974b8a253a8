// The WebAssembly SIMD128 path: four points a vector. This file alone is
// compiled with SIMD128, which every browser of today runs.
#if defined(__EMSCRIPTEN__)

#include <wasm_simd128.h>

#include "estimator/sampling/vector_sampling_kernel.h"

namespace pidemo::sampling_paths {
namespace {

struct WasmSimd128Lanes {
  using Vector = v128_t;
  static constexpr std::size_t kCount = kWasmSimd128Lanes;

  static Vector Splat(std::uint32_t value) { return wasm_u32x4_splat(value); }
  static Vector Load(const std::uint32_t* lanes) { return wasm_v128_load(lanes); }
  static void Store(std::uint32_t* lanes, Vector v) { wasm_v128_store(lanes, v); }
  static Vector Add32(Vector a, Vector b) { return wasm_i32x4_add(a, b); }
  static Vector Sub32(Vector a, Vector b) { return wasm_i32x4_sub(a, b); }
  static Vector MulLow32(Vector a, Vector b) { return wasm_i32x4_mul(a, b); }
  static Vector Greater32(Vector a, Vector b) { return wasm_i32x4_gt(a, b); }
  static Vector And(Vector a, Vector b) { return wasm_v128_and(a, b); }
  static Vector Or(Vector a, Vector b) { return wasm_v128_or(a, b); }
  template <int kBits>
  static Vector ShiftLeft32(Vector a) {
    return wasm_i32x4_shl(a, kBits);
  }
  template <int kBits>
  static Vector ShiftRight32(Vector a) {
    return wasm_u32x4_shr(a, kBits);
  }
  template <int kBits>
  static Vector ShiftRight16(Vector a) {
    return wasm_u16x8_shr(a, kBits);
  }
  static Vector Sub16(Vector a, Vector b) { return wasm_i16x8_sub(a, b); }
  // No high-half multiply: the full 32-bit products of the low and the high
  // four halves, then their high halves gathered back in lane order.
  static Vector MulHighUnsigned16(Vector a, Vector b) {
    return wasm_i16x8_shuffle(wasm_u32x4_extmul_low_u16x8(a, b), wasm_u32x4_extmul_high_u16x8(a, b),
                              1, 3, 5, 7, 9, 11, 13, 15);
  }
  static Vector MulAddPairs16(Vector a, Vector b) { return wasm_i32x4_dot_i16x8(a, b); }
  static unsigned SignMask(Vector a) { return static_cast<unsigned>(wasm_i32x4_bitmask(a)); }
};

}  // namespace

void SampleWasmSimd128(const SamplingGeometry& geometry, WhiteArea white, std::uint64_t points,
                       SamplingState& state, HitLog* log) {
  SampleWithLanes<WasmSimd128Lanes>(geometry, white, points, state, log);
}

}  // namespace pidemo::sampling_paths

#endif
