#pragma once

#include <cstdint>
#include <vector>

#include "apps/pidemo-batch/batch_report.h"
#include "estimator/panel/statistics_panel.h"
#include "figure/figure_layout.h"

namespace pidemo {

// The run's estimate at each refresh, thinned for the figure.
class FigureRecorder final : public PanelObserver {
 public:
  explicit FigureRecorder(std::uint64_t points);
  void OnRefresh(const PanelRefresh& refresh) override;
  const ThinnedCurve& Curve() const { return curve_; }

 private:
  ThinnedCurve curve_;
};

// One source's estimates, for the figure.
struct SourceCurve {
  PointSource Source;
  ThinnedCurve Estimates;
};

// What the convergence figure of a finished run shows: its own curve and
// the other sources' (see AlongsideRuns), and lines at Pi and where each source
// settles (the original and the fair source over their whole period for
// the seed's parity when known, else the original at its two-draw
// expectation and the fair source at the lattice count; the Halton points
// at the lattice count), with the seed and the screen in the title.
FigureContent BatchFigureContent(const BatchOutcome& outcome, const ThinnedCurve& own,
                                 const std::vector<SourceCurve>& others);

}  // namespace pidemo
