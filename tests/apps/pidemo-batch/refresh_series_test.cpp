/*
 * Checks the series file that records each panel refresh as a CSV row or a JSON line, from the
 * choice of format to the bytes in the stream. SeriesHeader and SeriesRow are first pinned to
 * literal text; the tests of RefreshSeries then build what they expect from those two functions. A
 * series receives refreshes as a PanelObserver, either called directly or attached to a real run.
 * The last test holds SeriesSizeAtLeast, a lower bound on the file's size, against both a real
 * series and a sum of rows.
 */
#include "apps/pidemo-batch/refresh_series.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/estimator/run/run_rig.h"

namespace pidemo {
namespace {

// The first refresh from seed 0, with the approximation of a test's choosing.
PanelRefresh FirstRefreshFromSeedZero(double approximation) {
  // The number is independent of ApproxText: with 2.5 beside the text 2.3296..., a row that wrote
  // one in place of the other would be noticed.
  return {.InsideCount = 364,
          .TotalCount = 2500,
          .InsideText = "                 364",
          .TotalText = "                2500",
          .ApproxText = "2.329600000000937140",
          .ErrorText = " 8.11992653589E-0001",
          .Approximation = approximation};
}

TEST(RefreshSeriesTest, FormatFollowsTheFileName) {
  // Only a final .jsonl, in any case, selects JSON Lines. A bare jsonl has no dot, .json is a
  // different ending, and series.jsonl.csv ends in .csv, so they all fall to CSV.
  for (const auto& [path, format] : {std::pair{"series.jsonl", SeriesFormat::kJsonLines},
                                     {"out/S.JSONL", SeriesFormat::kJsonLines},
                                     {"series.csv", SeriesFormat::kCsv},
                                     {"series.json", SeriesFormat::kCsv},
                                     {"jsonl", SeriesFormat::kCsv},
                                     {"series.jsonl.csv", SeriesFormat::kCsv},
                                     {"series", SeriesFormat::kCsv}}) {
    EXPECT_EQ(SeriesFormatFor(path), format) << path;
  }
}

TEST(RefreshSeriesTest, RowsCarryTheTextsAsDrawnAndTheNumber) {
  const PanelRefresh refresh = FirstRefreshFromSeedZero(2.5);
  // CSV lines end in CR LF, JSON lines in a single LF.
  EXPECT_EQ(SeriesHeader(SeriesFormat::kCsv),
            "total_count,inside_count,approximation_text,error_text,approximation,source\r\n");
  // The drawn texts are quoted, which keeps the leading space of the error, while the numbers
  // stand bare.
  EXPECT_EQ(SeriesRow(SeriesFormat::kCsv, refresh, PointSource::kOriginal),
            "2500,364,\"2.329600000000937140\",\" 8.11992653589E-0001\",2.5,original\r\n");
  // JSON Lines needs no header, since each line carries its own member names.
  EXPECT_EQ(SeriesHeader(SeriesFormat::kJsonLines), "");
  EXPECT_EQ(SeriesRow(SeriesFormat::kJsonLines, refresh, PointSource::kHalton),
            R"({"total_count":2500,"inside_count":364,"approximation_text":"2.329600000000937140",)"
            R"("error_text":" 8.11992653589E-0001","approximation":2.5,"source":"halton"})"
            "\n");

  PanelRefresh quoted = refresh;
  // Inside a quoted CSV field a quote is doubled and a comma stands as it is.
  quoted.ApproxText = "say \"hi\", twice";
  EXPECT_EQ(SeriesRow(SeriesFormat::kCsv, quoted, PointSource::kFair),
            "2500,364,\"say \"\"hi\"\", twice\",\" 8.11992653589E-0001\",2.5,fair\r\n");
}

TEST(RefreshSeriesTest, ApproximationReadsBackAsTheSameNumber) {
  // Not short decimals: every digit that tells them from their neighbours
  // counts. For the second and third the JSON library writes 17 digits where
  // 16 would do; a whole number it writes with ".0".
  for (const double approximation :
       {2.32960000000093714, 6.406741114457843, 14.56298020337415, 3.0, 16.0, 1.6e-11, 0.0}) {
    const PanelRefresh refresh = FirstRefreshFromSeedZero(approximation);
    const std::string row = SeriesRow(SeriesFormat::kCsv, refresh, PointSource::kFair);
    // The number is the field before the source, the last one, so it is found by counting commas
    // from the right.
    const std::size_t number_end = row.rfind(',');
    const std::size_t number_start = row.rfind(',', number_end - 1) + 1;
    const std::string number = row.substr(number_start, number_end - number_start);
    // Exact equality is meant here: 17 significant digits are enough to tell any double from its
    // neighbours, so reading the text back must give the same bits.
    EXPECT_EQ(std::strtod(number.c_str(), nullptr), approximation) << number;
    EXPECT_LE(number.size(), 17u + 2u) << number;  // digits, point

    const std::string line = SeriesRow(SeriesFormat::kJsonLines, refresh, PointSource::kOriginal);
    // The only newline is the one at the end, so one refresh stays one line.
    ASSERT_EQ(line.find('\n'), line.size() - 1) << line;
    const nlohmann::json object = nlohmann::json::parse(line);
    EXPECT_EQ(object.at("approximation").get<double>(), approximation) << line;
  }
}

TEST(RefreshSeriesTest, WritesTheHeaderThenARowPerRefresh) {
  std::FILE* stream = std::tmpfile();
  // The block ends the series before the stream is rewound and read. The stream remains the test's
  // own and is closed below.
  ASSERT_NE(stream, nullptr);
  {
    RefreshSeries series(SeriesFormat::kCsv, PointSource::kOriginal, stream);
    PanelObserver& observer = series;
    observer.OnRefresh(FirstRefreshFromSeedZero(2.5));
    observer.OnRefresh(FirstRefreshFromSeedZero(3.0));
  }
  std::rewind(stream);
  std::string contents(512, '\0');
  contents.resize(std::fread(contents.data(), 1, contents.size(), stream));
  std::fclose(stream);
  EXPECT_EQ(
      contents,
      SeriesHeader(SeriesFormat::kCsv) +
          SeriesRow(SeriesFormat::kCsv, FirstRefreshFromSeedZero(2.5), PointSource::kOriginal) +
          SeriesRow(SeriesFormat::kCsv, FirstRefreshFromSeedZero(3.0), PointSource::kOriginal));
}

// The bound against the series a real run writes, and against the same
// rows summed one by one, across the totals' digit counts: it must never
// exceed what is written, and not fall far short of it either.
TEST(RefreshSeriesTest, SizeAtLeastBoundsARealSeriesClosely) {
  for (const SeriesFormat format : {SeriesFormat::kCsv, SeriesFormat::kJsonLines}) {
    testing::RunRig rig;
    rig.StopAfter(2'500'000);
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    RefreshSeries series(format, PointSource::kFair, stream);
    // The observer has to be in place before Execute, or the first refreshes would not be written.
    rig.run.Panel.SetObserver(&series);
    rig.run.SampleWith({.Source = PointSource::kFair});
    rig.run.Execute();
    std::fflush(stream);
    // After the flush the position in the stream is the number of bytes written.
    const auto written = static_cast<std::uint64_t>(std::ftell(stream));
    std::fclose(stream);
    // One refresh per 2500 points makes 1000 of them in 2'500'000.
    const std::uint64_t bound = SeriesSizeAtLeast(format, PointSource::kFair, 1000);
    EXPECT_LE(bound, written);
    EXPECT_GT(bound, written * 7 / 10);
  }
  const std::string text(StatisticsPanel::kTextCapacity, ' ');
  // The total is 2500 times the refresh number, so its width grows at 4 (10000), 40 (100000), 400
  // and 4000. The counts lie around those steps, where a sum taken by digit count could be off by
  // one row; 0 leaves the header alone.
  for (const std::uint64_t refreshes : {0U, 1U, 3U, 4U, 39U, 40U, 41U, 399U, 400U, 4000U, 4001U}) {
    std::uint64_t summed = SeriesHeader(SeriesFormat::kCsv).size();
    for (std::uint64_t k = 1; k <= refreshes; ++k) {
      // The inside count and the number are both 0, so they take little room, and each text has
      // the panel's full width.
      summed += SeriesRow(SeriesFormat::kCsv,
                          {.InsideCount = 0,
                           .TotalCount = static_cast<std::int64_t>(2500 * k),
                           .InsideText = text,
                           .TotalText = text,
                           .ApproxText = text,
                           .ErrorText = text,
                           .Approximation = 0},
                          PointSource::kOriginal)
                    .size();
    }
    // Equality, not just a bound: for rows like these the function has to give their total size to
    // the byte.
    EXPECT_EQ(SeriesSizeAtLeast(SeriesFormat::kCsv, PointSource::kOriginal, refreshes), summed)
        << refreshes;
  }
}

}  // namespace
}  // namespace pidemo
