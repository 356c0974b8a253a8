/*
 * Checks the service that sits between a sampling loop and a back end that brings keys and waits.
 * Hold keeps the loop back while the run is paused or ahead of its pace, asking the back end for
 * keys and letting it wait in turn. Begin, LoopResumed and Resume settle how many passes the loop
 * makes before its next service. A scripted back end stands in for the window and moves time along
 * by what it returns, so the Hold tests can compare exact times.
 */
#include "platform/pacing/paced_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace pidemo {
namespace {

using namespace std::chrono_literals;
using Clock = PacedService::Clock;

const Clock::time_point kStart = Clock::time_point() + 1000s;

// A back end whose keys arrive as the test scripts them, one step per
// TakeKeys, and whose waits take no time but are written down.
class ScriptedBackEnd final : public PacedService::BackEnd {
 public:
  using Step = std::function<PacedService::KeysTaken(Keyboard&, Clock::time_point)>;

  explicit ScriptedBackEnd(std::vector<Step> steps) : steps_(std::move(steps)) {}

  PacedService::KeysTaken TakeKeys(Keyboard& keyboard, Clock::time_point now) override {
    // Counted before the script is consulted, so calls after its last step show up too.
    ++takes;
    // Past the end of the script no key ever comes, which lets a test pass an empty one.
    if (next_ == steps_.size()) return {};
    return steps_[next_++](keyboard, now);
  }
  void ShowNews(Clock::time_point /*now*/) override { ++news_before_wait; }
  Clock::time_point WaitUntil(Clock::time_point now, Clock::time_point resume) override {
    waits.push_back(resume);
    // Moves on at most 100 ms a wait. Under a pause resume is the latest possible time, so without
    // this limit the clock would jump there and the script's next step would get a meaningless
    // now.
    return std::min(resume, now + 100ms);
  }

  int takes = 0;
  int news_before_wait = 0;
  std::vector<Clock::time_point> waits;

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
};

// The keyboard's own source of input, never serviced here.
class NoInput final : public InputSource {
 public:
  // A Keyboard has to be given a source, but these tests push keys into it directly.
  void Service(Keyboard& /*keyboard*/) override {}
  void AwaitInput(Keyboard& /*keyboard*/) override {}
};

ScriptedBackEnd::Step Nothing() {
  return [](Keyboard&, Clock::time_point) { return PacedService::KeysTaken{}; };
}

TEST(PacedServiceTest, APauseHoldsTheServiceUntilThePauseKeyComesAgainShowingNewsBeforeEachWait) {
  const std::int64_t total = 100;
  PacedService service(1ms);
  service.Watch(total, 7);
  service.Carry(KeyCommand::kPauseOrResume, kStart);
  ASSERT_EQ(service.State(), RunState::kPaused);
  ScriptedBackEnd back_end({Nothing(), Nothing(), [&](Keyboard&, Clock::time_point now) {
                              service.Carry(KeyCommand::kPauseOrResume, now);
                              return PacedService::KeysTaken{};
                            }});
  NoInput input;
  Keyboard keyboard(input);
  const PacedService::Held held = service.Hold(keyboard, back_end, kStart);
  EXPECT_EQ(service.State(), RunState::kSampling);
  EXPECT_EQ(back_end.takes, 3);
  EXPECT_EQ(back_end.waits, std::vector<Clock::time_point>(2, Clock::time_point::max()));
  EXPECT_EQ(back_end.news_before_wait, 2);
  // Two waits of 100 ms each; the third TakeKeys ends the pause, so no third wait follows.
  EXPECT_EQ(held.Now, kStart + 200ms);
  EXPECT_FALSE(held.KeysPushed);
}

TEST(PacedServiceTest, AKeyThatCountsEndsThePauseAtOnceAndIsCountedAsPushed) {
  const std::int64_t total = 0;
  PacedService service(1ms);
  service.Watch(total, 0);
  service.Carry(KeyCommand::kPauseOrResume, kStart);
  ScriptedBackEnd back_end({[](Keyboard& keyboard, Clock::time_point) {
    // The back end puts the key into the keyboard itself; the flags it returns are how Hold learns
    // of it.
    keyboard.PushKey('a', 0x1E);
    return PacedService::KeysTaken{.Any = true, .Counting = true};
  }});
  NoInput input;
  Keyboard keyboard(input);
  const PacedService::Held held = service.Hold(keyboard, back_end, kStart);
  EXPECT_EQ(service.State(), RunState::kSampling);
  EXPECT_TRUE(back_end.waits.empty());
  EXPECT_TRUE(held.KeysPushed);
  EXPECT_EQ(held.Now, kStart);
}

TEST(PacedServiceTest, AheadOfThePaceTheServiceWaitsUntilThePointsAreDue) {
  std::int64_t total = 0;
  PacedService service(1ms);
  // Watch follows the variable and not its value at this moment: the change to total below reaches
  // the second Hold without another call. The variable therefore has to outlive the service's use
  // of it.
  service.Watch(total, 0);
  service.StartAt(Pace::PointsPerSecond(1000));
  ScriptedBackEnd back_end({});
  NoInput input;
  Keyboard keyboard(input);
  EXPECT_TRUE(service.Hold(keyboard, back_end, kStart).Now == kStart);
  total = 8;  // 8 ms worth at 1,000 points a second
  const PacedService::Held held = service.Hold(keyboard, back_end, kStart);
  // ASSERT and not EXPECT, as the next line would read beyond an empty vector.
  ASSERT_EQ(back_end.waits.size(), 1u);
  EXPECT_EQ(back_end.waits[0], kStart + 8ms);
  EXPECT_EQ(held.Now, kStart + 8ms);
}

// With a budget of 1000, a limit of 300 wins over it. At 1,000 points a second a step is 4 ms of
// points, so 4, and a limit of 3 is less still.
TEST(PacedServiceTest, TheLoopGoesOnForTheBudgetThePaceStepOrTheCallersLimitWhicheverIsLeast) {
  const std::int64_t total = 0;
  struct Case {
    Pace pace;
    std::uint64_t largest_step;
    bool keys_pushed;
    std::uint64_t passes;
  };
  // One pass in 1 us of the loop: a budget of 1000 for the 1 ms interval,
  // reached from 1 within the growth allowed (x4 a service) after 5 services.
  const std::uint64_t budget = 1000;
  for (const Case& c :
       {Case{Pace::Unlimited(), UINT64_MAX, false, budget},
        Case{Pace::Unlimited(), UINT64_MAX, true, budget}, Case{Pace::Unlimited(), 300, false, 300},
        Case{Pace::PointsPerSecond(1000), UINT64_MAX, false, 4},
        Case{Pace::PointsPerSecond(1000), 3, true, 3}}) {
    PacedService service(1ms);
    service.Watch(total, 0);
    service.StartAt(c.pace);
    NoInput input;
    Keyboard keyboard(input);
    // Plays a loop whose passes take 1 us each, by setting its start back by as many microseconds
    // as it was given passes. The budget goes 1, 4, 16, 64, 256, then 1000 and not 1024, as the
    // interval caps it; the sixth round shows that it stays there.
    for (int i = 0; i < 6; ++i) {
      const Clock::time_point now = Clock::now();
      service.LoopResumed(now - service.PollBudget() * 1us);
      service.Begin(now);
    }
    ASSERT_EQ(service.PollBudget(), budget);
    EXPECT_EQ(service.Resume(keyboard, c.keys_pushed, c.largest_step), c.passes);
    // A pass that finds keys polls once more when it has read them.
    EXPECT_EQ(keyboard.PollsUntilService(), c.passes + (c.keys_pushed ? 1 : 0));
    // The next budget is measured from the passes the loop was let make.
    EXPECT_EQ(service.PollBudget(), c.passes);
  }
}

TEST(PacedServiceTest, TheTitleTellsWhatTheServiceWatches) {
  const std::int64_t total = 2500;
  PacedService service(1ms);
  service.Watch(total, 7, PointSource::kFair);
  service.StartAt(Pace::PointsPerSecond(10'000));
  EXPECT_EQ(service.Title(),
            "pidemo | 2,500 points | pace: 10,000 points/s | seed 7 | source fair | "
            "Ctrl+F11 slower, Ctrl+F12 faster, Alt+Pause pause, Ctrl+F5 screenshot");
  // The news takes the place of the key help; the rest of the title stays.
  EXPECT_EQ(service.Title("saved pidemo-7-2500.png"),
            "pidemo | 2,500 points | pace: 10,000 points/s | seed 7 | source fair | "
            "saved pidemo-7-2500.png");
}

}  // namespace
}  // namespace pidemo
