/*
 * Runs the other point sources on threads of their own while the main run goes on, and collects
 * their curves. The constructor fills runs_ and then starts one thread for each entry; a thread
 * writes only its own Run and counts itself in ended_ under the mutex. Finish waits for that
 * count, joins, and then reads the results, so the totals are meaningful only after it. Setting
 * abandoned_ asks the threads to stop early.
 */
#include "apps/pidemo-batch/alongside_runs.h"

#include <chrono>
#include <new>
#include <system_error>

#include "apps/pidemo-batch/batch_run.h"
#include "apps/pidemo-batch/sampling_work.h"
#include "estimator/sampling/parallel_sampling.h"
#include "graphics/display_device.h"
#include "graphics/graphics_surface.h"
#include "platform/system/interrupt_signal.h"

namespace pidemo {

AlongsideRuns::AlongsideRuns(const BatchOptions& options, RunProgress& progress) {
  for (const NamedPointSource& named : kPointSources) {
    if (named.Source == options.Source) continue;
    runs_.push_back({named.Source, FigureRecorder(options.Points), nullptr, {}, 0});
  }
  threads_.reserve(runs_.size());
  // The interrupt is looked at, not taken: the main run takes it.
  const auto ends_early = [this] { return abandoned_.load() || InterruptRequested(); };
  try {
    for (std::size_t i = 0; i < runs_.size(); ++i) {
      // The thread keeps this reference, which holds because runs_ is complete before the first
      // thread starts and does not grow afterwards.
      Run& run = runs_[i];
      const std::size_t source = i + 1;
      const BatchOptions alongside = AlongsideOptions(options, run.Source);
      threads_.emplace_back([this, alongside, ends_early, &run, &progress, source] {
        try {
          HeadlessDisplay display(alongside.Screen);
          GraphicsSurface surface(display);
          const BatchOutcome outcome = RunBatch(
              alongside, surface, &*run.Recorder,
              [&](std::uint64_t total) {
                progress.Reached(source, total, RunProgress::Clock::now());
              },
              nullptr, ends_early);
          run.Shared = outcome.SharedAmongThreads;
          run.Points = static_cast<std::uint64_t>(outcome.TotalCount);
        } catch (...) {
          // An exception leaving a thread's function would end the program, so it is kept for
          // Finish to rethrow.
          run.Failure = std::current_exception();
        }
        progress.Ended(source);
        const std::lock_guard lock(ended_mutex_);
        ++ended_;
        ended_changed_.notify_all();
      });
    }
  } catch (const std::system_error& error) {
    // Set before joining, or the join would wait for the threads already started to sample all
    // their points.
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
    // Threads that Finish has joined are no longer joinable, so the destructor can call this
    // again.
    if (thread.joinable()) thread.join();
  }
}

std::vector<SourceCurve> AlongsideRuns::Finish(const std::function<void()>& while_waiting) {
  for (;;) {
    {
      std::unique_lock lock(ended_mutex_);
      if (ended_changed_.wait_for(lock, std::chrono::milliseconds(50),
                                  [this] { return ended_ == threads_.size(); })) {
        break;
      }
    }
    // Called with the mutex released, so a slow callback does not hold up threads that are ending.
    while_waiting();
  }
  JoinAll();
  std::vector<SourceCurve> curves;
  for (const Run& run : runs_) {
    // Goes by the order of runs_, not of time: if several runs failed, the first in that order is
    // reported.
    if (run.Failure) std::rethrow_exception(run.Failure);
    curves.push_back({run.Source, run.Recorder->Curve()});
  }
  return curves;
}

ThreadShare AlongsideRuns::SharedAmongThreads() const {
  ThreadShare shared;
  for (const Run& run : runs_) shared += run.Shared;
  return shared;
}

std::uint64_t AlongsideRuns::Points() const {
  std::uint64_t points = 0;
  for (const Run& run : runs_) points += run.Points;
  return points;
}

}  // namespace pidemo
