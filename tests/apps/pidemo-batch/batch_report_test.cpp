/*
 * Compares the text and JSON renderings of a BatchOutcome with the output expected of them. Two
 * hand-made outcomes feed both: a finished run with its optional parts set, and a run stopped by a
 * run-time error with the time and long-run values unset. The finished one is compared as a whole,
 * so a change of order, spacing or name fails; the variants are checked by fragments or by parsed
 * members. Where a value is missing, the text leaves its line out and the JSON keeps the member as
 * null.
 */
#include "apps/pidemo-batch/batch_report.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pidemo {
namespace {

// The panel lags behind the run on purpose: it shows 364 of 2500 while the counts are 377 of 2600.
// A report that took one pair for the other would not match.
BatchOutcome SeedZeroAfter2600Points() {
  BatchOutcome outcome;
  outcome.Seed = 0;
  outcome.Time = TimeOfDay{};
  outcome.Screen = {640, 480};
  outcome.Points = 2600;
  outcome.TotalCount = 2600;
  outcome.InsideCount = 377;
  outcome.Source = PointSource::kFair;
  outcome.Panel = {
      .Labels = {" Ilosc p. w kole :", " Ilosc p. w kwadr.:", " Wartosc Pi :", " Przyblizenie Pi :",
                 " Blad : "},
      .Inside = "                 364",
      .Total = "                2500",
      .Pi = "3.141592653589793240",
      .Approximation = "2.329600000000937140",
      .Error = " 8.11992653589E-0001",
  };
  // Fractions whose decimals are easy to check by eye.
  outcome.LongRun = LongRunValues{.OriginalPeriod = ExactFraction{9, 4},
                                  .OriginalExpectation = {7, 3},
                                  .FairPeriod = ExactFraction{25, 8},
                                  .FairExpectation = {22, 7}};
  return outcome;
}

// Time and LongRun stay unset, and of the panel only the labels and Pi are filled in, so the
// reports have to cope with empty texts.
BatchOutcome StoppedByRangeCheck() {
  BatchOutcome outcome;
  outcome.Seed = 305419896;
  outcome.Screen = {1024, 768};
  outcome.Points = 10;
  outcome.Panel.Labels = SeedZeroAfter2600Points().Panel.Labels;
  outcome.Panel.Pi = "3.141592653589793240";
  outcome.ExitStatus = 201;
  outcome.Message = "Runtime error 201 at 0002:0040.";
  return outcome;
}

TEST(BatchReportTest, TextShowsThePanelAsDrawnThenTheRun) {
  // Decimals are rounded to 15 places, not cut off: 22/7 is 3.142857142857142857..., which ends in
  // 143 here, while 7/3 ends in 333.
  EXPECT_EQ(TextReport(SeedZeroAfter2600Points()),
            " Ilosc p. w kole :\n"
            "                 364\n"
            " Ilosc p. w kwadr.:\n"
            "                2500\n"
            " Wartosc Pi :\n"
            "3.141592653589793240\n"
            " Przyblizenie Pi :\n"
            "2.329600000000937140\n"
            " Blad : \n"
            " 8.11992653589E-0001\n"
            "\n"
            "seed: 0\n"
            "time: 00:00:00.00\n"
            "screen: 640x480\n"
            "points: 2600\n"
            "source: fair\n"
            "total_count: 2600\n"
            "inside_count: 377\n"
            "long_run_original_period: 2.250000000000000 = 9/4\n"
            "long_run_original_expectation: 2.333333333333333 = 7/3\n"
            "long_run_fair_period: 3.125000000000000 = 25/8\n"
            "long_run_fair_expectation: 3.142857142857143 = 22/7\n"
            "exit_status: 0\n");
  // An empty panel value still takes its line, so the label and value lines keep alternating.
  // After the Blad label come that empty line and the blank separator. With no time set, screen
  // follows seed directly.
  const std::string stopped = TextReport(StoppedByRangeCheck());
  EXPECT_NE(stopped.find(" Przyblizenie Pi :\n\n Blad : \n\n\nseed: 305419896\nscreen: 1024x768\n"),
            std::string::npos)
      << stopped;
  // The runtime_error line appears for a stopped run; the report of the finished run above ends at
  // exit_status.
  EXPECT_NE(stopped.find("exit_status: 201\nruntime_error: Runtime error 201 at 0002:0040.\n"),
            std::string::npos)
      << stopped;
}

TEST(BatchReportTest, JsonFieldNamesAreTheContract) {
  // The comparison covers indentation, member order and the final newline as well as the names. A
  // run without an error still has runtime_error, as null.
  EXPECT_EQ(JsonReport(SeedZeroAfter2600Points()),
            R"({
  "seed": 0,
  "time": "00:00:00.00",
  "screen": {
    "width": 640,
    "height": 480
  },
  "points": 2600,
  "source": "fair",
  "total_count": 2600,
  "inside_count": 377,
  "long_run": {
    "original_period": {
      "numerator": 9,
      "denominator": 4,
      "decimal": "2.250000000000000"
    },
    "original_expectation": {
      "numerator": 7,
      "denominator": 3,
      "decimal": "2.333333333333333"
    },
    "fair_period": {
      "numerator": 25,
      "denominator": 8,
      "decimal": "3.125000000000000"
    },
    "fair_expectation": {
      "numerator": 22,
      "denominator": 7,
      "decimal": "3.142857142857143"
    }
  },
  "panel": {
    "labels": [
      " Ilosc p. w kole :",
      " Ilosc p. w kwadr.:",
      " Wartosc Pi :",
      " Przyblizenie Pi :",
      " Blad : "
    ],
    "inside": "                 364",
    "total": "                2500",
    "pi": "3.141592653589793240",
    "approximation": "2.329600000000937140",
    "error": " 8.11992653589E-0001"
  },
  "exit_status": 0,
  "runtime_error": null
}
)");
  // A screen without built-in orbit tables.
  BatchOutcome without_period = SeedZeroAfter2600Points();
  without_period.LongRun->OriginalPeriod.reset();
  without_period.LongRun->FairPeriod.reset();
  for (const char* period : {"original_period", "fair_period"}) {
    // The at() call throws when a member is absent, so comparing with nullptr shows that the name
    // is present and its value null.
    EXPECT_EQ(nlohmann::json::parse(JsonReport(without_period)).at("long_run").at(period), nullptr);
    // The search is for the bare name, which would also be found inside a longer one such as
    // long_run_fair_period.
    EXPECT_EQ(TextReport(without_period).find(period), std::string::npos);
  }

  const nlohmann::json stopped = nlohmann::json::parse(JsonReport(StoppedByRangeCheck()));
  EXPECT_EQ(stopped.at("time"), nullptr);
  EXPECT_EQ(stopped.at("long_run"), nullptr);
  // An empty panel text stays an empty string, unlike the unset time and long-run values, which
  // become null.
  EXPECT_EQ(stopped.at("panel").at("inside"), "");
  EXPECT_EQ(stopped.at("exit_status"), 201);
  EXPECT_EQ(stopped.at("runtime_error"),
            (nlohmann::json{{"number", 201}, {"message", "Runtime error 201 at 0002:0040."}}));
}

TEST(BatchReportTest, JsonCountsAndFractionsKeepEveryDigit) {
  // Beyond 2^53, where a reader that took them as doubles would lose the
  // last digits: the report writes them as the integers they are.
  BatchOutcome outcome = SeedZeroAfter2600Points();
  // The largest signed 64-bit value. The next line holds 2^53 + 1, the first whole number a double
  // cannot represent: it would come out as 9007199254740992.
  outcome.TotalCount = 9223372036854775807;
  outcome.InsideCount = 9007199254740993;
  // Both parts lie just below 2^64, out of reach of a signed 64-bit type. They differ by 24, so
  // their ratio exceeds 1 by about 1.3e-18 and its 15 decimals are all zero.
  outcome.LongRun->FairExpectation = {18446744073709551557u, 18446744073709551533u};
  const std::string report = JsonReport(outcome);
  // The comma after each number pins its last digit, so a longer number with the same beginning
  // does not match.
  for (const char* member :
       {"\"total_count\": 9223372036854775807,", "\"inside_count\": 9007199254740993,",
        "\"numerator\": 18446744073709551557,", "\"denominator\": 18446744073709551533,",
        R"("decimal": "1.000000000000000")"}) {
    EXPECT_NE(report.find(member), std::string::npos) << member << " in " << report;
  }
}

}  // namespace
}  // namespace pidemo
