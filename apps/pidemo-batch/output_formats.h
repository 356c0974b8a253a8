#pragma once

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "figure/figure_format.h"

namespace pidemo {

// The formats of pidemo-batch's outputs, which their file names' endings
// decide. The command line works them out (BatchOptions); the writers are
// told.

// One row per refresh of the panel, with the fields of SeriesRow.
enum class SeriesFormat {
  // RFC 4180: a header line, CRLF line ends, the texts always quoted so that
  // their blanks survive any reader.
  //   2500,364,"2.329600000000937140"," 8.11992653589E-0001",2.329600000000937,original
  kCsv,
  // One JSON object per line, LF line ends, the same field names. The JSON
  // library's approximation reads back as the same double too, but now and
  // then with a 17th digit that the shortest decimal does without.
  kJsonLines,
};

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

// JSON Lines for a file name ending in .jsonl in any case, CSV otherwise.
inline SeriesFormat SeriesFormatFor(std::string_view path) {
  return EndsInIgnoringCase(path, ".jsonl") ? SeriesFormat::kJsonLines : SeriesFormat::kCsv;
}

// By the name's ending, in any case; none for any other ending.
inline std::optional<FigureFormat> FigureFormatFor(std::string_view path) {
  if (EndsInIgnoringCase(path, ".svg")) return FigureFormat::kSvg;
  if (EndsInIgnoringCase(path, ".png")) return FigureFormat::kPng;
  if (EndsInIgnoringCase(path, ".pdf")) return FigureFormat::kPdf;
  return std::nullopt;
}

}  // namespace pidemo
