/*
 * Runs the other point sources in the background, a thread each, while the caller goes on with its
 * own run. The constructor prepares the runs and starts the threads; Finish joins them and
 * collects their curves, and the destructor tells those still going to stop and joins them. A
 * thread writes only to its own Run, which is read after the join, so the one flag they share is
 * the atomic abandoned_.
 */
#include "apps/pidemo-batch/alongside_runs.h"

#include <new>
#include <system_error>

#include "apps/pidemo-batch/batch_run.h"
#include "apps/pidemo-batch/progress_bar.h"
#include "estimator/parallel_sampling.h"
#include "graphics/display_device.h"
#include "graphics/graphics_surface.h"
#include "platform/interrupt_signal.h"

namespace pidemo {

AlongsideRuns::AlongsideRuns(const BatchOptions& options) {
  for (const NamedPointSource& named : kPointSources) {
    if (named.Source == options.Source) continue;
    runs_.push_back({named.Source, ConvergenceRecorder(options.Points), nullptr});
  }
  threads_.reserve(runs_.size());
  // The interrupt is looked at, not taken: the main run takes it.
  const auto ends_early = [this] { return abandoned_.load() || InterruptRequested(); };
  try {
    // The threads keep references to their Run, so runs_ must be complete before the first one
    // starts: a later push_back could move the elements.
    for (Run& run : runs_) {
      BatchOptions alongside = options;
      alongside.Source = run.Source;
      // Every refresh is recorded, so every point is sampled.
      alongside.Method = CountingMethod::kSampleEveryPoint;
      threads_.emplace_back([alongside, ends_early, &run] {
        try {
          HeadlessDisplay display(alongside.Screen);
          GraphicsSurface surface(display);
          ProgressBar silent(nullptr, alongside.Points, ProgressBar::Clock::now());
          RunBatch(alongside, surface, &*run.Recorder, silent, nullptr, ends_early);
        } catch (...) {
          // An exception that left the thread's function would end the program; it is kept for
          // Finish to rethrow on the caller's thread.
          run.Failure = std::current_exception();
        }
      });
    }
  } catch (const std::system_error& error) {
    abandoned_ = true;
    JoinAll();
    throw ThreadStartError(static_cast<unsigned>(runs_.size()), error.code().message());
  } catch (const std::bad_alloc&) {
    // The destructor will not run, and a thread left unjoined would end
    // the program at once.
    abandoned_ = true;
    JoinAll();
    throw ThreadStartError(static_cast<unsigned>(runs_.size()), "not enough memory");
  }
}

AlongsideRuns::~AlongsideRuns() {
  abandoned_ = true;
  JoinAll();
}

void AlongsideRuns::JoinAll() {
  for (std::thread& thread : threads_) {
    // A joined thread is no longer joinable, so the destructor may call this again after Finish.
    if (thread.joinable()) thread.join();
  }
}

std::vector<SourceCurve> AlongsideRuns::Finish() {
  JoinAll();
  std::vector<SourceCurve> curves;
  for (const Run& run : runs_) {
    if (run.Failure) std::rethrow_exception(run.Failure);
    curves.push_back({run.Source, run.Recorder->Curve()});
  }
  return curves;
}

}  // namespace pidemo
