// pidemo-batch: the estimation of pidemo without a window; see --help.

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <variant>

#include "apps/pidemo-batch/animation_totals.h"
#include "apps/pidemo-batch/batch_options.h"
#include "apps/pidemo-batch/batch_report.h"
#include "apps/pidemo-batch/batch_run.h"
#include "apps/pidemo-batch/progress_bar.h"
#include "apps/pidemo-batch/refresh_series.h"
#include "graphics/display_device.h"
#include "graphics/graphics_surface.h"
#include "platform/atomic_file.h"
#include "platform/gif_writer.h"
#include "platform/interrupt_signal.h"
#include "platform/palette.h"
#include "platform/png_writer.h"
#include "runtime/program_termination.h"

namespace pidemo {
namespace {

// Hundredths of a second each frame of --animate is shown; the last one,
// the run's end, is held.
constexpr int kFrameDelay = 8;
constexpr int kLastFrameDelay = 400;

void PrintError(const std::string& message) {
  std::fprintf(stderr, "pidemo-batch: %s\n", message.c_str());
}

int RunAndReport(const BatchOptions& options) {
  // Every output file is created, empty and under its temporary name,
  // before the run starts: a path that cannot be written is bad usage,
  // found before any time is spent, and leaves nothing behind.
  std::optional<AtomicFile> png_file;
  std::optional<AtomicFile> series_file;
  std::optional<AtomicFile> animation_file;
  if (options.PngPath) png_file.emplace(*options.PngPath);
  if (options.SeriesPath) series_file.emplace(*options.SeriesPath);
  if (options.AnimationPath) animation_file.emplace(*options.AnimationPath);

  std::optional<RefreshSeries> series;
  if (series_file) series.emplace(SeriesFormatFor(*options.SeriesPath), series_file->Stream());
  HeadlessDisplay display(options.Screen);
  GraphicsSurface surface(display);
  ProgressBar progress(::isatty(STDERR_FILENO) ? stderr : nullptr, options.Points,
                       ProgressBar::Clock::now());
  // The animation's frames are written as the run reaches them; the last
  // one, held longer, is the final screen.
  std::optional<AnimatedGifWriter> animation;
  PictureStops frames;
  if (animation_file) {
    animation.emplace(animation_file->Stream(), options.Screen.Width, options.Screen.Height,
                      kDefaultPalette);
    frames.Totals = AnimationTotals(options.Points, options.AnimationFrames);
    frames.Take = [&](std::uint64_t) { animation->AddFrame(surface.Pixels(), kFrameDelay); };
  }
  const BatchOutcome outcome = RunBatch(options, surface, series ? &*series : nullptr, progress,
                                        animation ? &frames : nullptr);
  progress.Erase();
  if (animation) {
    animation->AddFrame(surface.Pixels(), kLastFrameDelay);
    animation->Finish();
  }

  if (png_file) {
    WriteIndexedPng(
        png_file->Stream(),
        {.Width = surface.Width(), .Height = surface.Height(), .Pixels = surface.Pixels()},
        kDefaultPalette);
  }
  // An interrupt after the sampling still keeps every old file as it was.
  if (TakeInterruptRequest()) RaiseCtrlBreak();
  if (png_file) png_file->Commit();
  if (series_file) series_file->Commit();
  if (animation_file) animation_file->Commit();

  const std::string report =
      options.Format == ReportFormat::kJson ? JsonReport(outcome) : TextReport(outcome);
  std::fputs(report.c_str(), stdout);
  std::fflush(stdout);
  if (!outcome.Message.empty()) std::fprintf(stderr, "%s\n", outcome.Message.c_str());
  return outcome.ExitStatus;
}

}  // namespace
}  // namespace pidemo

int main(int argc, char** argv) {
  using namespace pidemo;
  InstallInterruptHandler();
  const auto command_line = ParseCommandLine(argc, argv);
  if (const auto* exit = std::get_if<CommandLineExit>(&command_line)) {
    std::fputs(exit->Output.c_str(), stdout);
    std::fputs(exit->Error.c_str(), stderr);
    return exit->Status;
  }
  try {
    return RunAndReport(std::get<BatchOptions>(command_line));
  } catch (const OutputFileError& error) {
    PrintError(error.what());
    return kUsageStatus;
  } catch (const PngWriteError& error) {
    PrintError(std::string("cannot write the picture: ") + error.what());
    return kUsageStatus;
  } catch (const GifWriteError& error) {
    PrintError(std::string("cannot write the animation: ") + error.what());
    return kUsageStatus;
  } catch (const ProgramTermination& termination) {
    std::fputs(termination.Message().c_str(), stderr);
    return termination.ExitStatus();
  }
}
