/*
 * Checks how ParsePageOptions turns the text of the page's parameters into either PageOptions or
 * an error message, the two alternatives of the variant it returns. Valid values go through the
 * Parsed helper, which reports an unexpected refusal as a test failure. Wrong values are parsed
 * directly, and their messages are held to a wording, a length and a single line.
 */
#include "apps/pidemo-web/page_options.h"

#include <gtest/gtest.h>

#include <string>

namespace pidemo {
namespace {

using namespace std::string_view_literals;

// Records a failure without stopping, because the fatal assertions of GoogleTest cannot be used in
// a function that returns a value. After a refusal the caller goes on with default options, so
// further expectations may fail as well.
PageOptions Parsed(const PageParameters& parameters) {
  const auto parsed = ParsePageOptions(parameters);
  if (const auto* error = std::get_if<std::string>(&parsed)) ADD_FAILURE() << *error;
  return std::holds_alternative<PageOptions>(parsed) ? std::get<PageOptions>(parsed)
                                                     : PageOptions{};
}

TEST(ParsePageOptionsTest, TakesTheParametersGiven) {
  const PageOptions none = Parsed({});
  EXPECT_FALSE(none.Seed || none.Time || none.Points || none.PortablePath);
  // A visitor watches the picture form unless the address asks otherwise.
  EXPECT_EQ(none.StartingPace, Pace::Growing());
  EXPECT_EQ(none.Source, PointSource::kOriginal);

  // 4294967295 is the largest seed taken; one more is refused in the test below. Points may be
  // written with an exponent.
  const PageOptions seeded = Parsed({.Seed = "4294967295", .Points = "1e6"});
  EXPECT_EQ(seeded.Seed, 4294967295U);
  EXPECT_EQ(seeded.Points, 1000000U);

  const PageOptions timed = Parsed({.Time = "12:34:56.78"});
  ASSERT_TRUE(timed.Time);
  EXPECT_EQ(timed.Time->Hundredths, 78U);

  EXPECT_EQ(Parsed({.Pace = "2e4"}).StartingPace, Pace::PointsPerSecond(20000));
  EXPECT_EQ(Parsed({.Pace = "max"}).StartingPace, Pace::Unlimited());
  EXPECT_EQ(Parsed({.Pace = "growing"}).StartingPace, Pace::Growing());
  // Going through the table of names means that a source added to it is tested here too.
  for (const NamedPointSource& named : kPointSources) {
    EXPECT_EQ(Parsed({.Source = named.Name}).Source, named.Source);
  }
  EXPECT_TRUE(Parsed({.Path = "portable"}).PortablePath);
  EXPECT_FALSE(Parsed({.Path = "simd128"}).PortablePath);
  // The results are dropped on purpose: a refusal would already fail the test inside Parsed.
  Parsed({.Lang = "pl"});
  Parsed({.Lang = "en"});
}

// Each parameter's value is taken whole: a NUL or anything after a valid
// value makes it wrong, not cut; the message names the parameter, is one
// line with the NUL written \x00, and shortens a value too long to read.
TEST(ParsePageOptionsTest, NamesTheWrongParameter) {
  const std::string long_seed(3000, '7');
  struct Case {
    // Only the beginning of the message is given, so a case may leave out the list of valid values
    // or the range that follows.
    PageParameters parameters;
    std::string message;
  };
  // The sv suffix keeps the bytes from the NUL on. As a plain literal "1\0abc" would be read as
  // "1", a valid seed, and the case would test nothing. In the last case both values are valid
  // alone and only their combination is wrong.
  const Case cases[] = {
      {{.Seed = "4294967296"}, "?seed=: '4294967296' is out of range: 0 to 4294967295"},
      {{.Seed = "-1"}, "?seed=: '-1' is not a whole number"},
      {{.Seed = "1\0abc"sv}, "?seed=: '1\\x00abc' is not a whole number"},
      {{.Seed = long_seed}, "?seed=: '777777777777777777777777...' (3000 bytes) is out of range"},
      {{.Time = "24:00:00.00"}, "?time=: '24:00:00.00' is not a time of day"},
      {{.Time = "12:34:56.78\0"sv}, "?time=: '12:34:56.78\\x00' is not a time of day"},
      {{.Points = "0"}, "?points=: '0' is out of range"},
      {{.Points = "25000\0junk"sv}, "?points=: '25000\\x00junk' is not a whole number"},
      {{.Points = "5e17x"}, "?points=: '5e17x' is not a whole number"},
      {{.Pace = "0"}, "?pace=: '0' is out of range"},
      {{.Pace = "max\0"sv}, "?pace=: 'max\\x00' is not a whole number"},
      {{.Source = "Fair"}, "?source=: 'Fair' is not a source of points: original, fair or halton"},
      {{.Source = "fair\0x"sv}, "?source=: 'fair\\x00x' is not a source of points"},
      {{.Source = "fair\nx"sv}, "?source=: 'fair\\nx' is not a source of points"},
      {{.Path = "bogus"}, "?path=: 'bogus' is not a sampling path: simd128 or portable"},
      {{.Path = "portable\0"sv}, "?path=: 'portable\\x00' is not a sampling path"},
      {{.Lang = "de"}, "?lang=: 'de' is not a language of the page: en or pl"},
      {{.Lang = "PL"}, "?lang=: 'PL' is not a language of the page"},
      {{.Seed = "1", .Time = "00:00:00.00"}, "?seed= and ?time= both choose the seed"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParsePageOptions(c.parameters);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.message;
    const auto& message = std::get<std::string>(parsed);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with the expected text.
    EXPECT_EQ(message.rfind(c.message, 0), 0U) << message;
    // The seed of 3000 digits is what puts this limit to the test.
    EXPECT_LT(message.size(), 120U) << message;
    // The length 2 is needed: without it the string would end before its NUL, and only line breaks
    // would be looked for.
    EXPECT_EQ(message.find_first_of(std::string("\n\0", 2)), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace pidemo
