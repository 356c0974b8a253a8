/*
 * Plays scripts of asks and looks against FullScreenToggles, with plain key counts in place of a
 * real queue. A change falls due once the keys taken reach the count given with the latest toggle,
 * and only if an odd number of toggles has gathered by then.
 */
#include "platform/sdl/full_screen_toggles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pidemo {
namespace {

// A toggle asked with the keys queued so far, or a look with the keys the
// run has taken: whether the window changes then.
struct Step {
  enum Kind { kAsk, kLook } What;
  std::uint64_t Keys;
  // Compared for looks only; the asks leave it false.
  bool Changes = false;
};

TEST(FullScreenTogglesTest, ChangesOnceTheRunHasTheKeysAndMergesTheTogglesAskedMeanwhile) {
  using enum Step::Kind;
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // In the fifth case the toggle asked at 4 moves the goal: the look at 3 still waits, and at 4
  // the three toggles merge into one change.
  const Case cases[] = {
      {"nothing asked", {{kLook, 0}, {kLook, 5}}},
      {"one toggle, after its own key", {{kAsk, 1}, {kLook, 0}, {kLook, 1, true}, {kLook, 1}}},
      {"two merged: no change", {{kAsk, 1}, {kAsk, 2}, {kLook, 2}, {kLook, 3}}},
      {"three merged: one change",
       {{kAsk, 1}, {kAsk, 2}, {kAsk, 3}, {kLook, 2}, {kLook, 3, true}, {kLook, 3}}},
      {"the keys before the last toggle are waited for",
       {{kAsk, 1}, {kAsk, 2}, {kLook, 1}, {kAsk, 4}, {kLook, 3}, {kLook, 4, true}}},
      {"a toggle after a change waits for its own key",
       {{kAsk, 1}, {kLook, 1, true}, {kAsk, 2}, {kLook, 1}, {kLook, 2, true}}},
      {"after a merge that changed nothing, the next toggle starts anew",
       {{kAsk, 1}, {kAsk, 2}, {kLook, 2}, {kAsk, 3}, {kLook, 3, true}}},
      {"a key dropped by a full queue is not waited for",
       {{kAsk, 16}, {kAsk, 16}, {kAsk, 16}, {kLook, 16, true}}},
  };
  for (const Case& c : cases) {
    // Fresh for each case, since the steps of a case build on one another.
    FullScreenToggles toggles;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      if (step.What == kAsk) {
        toggles.Ask(step.Keys);
      } else {
        EXPECT_EQ(toggles.ChangeDue(step.Keys), step.Changes) << c.what << ", step " << i;
      }
    }
  }
}

TEST(FullScreenTogglesTest, ClearedTogglesAreForgotten) {
  FullScreenToggles toggles;
  toggles.Ask(1);
  toggles.Clear();
  // One key taken would have made the toggle due, so the false comes from Clear.
  EXPECT_FALSE(toggles.ChangeDue(1));
  toggles.Ask(1);
  EXPECT_TRUE(toggles.ChangeDue(1)) << "and new ones wait for their keys as ever";
}

}  // namespace
}  // namespace pidemo
