/*
 * Runs whole estimations with a PeriodicService between the keyboard and a scripted input, and
 * checks that it ticks often enough without changing what the run does. Polls go from Keyboard
 * through the service to the script, and at a tick the callback receives the keyboard and may push
 * keys into it. Results are compared with a run that has no such service, and the counts recorded
 * at the ticks show how far apart they come.
 */
#include "apps/pidemo-batch/periodic_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "estimator/run/estimation_run.h"
#include "estimator/run/scripted_input.h"
#include "graphics/display_device.h"
#include "graphics/graphics_surface.h"
#include "runtime/program_termination.h"
#include "runtime/time_of_day.h"
#include "tests/estimator/run/run_rig.h"

namespace pidemo {
namespace {

using Key = ScriptedKey;
constexpr std::uint8_t kF1 = 0x3B;

// A whole run whose keyboard is serviced through a PeriodicService around
// a script; each tick records the count it saw.
struct TickingRig {
  explicit TickingRig(std::uint64_t period,
                      const std::function<void(Keyboard&, std::int64_t)>& extra = {})
      : surface(display),
        ticking(script, period,
                [this, extra](Keyboard& keys) {
                  ticks.push_back(run.TotalCount);
                  if (extra) extra(keys, run.TotalCount);
                }),
        keyboard(ticking),
        run(surface, keyboard, clock) {}

  // Members are constructed in this order, whatever the initializer list says. Each one is handed
  // to others further down, so moving a line can pass on an object that does not exist yet.
  HeadlessDisplay display{ScreenSize{640, 480}};
  GraphicsSurface surface;
  ScriptedInput script;
  PeriodicService ticking;
  Keyboard keyboard;
  FixedTimeOfDay clock{TimeOfDay{}};
  EstimationRun run;
  std::vector<std::int64_t> ticks;
};

TEST(PeriodicServiceTest, KeysArriveInTheSamePassesWhateverThePeriod) {
  // An extended key that must not stop, a stop in pass 700 as if two keys
  // came together, and the end in the pass after.
  const auto script = [](ScriptedInput& input) {
    input.At(10, {Key::Extended(kF1)})
        .At(700, {Key::Character('s'), Key::Character('t')})
        .At(701, {Key::Character('e')});
  };
  testing::RunRig plain;
  script(plain.input);
  ASSERT_EQ(plain.run.Execute(), 0);
  ASSERT_EQ(plain.run.TotalCount, 700);

  // Periods 1, 2 and 7 divide 700, while 3 and 64 do not, and 1 << 20 is more polls than the run
  // makes passes. In that last case the keys have to get through without waiting for a full
  // period.
  for (const std::uint64_t period : {1u, 2u, 3u, 7u, 64u, 1u << 20}) {
    TickingRig rig(period);
    script(rig.script);
    EXPECT_EQ(rig.run.Execute(), 0) << "period " << period;
    EXPECT_EQ(rig.run.TotalCount, plain.run.TotalCount) << "period " << period;
    EXPECT_EQ(rig.run.InsideCount, plain.run.InsideCount) << "period " << period;
    EXPECT_TRUE(std::ranges::equal(rig.surface.Pixels(), plain.surface.Pixels()));
  }
}

TEST(PeriodicServiceTest, TicksComeAtLeastEveryPeriodOfPolls) {
  constexpr std::uint64_t kPeriod = 1000;
  TickingRig rig(kPeriod);
  rig.script.At(25000, {Key::Character('s')}).At(25001, {Key::Character('e')});
  rig.run.Execute();
  // The first poll is always serviced; then one pass, one poll.
  ASSERT_GE(rig.ticks.size(), 25u);
  EXPECT_EQ(rig.ticks.front(), 1);
  for (std::size_t i = 1; i < rig.ticks.size(); ++i) {
    EXPECT_LE(rig.ticks[i] - rig.ticks[i - 1], static_cast<std::int64_t>(kPeriod)) << i;
    // Equal counts are allowed, because polls go on after the stop while the total stands still.
    EXPECT_GE(rig.ticks[i], rig.ticks[i - 1]) << i;
  }
}

TEST(PeriodicServiceTest, KeyPushedAtATickActsAtOnce) {
  TickingRig rig(100, [](Keyboard& keyboard, std::int64_t total) {
    if (total >= 1000) keyboard.PushCtrlBreak();
  });
  // These keys lie far beyond the break, so a run that ignored it would end normally and reach
  // FAIL below.
  rig.script.At(1000000, {Key::Character('s')}).At(1000001, {Key::Character('e')});
  try {
    rig.run.Execute();
    FAIL() << "the Ctrl-Break should end the run";
  } catch (const ProgramTermination& termination) {
    EXPECT_EQ(termination.ExitStatus(), 255);
  }
  EXPECT_GE(rig.run.TotalCount, 1000);
  // Ticks are at most 100 passes apart, so the first one to see 1000 or more comes by 1100.
  EXPECT_LE(rig.run.TotalCount, 1100);
}

}  // namespace
}  // namespace pidemo
