#pragma once

#include <atomic>
#include <exception>
#include <optional>
#include <thread>
#include <vector>

#include "apps/pidemo-batch/batch_options.h"
#include "apps/pidemo-batch/convergence_plot.h"

namespace pidemo {

// The sources the figure shows beside the run's own: the run of `options`
// with each of them instead (the same seed, screen and points), a whole
// pidemo-batch run on a screen in memory of its own, on a thread of its
// own, its refreshes recorded. They start at once; an interrupt ends them
// as it ends the main run, and so does leaving them without Finish.
// options.Seed or options.Time must be set, so that every run starts from
// the same seed. Throws ThreadStartError when a thread cannot start.
class AlongsideRuns {
 public:
  explicit AlongsideRuns(const BatchOptions& options);
  // Ends the runs that are still going, as Ctrl-Break would.
  ~AlongsideRuns();
  AlongsideRuns(const AlongsideRuns&) = delete;
  AlongsideRuns& operator=(const AlongsideRuns&) = delete;

  // Waits for every run; throws on how one of them ended, when it was not
  // the normal end or a run-time error (an interrupt).
  std::vector<SourceCurve> Finish();

 private:
  struct Run {
    PointSource Source;
    std::optional<ConvergenceRecorder> Recorder;
    std::exception_ptr Failure;
  };
  void JoinAll();

  std::vector<Run> runs_;
  std::vector<std::thread> threads_;
  std::atomic<bool> abandoned_{false};
};

}  // namespace pidemo
