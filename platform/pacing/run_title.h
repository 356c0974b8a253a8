#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "estimator/sampling/point_source.h"
#include "platform/pacing/pace.h"
#include "platform/pacing/run_state.h"

namespace pidemo {

// What the run's title tells about it: the window's title bar, the page's
// status line.
struct TitleFacts {
  std::uint32_t Seed = 0;
  // Named after the seed unless it is the demonstration's own.
  PointSource Source = PointSource::kOriginal;
  std::int64_t TotalCount = 0;
  Pace CurrentPace = Pace::Unlimited();
  // Points a second, once measured.
  std::optional<double> MeasuredRate;
  RunState State = RunState::kSampling;
  // Said for a moment in place of the keys (a screenshot's name, or why it
  // could not be saved); empty otherwise.
  std::string Notice;
  // False where there is no keyboard (a touch screen, whose buttons do
  // what the keys would): the keys are then left out, and a stopped run
  // asks for a tap in place of a key.
  bool NamesKeys = true;
};

// The title as one line of fields, the exact count first, then the state,
// the pace, the seed (and the source of points, when not the original) and
// the keys that apply (or the notice, or neither), e.g.
//   "pidemo | 1,234,567 points | pace: 10,000 points/s, measured 9,998 points/s | seed 0 |
//    Ctrl+F11 slower, Ctrl+F12 faster, Alt+Pause pause, Ctrl+F5 screenshot"
//   "pidemo | 2,500 points | stopped: press a key to end | seed 0 | Ctrl+F5 screenshot"
//   "pidemo | 2,500 points | stopped: press a key to end | seed 0 | source fair | ..."
std::string RunTitle(const TitleFacts& facts);

}  // namespace pidemo
