/*
 * Plays a scripted session of the estimation with nobody at the keyboard. The keys are laid out by
 * pass number first; PeriodicService then stands between them and the Keyboard, so that its
 * callback can report progress, take pictures and turn an interrupt into Ctrl-Break while the run
 * samples. Sampling goes through the run's own Execute or, when there is an orbit, through
 * SampleToEnd, and both ways meet in the code that fills the outcome from the run's final state.
 */
#include "apps/pidemo-batch/batch_run.h"

#include <algorithm>

#include "apps/common/starting_seed.h"
#include "apps/pidemo-batch/orbit_shortcut.h"
#include "apps/pidemo-batch/periodic_service.h"
#include "apps/pidemo-batch/sampling_work.h"
#include "estimator/orbit/fair_orbit_counter.h"
#include "estimator/orbit/orbit_counter.h"
#include "estimator/orbit/orbit_fast_forward.h"
#include "estimator/run/estimation_run.h"
#include "estimator/run/keyboard.h"
#include "estimator/run/scripted_input.h"
#include "platform/system/interrupt_signal.h"
#include "platform/system/system_clock.h"
#include "runtime/program_termination.h"

namespace pidemo {
namespace {

// Often enough for a progress bar and for an interrupt to act at once,
// rarely enough to cost nothing next to the points.
constexpr std::uint64_t kPollsPerTick = std::uint64_t{1} << 22;

bool IsRunTimeError(int exit_status) {
  constexpr RunTimeErrorCode kCodes[] = {
      RunTimeErrorCode::DivisionByZero, RunTimeErrorCode::RangeCheck,
      RunTimeErrorCode::FloatingPointOverflow, RunTimeErrorCode::InvalidFloatingPointOperation};
  return std::ranges::any_of(
      kCodes, [&](RunTimeErrorCode code) { return static_cast<int>(code) == exit_status; });
}

PanelTexts PanelAsDrawn(const StatisticsPanel& panel) {
  PanelTexts texts;
  // The labels are written through an iterator with no bounds check, so kPanelLabels must not have
  // more entries than texts.Labels.
  std::ranges::transform(
      EstimationRun::kPanelLabels, texts.Labels.begin(),
      [](const EstimationRun::PanelLabel& label) { return std::string(label.Text); });
  texts.Inside = panel.InsideText();
  texts.Total = panel.TotalText();
  texts.Pi = panel.PiText();
  texts.Approximation = panel.ApproxText();
  texts.Error = panel.ErrorText();
  return texts;
}

}  // namespace

BatchOutcome RunBatch(const BatchOptions& options, GraphicsSurface& surface, PanelObserver* series,
                      const std::function<void(std::uint64_t total)>& progress,
                      const PictureStops* stops, const std::function<bool()>& ends_early) {
  BatchOutcome outcome;
  outcome.Screen = options.Screen;
  outcome.Points = options.Points;
  outcome.Source = options.Source;
  SystemClock real_clock;
  const StartingSeed start = ChooseStartingSeed(options.Time, options.Seed, real_clock);
  outcome.Seed = start.Seed;
  outcome.Time = start.Time;
  FixedTimeOfDay clock(outcome.Time.value_or(TimeOfDay{}));

  // A service of the input source with no key in the pass of each stop:
  // the loop has drawn everything that can be seen by then.
  ScriptedInput keys;
  std::vector<std::uint64_t> stop_totals;
  if (stops != nullptr) {
    for (const std::uint64_t total : stops->Totals) {
      // Relies on increasing totals. With 1000 points and totals 250, 500 and 1000, the stops are
      // 250 and 500; the end of the run is not one.
      if (total >= options.Points) break;
      keys.At(total, {});
      stop_totals.push_back(total);
    }
  }
  // A jump passes no stop: the orbit is tried only after the last one.
  const std::unique_ptr<SourceOrbit> orbit = SourceOrbitFor(options);
  if (orbit) {
    const std::uint64_t after = stop_totals.empty() ? 0 : stop_totals.back();
    for (const std::uint64_t pause : FastForwardCheckpoints(options.Points)) {
      if (pause > after) keys.At(pause, {ScriptedKey::Character('p')});
    }
  }
  keys.At(options.Points, {ScriptedKey::Character('s')})
      .At(options.Points + 1, {ScriptedKey::Character('e')});
  // The callback needs the run, but the run is built on the keyboard and the keyboard on the
  // callback's service; null marks the time before the run exists.
  const EstimationRun* watched = nullptr;
  std::size_t next_stop = 0;
  bool ended_early = false;
  PeriodicService input(keys, kPollsPerTick, [&](Keyboard& keyboard) {
    // The flag is tested first, so that one break is pushed and nothing is asked again; given
    // `ends_early`, a pending interrupt is left untaken here.
    if (!ended_early && (ends_early ? ends_early() : TakeInterruptRequest())) {
      ended_early = true;
      keyboard.PushCtrlBreak();
    }
    if (watched == nullptr) return;
    const auto total = static_cast<std::uint64_t>(watched->TotalCount);
    // Ticks also come between stops, hence the exact match; moving next_stop on keeps a total that
    // is seen again from being taken twice.
    if (next_stop < stop_totals.size() && total == stop_totals[next_stop]) {
      stops->Take(total);
      ++next_stop;
    }
    // Called unchecked, so `progress` must hold a function; an empty one would throw
    // std::bad_function_call.
    progress(total);
  });
  Keyboard keyboard(input);
  EstimationRun run(surface, keyboard, clock);
  watched = &run;
  if (options.Seed) run.FixRandomSeed(*options.Seed);
  const SamplingOptions sampling = SamplingFor(options);
  run.SampleWith(sampling);
  run.Panel.SetObserver(series);

  try {
    if (orbit) {
      // These three calls, in this order, take the place of Execute; no status is taken from them,
      // so getting past Finish counts as the normal end, 0.
      run.StartUp();
      SampleToEnd(run, surface, *orbit, options.Points);
      run.Finish();
      outcome.ExitStatus = 0;
    } else {
      outcome.ExitStatus = run.Execute();
    }
  } catch (const ProgramTermination& termination) {
    if (!IsRunTimeError(termination.ExitStatus())) throw;
    outcome.ExitStatus = termination.ExitStatus();
    std::string message = termination.Message();
    if (!message.empty() && message.back() == '\n') message.pop_back();
    outcome.Message = message;
  }
  outcome.TotalCount = run.TotalCount;
  outcome.InsideCount = run.InsideCount;
  outcome.Threads = sampling.Threads;
  outcome.SharedAmongThreads = run.SharedAmongThreads();
  outcome.Panel = PanelAsDrawn(run.Panel);
  // For 480 rows the largest y is 479 and the side looked up below is 478. No seed goes in here,
  // which is why the periods, which depend on the seed, are filled in afterwards.
  outcome.LongRun = LongRunValuesForMaxY(options.Screen.Height - 1);
  // Only from built-in tables: other screens would take a sweep of the
  // whole orbit to make them, and the report is the same however the run
  // counted.
  const std::int32_t side = options.Screen.Height - 2;
  if (outcome.LongRun && OrbitCounter::HasBuiltInTable(side)) {
    outcome.LongRun->OriginalPeriod = PeriodValue(OrbitCounter::ForSide(side, 1), outcome.Seed);
  }
  if (outcome.LongRun && FairOrbitCounter::HasBuiltInTable(side)) {
    outcome.LongRun->FairPeriod = PeriodValue(FairOrbitCounter::ForSide(side, 1), outcome.Seed);
  }
  return outcome;
}

}  // namespace pidemo
