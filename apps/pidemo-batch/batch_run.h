#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "apps/pidemo-batch/batch_options.h"
#include "apps/pidemo-batch/batch_report.h"
#include "estimator/panel/statistics_panel.h"
#include "graphics/graphics_surface.h"

namespace pidemo {

// The estimation run of pidemo, made on `surface` (a screen in memory of
// options.Screen, which the caller keeps to save the picture) with:
// - RandomSeed from options.Seed, else from the clock reading options.Time,
//   else from the real clock, read once;
// - a keyboard on which a key arrives in pass options.Points, so that the
//   sampling stops after exactly that many points, and another one at once
//   after it, so that the run ends;
// - every refresh of the panel told to `series`, when not null.
// About every four million points `progress` is told the run's total (on
// the caller's thread), and an interrupt (see InstallInterruptHandler),
// taken, becomes a Ctrl-Break, so that the run ends within milliseconds,
// the way pidemo ends on one; with `ends_early`, its answer takes the
// interrupt's place.
//
// A run-time error ends the run, not the report: it is recorded in the
// outcome, with the counts and the picture as it left them. Every other
// end but the normal one (Ctrl-Break, the graphics error) is thrown on as
// the ProgramTermination it is.
//
// At each of stops->Totals below options.Points (increasing), when exactly
// that many points are sampled, stops->Take is called with the total; the
// surface is then the screen a run stopped there leaves, panel included
// (what --png gives with --points at that total).
struct PictureStops {
  std::vector<std::uint64_t> Totals;
  std::function<void(std::uint64_t total)> Take;
};
BatchOutcome RunBatch(const BatchOptions& options, GraphicsSurface& surface, PanelObserver* series,
                      const std::function<void(std::uint64_t total)>& progress,
                      const PictureStops* stops = nullptr,
                      const std::function<bool()>& ends_early = nullptr);

}  // namespace pidemo
