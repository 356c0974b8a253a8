/*
 * Scripts keys for given passes and checks in which pass the sampling stops and with what status
 * the run ends. A pass counts its point before it polls, so a key scripted for pass n leaves
 * TotalCount at n. A run needs two separate keys, one to stop the sampling and a later one to end
 * the frozen picture.
 */
#include "estimator/run/key_polling.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/program_termination.h"
#include "tests/estimator/run/run_rig.h"

namespace pidemo {
namespace {

using testing::RunRig;
using Key = ScriptedKey;

constexpr std::uint8_t kLeftArrow = 0x4B;
constexpr std::uint8_t kF1 = 0x3B;
constexpr std::uint8_t kCtrlC = 3;

// Gives one status for both ways out, a plain return and a ProgramTermination, and checks that
// only status 255 carries the "^C" message.
int EndStatus(RunRig& rig) {
  try {
    return rig.run.Execute();
  } catch (const ProgramTermination& termination) {
    EXPECT_EQ(termination.Message(), termination.ExitStatus() == 255 ? "^C\n" : "");
    return termination.ExitStatus();
  }
}

TEST(KeyPollingTest, KeyWaitingAtTheStartStopsAfterTheFirstPoint) {
  RunRig rig;
  rig.input.At(1, {Key::Character('a')}).At(2, {Key::Character('b')});
  EXPECT_EQ(EndStatus(rig), 0);
  EXPECT_EQ(rig.run.TotalCount, 1);
}

TEST(KeyPollingTest, ExtendedKeysNeverStopTheSampling) {
  RunRig rig;
  rig.input.At(10, {Key::Extended(kLeftArrow)})
      .At(20, {Key::Extended(kF1), Key::Extended(kLeftArrow)})
      .At(30, {Key::Character('x')})
      .At(40, {Key::Extended(kF1)})
      .At(50, {Key::Character('y')});
  EXPECT_EQ(EndStatus(rig), 0);
  EXPECT_EQ(rig.run.TotalCount, 30);
}

TEST(KeyPollingTest, AServiceWithoutKeysLeavesTheNextKeyInItsPass) {
  RunRig rig;
  // An empty list makes the keyboard serve its input and find nothing. If such a service shifted
  // the count of passes, 'x' would stop the run at a total other than 2600.
  rig.input.At(5, {})
      .At(6, {})
      .At(2500, {})
      .At(2600, {Key::Character('x')})
      .At(2601, {Key::Character('y')});
  EXPECT_EQ(EndStatus(rig), 0);
  EXPECT_EQ(rig.run.TotalCount, 2600);
}

TEST(KeyPollingTest, KeysTypedTogetherStopButDoNotEnd) {
  RunRig rig;
  rig.input.At(7, {Key::Character('a'), Key::Character('b')});
  // The steps are called one by one so that the total can be checked before Finish throws for want
  // of a scripted key.
  rig.run.StartUp();
  rig.run.Sample();
  EXPECT_EQ(rig.run.TotalCount, 7);
  // 'b' was drained with 'a': the frozen picture still waits for a key.
  EXPECT_THROW(rig.run.Finish(), std::logic_error);

  RunRig ended;
  ended.input.At(7, {Key::Character('a'), Key::Character('b')}).At(8, {Key::Character('c')});
  EXPECT_EQ(EndStatus(ended), 0);
}

TEST(KeyPollingTest, CtrlCIsAnOrdinaryKey) {
  RunRig rig;
  rig.input.At(3, {Key::Character(kCtrlC)}).At(4, {Key::Character(kCtrlC)});
  EXPECT_EQ(EndStatus(rig), 0);
  EXPECT_EQ(rig.run.TotalCount, 3);
}

TEST(KeyPollingTest, CtrlBreakEndsWith255WhereverItIsRead) {
  struct Case {
    const char* what;
    std::uint64_t pass;
    std::vector<ScriptedKey> keys;
    std::int64_t points;
  };
  // The break wins even behind a key that would have stopped the sampling normally, and the screen
  // stays in graphics mode.
  const Case cases[] = {
      {"while sampling", 5, {Key::CtrlBreak()}, 5},
      {"drained behind a key", 5, {Key::Character('a'), Key::CtrlBreak()}, 5},
      {"behind an extended key", 5, {Key::Extended(kF1), Key::CtrlBreak()}, 5},
  };
  for (const Case& c : cases) {
    RunRig rig;
    rig.input.At(c.pass, c.keys);
    EXPECT_EQ(EndStatus(rig), 255) << c.what;
    EXPECT_EQ(rig.run.TotalCount, c.points) << c.what;
    EXPECT_TRUE(rig.surface.GraphicsOn()) << c.what;
  }
  RunRig frozen;
  // Here the break arrives after the sampling has stopped, so the total stays at 2.
  frozen.input.At(2, {Key::Character('a')}).At(3, {Key::CtrlBreak()});
  EXPECT_EQ(EndStatus(frozen), 255);
  EXPECT_EQ(frozen.run.TotalCount, 2);
}

}  // namespace
}  // namespace pidemo
