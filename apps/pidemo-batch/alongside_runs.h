#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "apps/pidemo-batch/batch_figure.h"
#include "apps/pidemo-batch/batch_options.h"
#include "apps/pidemo-batch/run_progress.h"
#include "estimator/run/thread_share.h"

namespace pidemo {

// The sources the figure shows beside the run's own: the run of `options`
// with each of them instead (the same seed, screen and points), a whole
// pidemo-batch run on a screen in memory of its own, on a thread of its
// own, its refreshes recorded. They start at once; an interrupt ends them
// as it ends the main run, and so does leaving them without Finish.
// options.Seed or options.Time must be set, so that every run starts from
// the same seed. Each tells `progress` how far it has got, as source 1, 2,
// ... in the order of SamplingWorkOf. Throws ThreadStartError when a
// thread cannot start.
class AlongsideRuns {
 public:
  AlongsideRuns(const BatchOptions& options, RunProgress& progress);
  // Ends the runs that are still going, as Ctrl-Break would.
  ~AlongsideRuns();
  AlongsideRuns(const AlongsideRuns&) = delete;
  AlongsideRuns& operator=(const AlongsideRuns&) = delete;

  // Waits for every run, calling `while_waiting` about every 50 ms
  // meanwhile (to show their progress); throws on how one of them ended,
  // when it was not the normal end or a run-time error (an interrupt).
  std::vector<SourceCurve> Finish(const std::function<void()>& while_waiting);
  // After Finish: how the points of every run were shared among their
  // threads, and those points.
  ThreadShare SharedAmongThreads() const;
  std::uint64_t Points() const;

 private:
  struct Run {
    PointSource Source;
    std::optional<FigureRecorder> Recorder;
    std::exception_ptr Failure;
    ThreadShare Shared;
    std::uint64_t Points = 0;
  };
  void JoinAll();

  std::vector<Run> runs_;
  std::vector<std::thread> threads_;
  std::atomic<bool> abandoned_{false};
  std::mutex ended_mutex_;
  std::condition_variable ended_changed_;
  std::size_t ended_ = 0;
};

}  // namespace pidemo
