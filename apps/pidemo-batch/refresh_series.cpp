/*
 * Turns each refresh of the panel into one CSV or JSON Lines row and writes it to a stream, and
 * computes beforehand how large such a series must at least become. The size estimate builds its
 * sample row with the same row function the writer uses, so a change to the row's format carries
 * over to the estimate. Writing goes through one function, which turns a refused write into an
 * exception.
 */
#include "apps/pidemo-batch/refresh_series.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace pidemo {
namespace {

// Without a precision, to_chars gives the shortest digits that read back as the same double. It
// writes no terminating null, so the string is built from the two pointers.
std::string ShortestDecimal(double value) {
  std::array<char, 32> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  return {text.data(), result.ptr};
}

// RFC 4180 quoting: the field in quotes, each quote inside doubled.
std::string CsvField(std::string_view text) {
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  field += '"';
  return field;
}

}  // namespace

std::string SeriesHeader(SeriesFormat format) {
  if (format == SeriesFormat::kJsonLines) return {};
  return "total_count,inside_count,approximation_text,error_text,approximation,source\r\n";
}

std::string SeriesRow(SeriesFormat format, const PanelRefresh& refresh, PointSource source) {
  const std::string_view source_name = PointSourceName(source);
  if (format == SeriesFormat::kCsv) {
    return std::to_string(refresh.TotalCount) + "," + std::to_string(refresh.InsideCount) + "," +
           CsvField(refresh.ApproxText) + "," + CsvField(refresh.ErrorText) + "," +
           ShortestDecimal(refresh.Approximation) + "," + std::string(source_name) + "\r\n";
  }
  // The ordered variant keeps the fields as listed here; the plain json type would sort them by
  // name.
  const nlohmann::ordered_json row = {
      {"total_count", refresh.TotalCount},        {"inside_count", refresh.InsideCount},
      {"approximation_text", refresh.ApproxText}, {"error_text", refresh.ErrorText},
      {"approximation", refresh.Approximation},   {"source", source_name},
  };
  return row.dump() + "\n";
}

std::uint64_t SeriesSizeAtLeast(SeriesFormat format, PointSource source, std::uint64_t refreshes) {
  constexpr auto kRefresh = static_cast<std::uint64_t>(StatisticsPanel::RefreshInterval);
  // Every text is formatted to the panel's full width.
  const std::string text(StatisticsPanel::kTextCapacity, ' ');
  const std::string first_row = SeriesRow(format,
                                          {.InsideCount = 0,
                                           .TotalCount = kRefresh,
                                           .InsideText = text,
                                           .TotalText = text,
                                           .ApproxText = text,
                                           .ErrorText = text,
                                           .Approximation = 0},
                                          source);
  // A row is this long and its total's digits, which go from 4 (2500) up.
  const std::uint64_t without_total = first_row.size() - std::to_string(kRefresh).size();
  // Everything but the totals' digits is counted here; the loop adds those. With no refreshes the
  // loop is skipped and the header's size is left.
  std::uint64_t size = SeriesHeader(format).size() + refreshes * without_total;
  const std::uint64_t last_total = refreshes * kRefresh;
  std::uint64_t digits = 1;
  // Each pass counts the multiples of kRefresh that have the same number of digits. For 5
  // refreshes, up to 12500: three totals of 4 digits and two of 5 add 22. Comparing with
  // last_total / 10 and leaving at the last total keep 10 x low from overflowing.
  for (std::uint64_t low = 1; low <= last_total; low *= 10, ++digits) {
    // The totals from low to 10 x low - 1, capped at the last.
    const std::uint64_t high = low > last_total / 10 ? last_total : 10 * low - 1;
    const std::uint64_t below_low = (low - 1) / kRefresh;
    size += digits * (high / kRefresh - below_low);
    if (high == last_total) break;
  }
  return size;
}

SeriesWriteError::SeriesWriteError(int error_number)
    : std::runtime_error(std::strerror(error_number)), error_number_(error_number) {}

// The stream stays the caller's and is not closed here. The header's write can already throw.
RefreshSeries::RefreshSeries(SeriesFormat format, PointSource source, std::FILE* stream)
    : format_(format), source_(source), stream_(stream) {
  Write(SeriesHeader(format_));
}

void RefreshSeries::OnRefresh(const PanelRefresh& refresh) {
  Write(SeriesRow(format_, refresh, source_));
}

void RefreshSeries::Write(const std::string& text) {
  if (text.empty()) return;
  // errno is read at once, before another call can change it.
  if (std::fputs(text.c_str(), stream_) == EOF) throw SeriesWriteError(errno);
}

}  // namespace pidemo
