#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "estimator/run/estimation_run.h"
#include "estimator/run/scripted_input.h"
#include "estimator/sampling/sampling_kernel.h"
#include "graphics/display_device.h"
#include "graphics/graphics_surface.h"
#include "runtime/time_of_day.h"

namespace pidemo::testing {

// A whole run without a window: a screen in memory, a scripted keyboard and
// a clock that reads midnight, so RandomSeed starts at 0.
struct RunRig {
  explicit RunRig(std::optional<ScreenSize> screen = ScreenSize{640, 480}, TimeOfDay time = {})
      : display(screen),
        surface(display),
        keyboard(input),
        clock(time),
        run(surface, keyboard, clock) {}

  // Stops the sampling in the given pass and ends the run right after.
  RunRig& StopAfter(std::uint64_t points) {
    input.At(points, {ScriptedKey::Character('s')}).At(points + 1, {ScriptedKey::Character('e')});
    return *this;
  }

  std::vector<std::uint8_t> Picture() const {
    return {surface.Pixels().begin(), surface.Pixels().end()};
  }

  // The run's values and pixels, as the sampling loop hands them to a block.
  SamplingGeometry Geometry() {
    return {static_cast<std::uint16_t>(run.SampleRange),
            run.Centre,
            run.RadiusSquared,
            surface.MutablePixels().data(),
            surface.Width(),
            surface.Height()};
  }

  HeadlessDisplay display;
  GraphicsSurface surface;
  ScriptedInput input;
  Keyboard keyboard;
  FixedTimeOfDay clock;
  EstimationRun run;
};

}  // namespace pidemo::testing
