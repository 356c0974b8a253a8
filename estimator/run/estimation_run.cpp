#include "estimator/run/estimation_run.h"

#include <cstdint>
#include <span>

#include "estimator/run/key_polling.h"
#include "estimator/run/sampling_loop.h"
#include "estimator/sampling/fine_scale.h"
#include "runtime/range_check.h"

namespace pidemo {
namespace {

// Run-time error locations of the estimator's range checks.
constexpr std::uint16_t kSegment = 0x0002;
constexpr CodeLocation kRectangleSite{kSegment, 0x0010};
constexpr CodeLocation kCircleSite{kSegment, 0x0020};
constexpr CodeLocation kLabelSite{kSegment, 0x0030};
constexpr CodeLocation kRandomBoundSite{kSegment, 0x0040};

// The labels drawn before the exact value of Pi.
constexpr std::size_t kLabelsAbovePi = 3;

}  // namespace

EstimationRun::EstimationRun(GraphicsSurface& surface, Keyboard& keyboard, TimeOfDaySource& clock)
    : SampledRun(surface), surface_(surface), keyboard_(keyboard), clock_(clock) {}

int EstimationRun::Execute() {
  StartUp();
  Sample();
  Finish();
  return 0;
}

void EstimationRun::StartUp() {
  if (fixed_random_seed_) {
    Random.RandomSeed = *fixed_random_seed_;
  } else {
    Random.SeedFromClock(clock_.Now());
  }
  GraphDriver = GraphicsSurface::kDetect;
  // A failed start is not looked at here: the next drawing call ends the
  // program with the graphics error.
  surface_.InitGraph(GraphDriver, GraphMode, kDriverDirectory);
  surface_.SetBkColor(0);
  surface_.SetColor(kWhite);

  const std::int32_t max_y = surface_.GetMaxY();
  Side = max_y - 1;
  SampleRange = Side * FineScale;
  Radius = SampleRange / 4;
  Centre = Radius * 2;
  // 32-bit signed arithmetic wraps; C++ leaves a signed overflow undefined,
  // so the product is taken unsigned. It wraps from a screen 1856 high on,
  // where the first draw stops the run anyway.
  RadiusSquared = static_cast<std::int32_t>(static_cast<std::uint32_t>(Radius) *
                                            static_cast<std::uint32_t>(Radius));

  const std::int16_t edge = CheckedCoordinate(max_y - 1, kRectangleSite);
  surface_.Rectangle(0, 0, edge, edge);
  // A quarter of the side as radius: about half the square's width across,
  // not inscribed. The factor 16 of the estimate follows from it.
  surface_.Circle(CheckedCoordinate(max_y / 2, kCircleSite),
                  CheckedCoordinate(max_y / 2, kCircleSite), CheckedWord(max_y / 4, kCircleSite));
  TotalCount = 0;
  InsideCount = 0;
  const std::int16_t column = CheckedCoordinate(Side, kLabelSite);
  const std::span<const PanelLabel> labels(kPanelLabels);
  for (const PanelLabel& label : labels.first(kLabelsAbovePi)) {
    surface_.OutTextXY(column, label.Y, label.Text);
  }
  Panel.DrawPiConstant(column);
  for (const PanelLabel& label : labels.subspan(kLabelsAbovePi)) {
    surface_.OutTextXY(column, label.Y, label.Text);
  }
  // The last fine position, Side * 100, is drawable: it lands on the pixel
  // just right of (or below) the square's edge.
  SampleRange = SampleRange + 1;
}

void EstimationRun::Sample() {
  // The bound is handed over as 16 bits; a screen too tall for that stops
  // at the first draw, after the frame is drawn.
  const std::uint16_t bound = CheckedWord(SampleRange, kRandomBoundSite);
  thread_share_ += RunSamplingLoop(*this, bound, surface_, keyboard_, sampling_);
}

void EstimationRun::Finish() {
  while (PollKey(keyboard_) == 0) keyboard_.AwaitInput();
  surface_.CloseGraph();
}

}  // namespace pidemo
