#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace pidemo {

// Where a run's points come from. Everything else (the hit test, the hit
// map, the panel) is the same for each.
// - kOriginal: the demonstration's RandomBelow, which favours small values
//   (runtime/random_source.h).
// - kFair: the same generator and the same high halves, those at or above
//   the bound rejected (runtime/fair_draw.h): every position equally likely.
// - kHalton: the Halton sequence in bases 2 and 3 (runtime/halton_sequence.h),
//   quasi-random and the same from every seed.
enum class PointSource { kOriginal, kFair, kHalton };

struct NamedPointSource {
  PointSource Source;
  std::string_view Name;
};
inline constexpr std::array<NamedPointSource, 3> kPointSources = {{
    {PointSource::kOriginal, "original"},
    {PointSource::kFair, "fair"},
    {PointSource::kHalton, "halton"},
}};

inline std::string_view PointSourceName(PointSource source) {
  for (const NamedPointSource& named : kPointSources) {
    if (named.Source == source) return named.Name;
  }
  return "unknown";
}

// The source of that name, exactly as above; none for any other text.
inline std::optional<PointSource> PointSourceNamed(std::string_view name) {
  for (const NamedPointSource& named : kPointSources) {
    if (named.Name == name) return named.Source;
  }
  return std::nullopt;
}

}  // namespace pidemo
