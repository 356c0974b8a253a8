#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "apps/pidemo-batch/output_formats.h"
#include "estimator/panel/statistics_panel.h"
#include "estimator/sampling/point_source.h"

namespace pidemo {

// One row per refresh of the panel: total_count, inside_count,
// approximation_text, error_text (the texts exactly as drawn),
// approximation (the 48-bit real as the shortest decimal that reads back
// as the same double, and so as the same 48-bit real) and source (the
// source of points that ran, as --source names it), so that series of
// several sources can be put together; in either SeriesFormat.

// The CSV header line; empty for JSON Lines.
std::string SeriesHeader(SeriesFormat format);
std::string SeriesRow(SeriesFormat format, const PanelRefresh& refresh, PointSource source);

// A lower bound on the bytes of a series of the refreshes at 2500, 5000,
// ... 2500 x `refreshes`: each row with its counts' digits as they will be,
// the inside count as 0 and the approximation as "0", and its texts the
// panel's 20 characters. A run whose series cannot fit is refused before
// its first point, rather than stopped when the disk is full.
//   SeriesSizeAtLeast(SeriesFormat::kCsv, PointSource::kOriginal, 2e14)
//     // 15.8 PB, the series of 5e17 points
std::uint64_t SeriesSizeAtLeast(SeriesFormat format, PointSource source, std::uint64_t refreshes);

// A write of the series failed: the run stops at once, rather than go on
// for nothing. Carries the errno.
class SeriesWriteError : public std::runtime_error {
 public:
  explicit SeriesWriteError(int error_number);
  int ErrorNumber() const { return error_number_; }

 private:
  int error_number_;
};

// Writes the series to a stream as the run goes: the header when made, a
// row at each refresh. Throws SeriesWriteError when the stream refuses one
// (a full disk, a reader of the pipe that left); a refusal can show only
// when the stream hands its buffer on, a few kilobytes later.
class RefreshSeries final : public PanelObserver {
 public:
  RefreshSeries(SeriesFormat format, PointSource source, std::FILE* stream);
  void OnRefresh(const PanelRefresh& refresh) override;

 private:
  void Write(const std::string& text);

  SeriesFormat format_;
  PointSource source_;
  std::FILE* stream_;
};

}  // namespace pidemo
