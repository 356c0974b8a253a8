/*
 * Pins the window title word for word: each case gives RunTitle a set of facts and compares the
 * whole string. The parts come in a fixed order, divided by bars: total, state or pace, seed,
 * source, then a notice or the keys. Where both could stand last, the notice takes the place of
 * the keys.
 */
#include "platform/pacing/run_title.h"

#include <gtest/gtest.h>

namespace pidemo {
namespace {

// The defaults are what most cases share: no notice, and the original source, which the title does
// not name. NamesKeys is not set here and so keeps its own default, under which the cases below
// expect the keys to be named.
TitleFacts Facts(std::uint32_t seed, std::int64_t total, Pace pace, std::optional<double> rate,
                 RunState state, std::string notice = {},
                 PointSource source = PointSource::kOriginal) {
  return {.Seed = seed,
          .Source = source,
          .TotalCount = total,
          .CurrentPace = pace,
          .MeasuredRate = rate,
          .State = state,
          .Notice = std::move(notice)};
}

constexpr RunState kSampling = RunState::kSampling;
const Pace kMax = Pace::Unlimited();

TEST(RunTitleTest, TellsEachStateWithTheKeysThatApply) {
  // The member Facts hides the function of that name only inside Case, so the table below can
  // still call Facts().
  struct Case {
    TitleFacts Facts;
    const char* Title;
  };
  // The measured rate is shown in whole points, 9998.4 as 9,998, and only while sampling: the
  // paused case has a rate of 0.0 and the stopped ones 1e6, yet their titles leave it out.
  const Case cases[] = {
      {Facts(0, 0, kMax, std::nullopt, kSampling),
       "pidemo | 0 points | pace: as fast as possible | seed 0 | Ctrl+F11 slower, Ctrl+F12 "
       "faster, Alt+Pause pause, Ctrl+F5 screenshot"},
      {Facts(305419896, 1234567, Pace::PointsPerSecond(10'000), 9998.4, kSampling),
       "pidemo | 1,234,567 points | pace: 10,000 points/s, measured 9,998 points/s | seed "
       "305419896 | Ctrl+F11 slower, Ctrl+F12 faster, Alt+Pause pause, Ctrl+F5 screenshot"},
      {Facts(7, 2'147'483'648, kMax, 1.5e9, kSampling),
       "pidemo | 2,147,483,648 points | pace: as fast as possible, measured 1,500,000,000 "
       "points/s | seed 7 | Ctrl+F11 slower, Ctrl+F12 faster, Alt+Pause pause, Ctrl+F5 "
       "screenshot"},
      {Facts(7, 42, Pace::PointsPerSecond(1000), 0.0, RunState::kPaused),
       "pidemo | 42 points | paused | pace: 1,000 points/s | seed 7 | Alt+Pause resume, "
       "Ctrl+F11 slower, Ctrl+F12 faster, Ctrl+F5 screenshot"},
      {Facts(7, 2500, kMax, 1e6, RunState::kStopped),
       "pidemo | 2,500 points | stopped: press a key to end | seed 7 | Ctrl+F5 screenshot"},
      {Facts(7, 2500, kMax, 1e6, RunState::kStopped, "saved pidemo-7-2500.png"),
       "pidemo | 2,500 points | stopped: press a key to end | seed 7 | saved pidemo-7-2500.png"},
      {Facts(7, 2500, kMax, 1e6, kSampling, "no screenshot: cannot write 'x'"),
       "pidemo | 2,500 points | pace: as fast as possible, measured 1,000,000 points/s | seed 7 "
       "| no screenshot: cannot write 'x'"},
      // The other sources are named after the seed.
      {Facts(7, 2500, kMax, 1e6, RunState::kStopped, {}, PointSource::kFair),
       "pidemo | 2,500 points | stopped: press a key to end | seed 7 | source fair | Ctrl+F5 "
       "screenshot"},
      {Facts(0, 0, kMax, std::nullopt, kSampling, {}, PointSource::kHalton),
       "pidemo | 0 points | pace: as fast as possible | seed 0 | source halton | Ctrl+F11 "
       "slower, Ctrl+F12 faster, Alt+Pause pause, Ctrl+F5 screenshot"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunTitle(c.Facts), c.Title);
}

// A touch screen has no keys to name, and a stopped run asks for a tap; a
// notice is still said.
TEST(RunTitleTest, NamesNoKeysWhereThereIsNoKeyboard) {
  TitleFacts sampling = Facts(7, 2500, kMax, std::nullopt, kSampling, {}, PointSource::kFair);
  sampling.NamesKeys = false;
  EXPECT_EQ(RunTitle(sampling),
            "pidemo | 2,500 points | pace: as fast as possible | seed 7 | source fair");
  // With no keys to name, the title above ended at the source; here the notice still follows the
  // seed.
  TitleFacts noticed = Facts(7, 2500, kMax, std::nullopt, RunState::kStopped, "saved x.png");
  noticed.NamesKeys = false;
  EXPECT_EQ(RunTitle(noticed),
            "pidemo | 2,500 points | stopped: tap the screen to end | seed 7 | saved x.png");
}

}  // namespace
}  // namespace pidemo
