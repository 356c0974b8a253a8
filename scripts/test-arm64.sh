#!/usr/bin/env bash
# Cross-compiles the portable libraries (runtime, graphics, estimator) and
# their tests for 64-bit ARM and runs every test under qemu-user.
#   scripts/test-arm64.sh [build-directory]    (default: build/arm64)
# Needs g++-aarch64-linux-gnu, libc6-dev-arm64-cross, qemu-user and
# googletest (the sources in /usr/src/googletest).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/arm64}"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DPIDEMO_PORTABLE_ONLY=ON \
  -DPIDEMO_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --no-tests=error
