/*
 * Writes a run's panel refreshes to an open stream as CSV or JSON Lines. The constructor puts out
 * the header and OnRefresh one row a call, both through Write, which turns a refused write into a
 * SeriesWriteError with the system's error number. The stream is neither flushed nor closed here,
 * so a failure to write buffered text may show only later, outside this class.
 */
#include "apps/pidemo-batch/refresh_series.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "apps/pidemo-batch/file_name_ending.h"

namespace pidemo {
namespace {

// Without a precision, to_chars gives the fewest digits that read back as the same double,
// whatever the locale. It adds no terminating null, so the text is cut at result.ptr.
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

// An ending other than .jsonl is no error but means CSV.
SeriesFormat SeriesFormatFor(std::string_view path) {
  return EndsInIgnoringCase(path, ".jsonl") ? SeriesFormat::kJsonLines : SeriesFormat::kCsv;
}

std::string SeriesHeader(SeriesFormat format) {
  // JSON rows name their own fields; Write skips the empty header.
  if (format == SeriesFormat::kJsonLines) return {};
  return "total_count,inside_count,approximation_text,error_text,approximation,source\r\n";
}

std::string SeriesRow(SeriesFormat format, const PanelRefresh& refresh, PointSource source) {
  const std::string_view source_name = PointSourceName(source);
  // The fields must stay in the order of SeriesHeader's columns.
  if (format == SeriesFormat::kCsv) {
    return std::to_string(refresh.TotalCount) + "," + std::to_string(refresh.InsideCount) + "," +
           CsvField(refresh.ApproxText) + "," + CsvField(refresh.ErrorText) + "," +
           ShortestDecimal(refresh.Approximation) + "," + std::string(source_name) + "\r\n";
  }
  // ordered_json keeps the members in the order given, where plain json would sort them by name.
  const nlohmann::ordered_json row = {
      {"total_count", refresh.TotalCount},        {"inside_count", refresh.InsideCount},
      {"approximation_text", refresh.ApproxText}, {"error_text", refresh.ErrorText},
      {"approximation", refresh.Approximation},   {"source", source_name},
  };
  return row.dump() + "\n";
}

SeriesWriteError::SeriesWriteError(int error_number)
    : std::runtime_error(std::strerror(error_number)), error_number_(error_number) {}

RefreshSeries::RefreshSeries(SeriesFormat format, PointSource source, std::FILE* stream)
    : format_(format), source_(source), stream_(stream) {
  Write(SeriesHeader(format_));
}

void RefreshSeries::OnRefresh(const PanelRefresh& refresh) {
  Write(SeriesRow(format_, refresh, source_));
}

void RefreshSeries::Write(const std::string& text) {
  if (text.empty()) return;
  if (std::fputs(text.c_str(), stream_) == EOF) throw SeriesWriteError(errno);
}

}  // namespace pidemo
