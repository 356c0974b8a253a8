#include "estimator/run/sampling_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "estimator/run/key_polling.h"
#include "tests/estimator/run/run_rig.h"
#include "tests/runtime/halton_reference.h"

namespace pidemo {
namespace {

using testing::HaltonReference;
using testing::RunRig;

// The fair draw written the plain way: step until the high half is below
// the bound.
std::int32_t FairlyBelow(RandomSource& random, std::uint16_t bound) {
  std::uint32_t high = 0;
  do {
    high = random.NextSeed() >> 16;
  } while (high >= bound);
  return static_cast<std::int32_t>(high);
}

// The sampling loop as the demonstration states it: one pass after
// another, through the surface's own pixel calls and a poll per pass; the
// points from `source`.
void SamplePlainly(EstimationRun& run, GraphicsSurface& surface, Keyboard& keyboard,
                   PointSource source) {
  const auto bound = static_cast<std::uint16_t>(run.SampleRange);
  const auto column = static_cast<std::int16_t>(run.Side);
  do {
    std::int32_t x = 0;
    std::int32_t y = 0;
    switch (source) {
      case PointSource::kOriginal:
        x = run.Random.RandomBelow(bound);
        y = run.Random.RandomBelow(bound);
        break;
      case PointSource::kFair:
        x = FairlyBelow(run.Random, bound);
        y = FairlyBelow(run.Random, bound);
        break;
      case PointSource::kHalton:
        x = HaltonReference(static_cast<std::uint64_t>(run.TotalCount) + 1, 2, bound);
        y = HaltonReference(static_cast<std::uint64_t>(run.TotalCount) + 1, 3, bound);
        break;
    }
    ++run.TotalCount;
    const std::int32_t dx = x - run.Centre;
    const std::int32_t dy = y - run.Centre;
    if (dy * dy + dx * dx < run.RadiusSquared) ++run.InsideCount;
    run.SampleX = x / 100 + 1;
    run.SampleY = y / 100 + 1;
    const auto pixel_x = static_cast<std::int16_t>(run.SampleX);
    const auto pixel_y = static_cast<std::int16_t>(run.SampleY);
    const std::uint16_t colour = surface.GetPixel(pixel_x, pixel_y);
    if (colour < 15) surface.PutPixel(pixel_x, pixel_y, static_cast<std::uint16_t>(colour + 1));
    if (run.TotalCount % 2500 == 0) {
      run.Panel.Refresh(column, run.InsideCount, run.TotalCount);
      run.Panel.FinishDrawing(column);
    }
  } while (PollKey(keyboard) == 0);
}

// Every refresh: its counts and texts, and the pixels of the slots' first
// cells as the refresh leaves them. Those cells overlap the square's edge
// and the hit map, so the order of hits and refreshes shows in them at
// once, before later hits can whiten the evidence.
struct RefreshLog final : PanelObserver {
  explicit RefreshLog(const EstimationRun& run, const GraphicsSurface& surface)
      : run_(run), surface_(surface) {}

  void OnRefresh(const PanelRefresh& refresh) override {
    std::string record =
        std::to_string(refresh.InsideCount) + "/" + std::to_string(refresh.TotalCount) + " " +
        std::string(refresh.InsideText) + "|" + std::string(refresh.TotalText) + "|" +
        std::string(refresh.ApproxText) + "|" + std::string(refresh.ErrorText) + "|";
    const auto pixels = surface_.Pixels();
    for (int slot : {40, 70, 130, 160}) {
      for (int y = slot; y < std::min(slot + 8, surface_.Height()); ++y) {
        for (int x = run_.Side; x < run_.Side + 8; ++x) {
          record +=
              static_cast<char>('A' + pixels[static_cast<std::size_t>(y * surface_.Width() + x)]);
        }
      }
    }
    refreshes.push_back(record);
  }
  std::vector<std::string> refreshes;

 private:
  const EstimationRun& run_;
  const GraphicsSurface& surface_;
};

// A run from start-up to the pass whose poll stops it.
struct Scenario {
  const char* name;
  ScreenSize screen;
  TimeOfDay time;
  std::uint64_t stop_pass;
  // Extended keys, which never stop the loop but make the keyboard serve
  // its input source in those passes.
  std::vector<std::uint64_t> extended_key_passes;
  // Changes the picture after start-up, before the first point.
  std::function<void(EstimationRun&, GraphicsSurface&)> prepare;
  PointSource source = PointSource::kOriginal;
};

struct Outcome {
  std::uint32_t random_seed;
  std::int64_t total_count;
  std::int64_t inside_count;
  std::int32_t sample_x;
  std::int32_t sample_y;
  std::vector<std::string> refreshes;
  std::vector<std::uint8_t> picture;
  // The panel's texts as the run leaves them.
  std::string texts;
};

enum class Watched { kEveryRefresh, kAtTheEndOnly };

// Without options, the plain loop above. A refresh log watches every
// refresh, or nobody does, which lets the panel leave refreshes unformatted
// until the picture is next seen.
Outcome Run(const Scenario& scenario, std::optional<SamplingOptions> options,
            Watched watched = Watched::kEveryRefresh) {
  RunRig rig(scenario.screen, scenario.time);
  for (std::uint64_t pass : scenario.extended_key_passes) {
    if (pass < scenario.stop_pass) rig.input.At(pass, {ScriptedKey::Extended(0x3B)});
  }
  rig.input.At(scenario.stop_pass, {ScriptedKey::Character('s')});
  RefreshLog log(rig.run, rig.surface);
  if (watched == Watched::kEveryRefresh) rig.run.Panel.SetObserver(&log);
  rig.run.StartUp();
  if (scenario.prepare) scenario.prepare(rig.run, rig.surface);
  if (options) {
    options->Source = scenario.source;
    RunSamplingLoop(rig.run, static_cast<std::uint16_t>(rig.run.SampleRange), rig.surface,
                    rig.keyboard, *options);
  } else {
    SamplePlainly(rig.run, rig.surface, rig.keyboard, scenario.source);
  }
  const StatisticsPanel& panel = rig.run.Panel;
  return {rig.run.Random.RandomSeed,
          rig.run.TotalCount,
          rig.run.InsideCount,
          rig.run.SampleX,
          rig.run.SampleY,
          log.refreshes,
          rig.Picture(),
          std::string(panel.InsideText()) + "|" + std::string(panel.TotalText()) + "|" +
              std::string(panel.ApproxText()) + "|" + std::string(panel.ErrorText())};
}

// On every path, with each number of threads.
void ExpectSameRun(const Scenario& scenario, std::initializer_list<unsigned> threads = {1}) {
  const Outcome plain = Run(scenario, std::nullopt);
  ASSERT_EQ(plain.total_count, static_cast<std::int64_t>(scenario.stop_pass));
  for (SamplingPath path : AvailableSamplingPaths()) {
    for (unsigned thread_count : threads) {
      SCOPED_TRACE(std::string(scenario.name) + ", " + SamplingPathName(path) + ", " +
                   std::to_string(thread_count) + " threads");
      const Outcome fast = Run(scenario, SamplingOptions{path, PanelUpdates::kOn, thread_count});
      EXPECT_EQ(fast.random_seed, plain.random_seed);
      EXPECT_EQ(fast.total_count, plain.total_count);
      EXPECT_EQ(fast.inside_count, plain.inside_count);
      EXPECT_EQ(fast.sample_x, plain.sample_x);
      EXPECT_EQ(fast.sample_y, plain.sample_y);
      EXPECT_EQ(fast.refreshes.size(), plain.refreshes.size());
      const auto [fast_refresh, plain_refresh] =
          std::mismatch(fast.refreshes.begin(), fast.refreshes.end(), plain.refreshes.begin(),
                        plain.refreshes.end());
      if (fast_refresh != fast.refreshes.end() && plain_refresh != plain.refreshes.end()) {
        ADD_FAILURE() << "refresh " << fast_refresh - fast.refreshes.begin() << " is\n  "
                      << *fast_refresh << "\nplainly\n  " << *plain_refresh;
      }
      ASSERT_EQ(fast.picture.size(), plain.picture.size());
      std::size_t differing = 0;
      for (std::size_t i = 0; i < plain.picture.size(); ++i) {
        if (fast.picture[i] != plain.picture[i] && differing++ < 5) {
          ADD_FAILURE() << "pixel " << i % static_cast<std::size_t>(scenario.screen.Width) << ","
                        << i / static_cast<std::size_t>(scenario.screen.Width) << " is "
                        << int{fast.picture[i]} << ", plainly " << int{plain.picture[i]};
        }
      }
      EXPECT_EQ(differing, 0U);
      EXPECT_EQ(fast.texts, plain.texts);

      const Outcome unwatched = Run(
          scenario, SamplingOptions{path, PanelUpdates::kOn, thread_count}, Watched::kAtTheEndOnly);
      EXPECT_EQ(unwatched.random_seed, plain.random_seed);
      EXPECT_EQ(unwatched.inside_count, plain.inside_count);
      EXPECT_EQ(unwatched.texts, plain.texts);
      EXPECT_TRUE(unwatched.picture == plain.picture) << "unwatched, the picture differs";
    }
  }
}

constexpr ScreenSize kVga{640, 480};
constexpr ScreenSize kEga{640, 350};
constexpr TimeOfDay kMidnight{};
constexpr TimeOfDay kAfternoon{12, 34, 56, 78};

TEST(SamplingLoopTest, MatchesThePlainLoopWhereverTheRunStops) {
  const Scenario scenarios[] = {
      {"first pass", kVga, kMidnight, 1, {}, {}},
      {"inside a vector", kVga, kMidnight, 7, {}, {}},
      // Blocks of 8, 16 and 16 points after the refresh: no point left over.
      {"on vector edges", kVga, kAfternoon, 2540, {2508, 2524}, {}},
      {"inside a block", kVga, kAfternoon, 3333, {}, {}},
      {"on a refresh", kVga, kMidnight, 2500, {}, {}},
      {"a pass after a refresh", kVga, kMidnight, 5001, {}, {}},
      {"ten refreshes", kEga, kAfternoon, 25000, {}, {}},
      {"a pass before a refresh", kEga, kMidnight, 7499, {}, {}},
      {"services inside blocks",
       kVga,
       kAfternoon,
       12345,
       {1, 2, 3, 333, 2499, 2500, 2501, 9001},
       {}},
      {"services on the small screen", kEga, kMidnight, 8000, {5, 7, 2500, 4444}, {}},
  };
  for (const Scenario& scenario : scenarios) ExpectSameRun(scenario);
}

TEST(SamplingLoopTest, MatchesThePlainLoopOverALongRun) {
  ExpectSameRun({"long run", kVga, {3, 14, 15, 92}, 400000, {35, 65, 89793}, {}});
}

// Paints the square's inside white but for the pixels that the points
// `late_points` of the run land on, which are left at 14: the first hit on
// each turns it white, so the part of the square that only the loop draws
// on is all white from the last of those points on, in the middle of the
// run, and most points from then on land where nothing can change.
//
// The run also starts with `head_start` points counted inside; 400 makes
// the approximation fall from above 4 through 3 to 2 over the first
// refreshes: each new leading digit erases strokes of the old one from the
// square's edge, which only hits can then raise again.
std::function<void(EstimationRun&, GraphicsSurface&)> WhiteBut(
    const std::vector<std::uint64_t>& late_points, std::int64_t head_start = 400) {
  return [late_points, head_start](EstimationRun& run, GraphicsSurface& surface) {
    run.InsideCount = head_start;
    for (std::int32_t y = 1; y <= run.Side; ++y) {
      for (std::int32_t x = 1; x <= run.Side; ++x) {
        surface.PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 15);
      }
    }
    RandomSource random = run.Random;
    const auto bound = static_cast<std::uint16_t>(run.SampleRange);
    std::uint64_t point = 0;
    for (std::uint64_t late : late_points) {
      std::int32_t x = 0;
      std::int32_t y = 0;
      for (; point < late; ++point) {
        x = random.RandomBelow(bound);
        y = random.RandomBelow(bound);
      }
      surface.PutPixel(static_cast<std::int16_t>(x / 100 + 1),
                       static_cast<std::int16_t>(y / 100 + 1), 14);
    }
  };
}

TEST(SamplingLoopTest, MatchesThePlainLoopOnceTheSquareIsWhite) {
  const Scenario scenarios[] = {
      {"white from the start", kVga, kMidnight, 120000, {777}, WhiteBut({})},
      {"white after a few thousand points",
       kVga,
       kAfternoon,
       150000,
       {4321},
       WhiteBut({10, 1000, 6000})},
      {"white on the small screen", kEga, kMidnight, 150000, {}, WhiteBut({3000})},
      // Long stretches between services, in which unwatched refreshes that
      // cannot change a first cell are skipped up to the last of them; on
      // the screen where the approximation hovers about 3 its leading digit
      // keeps changing, and some stretches end early for it.
      {"few services", kVga, kMidnight, 3'000'000, {1'000'003}, WhiteBut({})},
      {"few services, hovering at 3", {640, 192}, kAfternoon, 2'000'000, {}, WhiteBut({}, 0)},
  };
  for (const Scenario& scenario : scenarios) ExpectSameRun(scenario);
}

// Long stretches without a keyboard service go to the threads once the
// square is white; the services cut them at odd places, inside blocks and
// units, and before the square is white one thread samples.
TEST(SamplingLoopTest, MatchesThePlainLoopOnSeveralThreads) {
  // Screens on which the approximation hovers about 3 and about 2, so that
  // its leading digit comes and goes over the square's edge at many
  // refreshes, each time between hits there.
  constexpr ScreenSize kHoveringAtThree{640, 192};
  constexpr ScreenSize kHoveringAtTwo{640, 518};
  const Scenario scenarios[] = {
      {"white from the start", kVga, kMidnight, 1'200'000, {300'001, 301'777}, WhiteBut({})},
      {"white after a while", kEga, kAfternoon, 900'000, {}, WhiteBut({20'000, 90'000})},
      {"hovering at 3", kHoveringAtThree, kMidnight, 1'000'000, {}, WhiteBut({}, 0)},
      {"hovering at 2", kHoveringAtTwo, kAfternoon, 1'000'000, {}, WhiteBut({}, 0)},
  };
  for (const Scenario& scenario : scenarios) ExpectSameRun(scenario, {2, 7});
}

// The other sources go through the same loop: the same counts, final
// RandomSeed, refreshes and pixels as the plain loop with their draw, on
// any path.
TEST(SamplingLoopTest, MatchesThePlainLoopWithTheOtherSources) {
  const Scenario scenarios[] = {
      {"fair", kVga, kMidnight, 60'001, {2, 2501, 33'333}, {}, PointSource::kFair},
      {"fair on the small screen", kEga, kAfternoon, 12'345, {}, {}, PointSource::kFair},
      {"halton", kVga, kAfternoon, 60'001, {2, 2501, 33'333}, {}, PointSource::kHalton},
      {"halton on the small screen", kEga, kMidnight, 12'345, {}, {}, PointSource::kHalton},
  };
  for (const Scenario& scenario : scenarios) ExpectSameRun(scenario);
}

// And on the threads, once the square is white: the fair draw's units
// found by counting the draws of the generator's stretches, the Halton
// points' by their index; services cut the stretches at odd places, and
// 64 threads leave most of them without a unit of their own.
TEST(SamplingLoopTest, MatchesThePlainLoopWithTheOtherSourcesOnSeveralThreads) {
  const Scenario scenarios[] = {
      {"fair, square white",
       kVga,
       kMidnight,
       1'300'000,
       {300'001, 301'777},
       WhiteBut({}),
       PointSource::kFair},
      {"fair, white after a while",
       kEga,
       kAfternoon,
       900'000,
       {},
       WhiteBut({20'000, 90'000}),
       PointSource::kFair},
      {"halton, square white",
       kVga,
       kAfternoon,
       1'300'000,
       {300'001, 301'777},
       WhiteBut({}),
       PointSource::kHalton},
      {"halton, hovering at 3",
       {640, 192},
       kMidnight,
       1'000'000,
       {},
       WhiteBut({}, 0),
       PointSource::kHalton},
  };
  for (const Scenario& scenario : scenarios) ExpectSameRun(scenario, {1, 2, 7, 64});
}

}  // namespace
}  // namespace pidemo
