// pidemo-batch: the estimation of pidemo without a window; see --help.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "apps/common/command_line_exit.h"
#include "apps/pidemo-batch/alongside_runs.h"
#include "apps/pidemo-batch/animation_totals.h"
#include "apps/pidemo-batch/batch_figure.h"
#include "apps/pidemo-batch/batch_options.h"
#include "apps/pidemo-batch/batch_report.h"
#include "apps/pidemo-batch/batch_run.h"
#include "apps/pidemo-batch/long_run_notice.h"
#include "apps/pidemo-batch/output_checks.h"
#include "apps/pidemo-batch/progress_bar.h"
#include "apps/pidemo-batch/refresh_series.h"
#include "apps/pidemo-batch/run_progress.h"
#include "apps/pidemo-batch/sampling_work.h"
#include "apps/pidemo-batch/thread_shortfall_notice.h"
#include "estimator/panel/panel_observers.h"
#include "estimator/panel/statistics_panel.h"
#include "figure/figure_drawing.h"
#include "graphics/display_device.h"
#include "graphics/graphics_surface.h"
#include "graphics/palette.h"
#include "platform/files/gif_writer.h"
#include "platform/files/output_file.h"
#include "platform/files/png_writer.h"
#include "platform/system/file_size_limit.h"
#include "platform/system/interrupt_signal.h"
#include "platform/system/message_text.h"
#include "platform/system/standard_descriptors.h"
#include "platform/system/system_clock.h"
#include "platform/system/termination_cleanup.h"
#include "runtime/program_termination.h"

namespace pidemo {
namespace {

// Hundredths of a second each frame of --animate is shown; the last one,
// the run's end, is held long enough to read the panel and no longer, so
// that the loop is soon back at the forming. With the 120 frames of a
// billion points from seed 0, the 83 frames before the square turns white
// (at 17.5 million) show it forming for 6.6 s.
constexpr int kFrameDelay = 8;
constexpr int kLastFrameDelay = 200;

void PrintError(const std::string& message) {
  std::fprintf(stderr, "pidemo-batch: %s\n", message.c_str());
}

// The graphics error is the only sign of a screen that does not fit in
// memory, as in the original; a person at a terminal is told why as well,
// a script reading standard error gets the one line it knows.
void ExplainFailedGraphicsStart(const ScreenSize& screen) {
  if (!::isatty(STDERR_FILENO)) return;
  PrintError("there is not enough memory for a " + std::to_string(screen.Width) + "x" +
             std::to_string(screen.Height) + " screen");
}

std::runtime_error ReportWriteFailed(int error_number) {
  return std::runtime_error(std::string("cannot write the report to standard output: ") +
                            std::strerror(error_number));
}

void WritePicture(const OutputFile& file, const GraphicsSurface& surface) {
  try {
    WriteIndexedPng(file.Stream(), surface.Picture(), kDefaultPalette);
  } catch (const PngWriteError& error) {
    throw file.WriterFailed(error);
  }
}

void WriteFigure(const OutputFile& file, const FigureLayout& figure, FigureFormat format) {
  try {
    DrawFigure(figure, format, file.Stream());
  } catch (const FigureWriteError& error) {
    throw file.WriterFailed(error);
  }
}

// Once the sampling is over, what ran on fewer threads than asked, of the
// run's own source and of those alongside.
void SayThreadShortfall(const BatchOutcome& outcome, const AlongsideRuns* alongside) {
  ThreadShare shared = outcome.SharedAmongThreads;
  auto points = static_cast<std::uint64_t>(outcome.TotalCount);
  std::size_t sources = 1;
  if (alongside != nullptr) {
    shared += alongside->SharedAmongThreads();
    points += alongside->Points();
    sources = kPointSources.size();
  }
  if (const std::optional<std::string> text =
          ThreadShortfallText(shared, points, outcome.Threads, sources)) {
    PrintError(*text);
  }
}

int RunAndReport(BatchOptions options) {
  // Every output is opened, or made empty under its temporary name, before
  // the run starts: a path that cannot be written is bad usage, found
  // before any time is spent, and leaves nothing behind.
  std::optional<OutputFile> png_file;
  std::optional<OutputFile> series_file;
  std::optional<OutputFile> animation_file;
  std::optional<OutputFile> plot_file;
  if (options.PngPath) png_file.emplace(*options.PngPath);
  if (options.SeriesPath) series_file.emplace(*options.SeriesPath);
  if (options.AnimationPath) animation_file.emplace(*options.AnimationPath);
  if (options.PlotPath) plot_file.emplace(*options.PlotPath);
  std::vector<NamedOutput> named;
  if (png_file) named.push_back({"--png", &*png_file});
  if (series_file) named.push_back({"--series", &*series_file});
  if (animation_file) named.push_back({"--animate", &*animation_file});
  if (plot_file) named.push_back({"--plot", &*plot_file});
  RefuseOneFileTwice(named);
  std::vector<OutputFile*> outputs;
  for (const NamedOutput& output : named) outputs.push_back(output.File);
  // The report would break a file written to standard output.
  const bool report_printed = std::ranges::none_of(
      outputs, [](const OutputFile* file) { return file->IsStandardOutput(); });
  if (report_printed && !IsOpenForWriting(STDOUT_FILENO)) throw ReportWriteFailed(EBADF);
  const std::vector<SourceWork> work = SamplingWorkOf(options);
  if (series_file) {
    RefuseSeriesThatCannotFit(
        *series_file,
        SeriesSizeAtLeast(
            options.SeriesAs, options.Source,
            work.front().Sampled / static_cast<std::uint64_t>(StatisticsPanel::RefreshInterval)));
  }

  // Every source's progress, on standard error: a bar on a terminal, and
  // the forecast of a long run once its pace is known. It outlives the
  // runs alongside, which tell it theirs until they are joined.
  const auto start = RunProgress::Clock::now();
  RunProgress progress(work, start);
  ProgressBar bar(::isatty(STDERR_FILENO) ? stderr : nullptr, start);
  LongRunNotice notice;
  const auto show_progress = [&] {
    const auto now = RunProgress::Clock::now();
    if (const std::optional<std::string> text = notice.Look(progress, now)) {
      bar.Erase();
      PrintError(*text);
    }
    bar.Update(progress, now);
  };

  PanelObservers observers;
  std::optional<RefreshSeries> series;
  // The figure's other sources run alongside from the same seed: one from
  // the clock is read once, here.
  std::optional<FigureRecorder> convergence;
  std::optional<AlongsideRuns> alongside;
  if (plot_file) {
    if (!options.Seed && !options.Time) options.Time = SystemClock().Now();
    convergence.emplace(options.Points);
    observers.Add(&*convergence);
  }
  HeadlessDisplay display(options.Screen);
  GraphicsSurface surface(display);
  // The animation's frames are written as the run reaches them; the last
  // one, held longer, is the final screen.
  std::optional<AnimatedGifWriter> animation;
  PictureStops frames;
  BatchOutcome outcome;
  std::vector<SourceCurve> others;
  try {
    if (series_file) {
      series.emplace(options.SeriesAs, options.Source, series_file->Stream());
      observers.Add(&*series);
    }
    if (plot_file) alongside.emplace(options, progress);
    if (animation_file) {
      animation.emplace(animation_file->Stream(), options.Screen.Width, options.Screen.Height,
                        kDefaultPalette);
      frames.Totals = AnimationTotals(options.Points, options.AnimationFrames);
      frames.Take = [&](std::uint64_t) {
        const RunProgress::Clock::time_point started = RunProgress::Clock::now();
        animation->AddFrame(surface.Pixels(), kFrameDelay);
        progress.TookFrame(0, RunProgress::Clock::now() - started);
      };
    }
    outcome = RunBatch(
        options, surface, observers.Empty() ? nullptr : &observers,
        [&](std::uint64_t total) {
          progress.Reached(0, total, RunProgress::Clock::now());
          show_progress();
        },
        animation ? &frames : nullptr);
    progress.Ended(0);
    if (alongside) others = alongside->Finish(show_progress);
    bar.Erase();
    SayThreadShortfall(outcome, alongside ? &*alongside : nullptr);
    if (animation) {
      animation->AddFrame(surface.Pixels(), kLastFrameDelay);
      animation->Finish();
    }
  } catch (const SeriesWriteError& error) {
    bar.Erase();
    throw series_file->WriteFailed(error.ErrorNumber());
  } catch (const GifWriteError& error) {
    bar.Erase();
    throw animation_file->WriterFailed(error);
  } catch (const ProgramTermination& termination) {
    bar.Erase();
    if (termination.ExitStatus() == GraphicsSurface::kNotInitializedStatus) {
      std::fputs(termination.Message().c_str(), stderr);
      ExplainFailedGraphicsStart(options.Screen);
      return termination.ExitStatus();
    }
    throw;
  }

  if (png_file) WritePicture(*png_file, surface);
  if (plot_file) {
    WriteFigure(*plot_file, LayOutFigure(BatchFigureContent(outcome, convergence->Curve(), others)),
                options.FigureAs);
  }
  // An interrupt after the sampling still keeps every old file as it was.
  if (TakeInterruptRequest()) RaiseCtrlBreak();
  // The report is out before any file changes: a report that cannot be
  // written keeps every old file, so that exit status 2 means nothing
  // changed. Only a rename that fails after it says otherwise, on standard
  // error.
  CommitOutputs(outputs, [&] {
    if (!report_printed) return;
    const std::string report =
        options.Format == ReportFormat::kJson ? JsonReport(outcome) : TextReport(outcome);
    std::fputs(report.c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) throw ReportWriteFailed(errno);
  });
  if (!outcome.Message.empty()) std::fprintf(stderr, "%s\n", outcome.Message.c_str());
  return outcome.ExitStatus;
}

}  // namespace
}  // namespace pidemo

int main(int argc, char** argv) {
  using namespace pidemo;
  OccupyClosedStandardDescriptors();
  InstallInterruptHandler();
  InstallTerminationCleanup();
  FailWritesPastTheFileSizeLimit();
  const auto command_line = ParseCommandLine(argc, argv);
  if (const auto* exit = std::get_if<CommandLineExit>(&command_line)) {
    return FinishCommandLine(*exit, "pidemo-batch");
  }
  try {
    return RunAndReport(std::get<BatchOptions>(command_line));
  } catch (const ProgramTermination& termination) {
    std::fputs(termination.Message().c_str(), stderr);
    return termination.ExitStatus();
  } catch (const std::bad_alloc&) {
    PrintError("not enough memory");
  } catch (const std::exception& error) {
    // An output that cannot be had, a thread that cannot be made, anything
    // else the system refused: one line, and, since it is caught, the
    // outputs' temporary files removed on the way out.
    PrintError(error.what());
  }
  return kUsageStatus;
}
