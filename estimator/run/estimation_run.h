#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "estimator/panel/statistics_panel.h"
#include "estimator/run/keyboard.h"
#include "estimator/run/thread_share.h"
#include "estimator/sampling/sampled_run.h"
#include "estimator/sampling/sampling_options.h"
#include "graphics/graphics_surface.h"
#include "runtime/time_of_day.h"

namespace pidemo {

// The whole demonstration: seed the random source from the clock, enter
// graphics mode, draw the square, the circle and the panel's labels, then
// throw points into the square until a key arrives, counting those inside
// the circle and raising the colour of the pixel each one lands on. The
// picture then stays frozen until a second key ends the run.
//
// The state is public and named as the demonstration names it, so that a
// caller can read the outcome (pidemo-batch) or a test can check it; what
// sampling reads and writes of it is a SampledRun.
class EstimationRun : public SampledRun {
 public:
  static constexpr std::int64_t RefreshInterval = StatisticsPanel::RefreshInterval;
  // Where graphics drivers would be loaded from; no back end of ours loads any.
  static constexpr const char* kDriverDirectory = "H:\\GRAPHICS";

  // A label of the panel, drawn at start-up at X = Side in white.
  struct PanelLabel {
    std::int16_t Y;
    std::string_view Text;
  };
  // The panel's labels top to bottom, each text exactly as drawn; the exact
  // value of Pi goes between the third and the fourth.
  static constexpr std::array<PanelLabel, 5> kPanelLabels = {{
      {25, " Ilosc p. w kole :"},
      {55, " Ilosc p. w kwadr.:"},
      {85, " Wartosc Pi :"},
      {115, " Przyblizenie Pi :"},
      {145, " Blad : "},
  }};

  EstimationRun(GraphicsSurface& surface, Keyboard& keyboard, TimeOfDaySource& clock);

  // Start-up then sets RandomSeed to this instead of reading the clock, so
  // that a run can be repeated from any 32-bit seed, those that no time of
  // day gives included. Call before StartUp.
  void FixRandomSeed(std::uint32_t random_seed) { fixed_random_seed_ = random_seed; }

  // How the sampling loop computes its passes (estimator/sampling/sampling_options.h):
  // by default on the fastest path, on the caller's thread alone. Every
  // choice gives the same run. Call before Sample.
  void SampleWith(SamplingOptions options) { sampling_ = options; }

  // StartUp, Sample, Finish; returns the exit status of a normal end, 0.
  // Every other end is a ProgramTermination.
  int Execute();

  void StartUp();
  // The sampling loop: returns after the pass whose poll found a key.
  void Sample();
  // Waits for the second key and leaves graphics mode.
  void Finish();

  // How the passes of every Sample so far were shared among the threads
  // the options give.
  const ThreadShare& SharedAmongThreads() const { return thread_share_; }

  std::int16_t GraphDriver = 0;
  std::int16_t GraphMode = 0;

 private:
  GraphicsSurface& surface_;
  Keyboard& keyboard_;
  TimeOfDaySource& clock_;
  std::optional<std::uint32_t> fixed_random_seed_;
  SamplingOptions sampling_;
  ThreadShare thread_share_;
};

}  // namespace pidemo
