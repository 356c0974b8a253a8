#pragma once

#include <cstdint>

#include "estimator/run/estimation_run.h"
#include "estimator/run/scripted_input.h"
#include "graphics/display_device.h"
#include "graphics/graphics_surface.h"
#include "runtime/time_of_day.h"

namespace pidemo::bench {

// The run every loop benchmark measures: a 640x480 screen in memory,
// started at midnight (RandomSeed 0), its keyboard scripted to stop the
// sampling in pass `points`. Long enough that most of it comes after the
// square has turned white (about 17.5 million points), as in any run that
// is left going.
inline constexpr std::uint64_t kRunPoints = std::uint64_t{1} << 28;

struct HeadlessRun {
  explicit HeadlessRun(std::uint64_t points)
      : display(ScreenSize{640, 480}),
        surface(display),
        keyboard(input),
        clock(TimeOfDay{}),
        run(surface, keyboard, clock) {
    input.At(points, {ScriptedKey::Character('s')});
    run.StartUp();
  }

  HeadlessDisplay display;
  GraphicsSurface surface;
  ScriptedInput input;
  Keyboard keyboard;
  FixedTimeOfDay clock;
  EstimationRun run;
};

}  // namespace pidemo::bench
