#pragma once

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "figure/plot_format.h"

namespace pidemo {

// Whether the file name ends in `ending` (given in lower case), in any
// case: what decides an output's format.
//   EndsInIgnoringCase("Series.JSONL", ".jsonl") -> true
inline bool EndsInIgnoringCase(std::string_view path, std::string_view ending) {
  return path.size() >= ending.size() &&
         std::equal(ending.begin(), ending.end(), path.end() - static_cast<long>(ending.size()),
                    [](char lower, char any) {
                      return std::tolower(static_cast<unsigned char>(any)) == lower;
                    });
}

// By the name's ending, in any case; none for any other ending.
inline std::optional<PlotFormat> PlotFormatFor(std::string_view path) {
  if (EndsInIgnoringCase(path, ".svg")) return PlotFormat::kSvg;
  if (EndsInIgnoringCase(path, ".png")) return PlotFormat::kPng;
  if (EndsInIgnoringCase(path, ".pdf")) return PlotFormat::kPdf;
  return std::nullopt;
}

}  // namespace pidemo
