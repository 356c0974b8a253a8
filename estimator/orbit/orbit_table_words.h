#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "estimator/orbit/fair_orbit_table.h"
#include "estimator/orbit/orbit_table.h"

namespace pidemo {

// The orbit tables of one screen as a file of their own, for a program that
// fetches them only when a run needs them (the page): 32-bit words, each
// table's entries in order, in the byte order of the machines that read
// them (little-endian: WebAssembly's, x86-64's, ARM64's).
// - The original source's: Cumulative[0], then Cumulative[1]
//   (kOrbitTableEntries each).
// - The fair source's: Ranks, Cumulative[0], Cumulative[1]
//   (kFairTableEntries each), then EdgeRanks (kFairEdgeStates).
// Only this file's own headers and the C++ standard library are used, so
// that the build's table generator, which writes the files, compiles it.

inline constexpr std::size_t kOrbitTableWords = 2 * kOrbitTableEntries;
inline constexpr std::size_t kFairOrbitTableWords = 3 * kFairTableEntries + kFairEdgeStates;

inline std::vector<std::uint32_t> OrbitTableWords(const ComputedOrbitTable& table) {
  std::vector<std::uint32_t> words;
  words.reserve(kOrbitTableWords);
  for (const std::vector<std::uint32_t>& cumulative : table.Cumulative) {
    words.insert(words.end(), cumulative.begin(), cumulative.end());
  }
  return words;
}

inline std::vector<std::uint32_t> FairOrbitTableWords(const ComputedFairOrbitTable& table) {
  std::vector<std::uint32_t> words;
  words.reserve(kFairOrbitTableWords);
  for (const std::vector<std::uint32_t>* part :
       {&table.Ranks, &table.Cumulative[0], &table.Cumulative[1], &table.EdgeRanks}) {
    words.insert(words.end(), part->begin(), part->end());
  }
  return words;
}

// None when the words are not a whole table.
inline std::optional<ComputedOrbitTable> OrbitTableFromWords(std::span<const std::uint32_t> words) {
  if (words.size() != kOrbitTableWords) return std::nullopt;
  ComputedOrbitTable table;
  table.Cumulative[0].assign(words.begin(), words.begin() + kOrbitTableEntries);
  table.Cumulative[1].assign(words.begin() + kOrbitTableEntries, words.end());
  return table;
}

inline std::optional<ComputedFairOrbitTable> FairOrbitTableFromWords(
    std::span<const std::uint32_t> words) {
  if (words.size() != kFairOrbitTableWords) return std::nullopt;
  ComputedFairOrbitTable table;
  std::span<const std::uint32_t> rest = words;
  const auto take = [&](std::vector<std::uint32_t>& part, std::size_t count) {
    part.assign(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(count));
    rest = rest.subspan(count);
  };
  take(table.Ranks, kFairTableEntries);
  take(table.Cumulative[0], kFairTableEntries);
  take(table.Cumulative[1], kFairTableEntries);
  take(table.EdgeRanks, kFairEdgeStates);
  return table;
}

}  // namespace pidemo
