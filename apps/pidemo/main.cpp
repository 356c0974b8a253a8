// pidemo: the demonstration in a window; see --help.
//
// The estimation runs on a thread of its own and the main thread keeps the
// window (some systems allow window and event calls on the main thread
// only), so presenting a frame never holds up the sampling loop.

#include <cstdio>
#include <thread>
#include <variant>

#include "apps/common/command_line_exit.h"
#include "apps/common/starting_seed.h"
#include "apps/pidemo/window_options.h"
#include "estimator/run/estimation_run.h"
#include "estimator/run/keyboard.h"
#include "graphics/graphics_surface.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window_channel.h"
#include "platform/sdl/window_loop.h"
#include "platform/sdl/window_proxy.h"
#include "platform/system/file_size_limit.h"
#include "platform/system/interrupt_signal.h"
#include "platform/system/system_clock.h"
#include "runtime/program_termination.h"

namespace {

// Every end of the run, the normal one included, as the main thread is to
// carry it out.
pidemo::ProgramTermination ExecuteToEnd(pidemo::EstimationRun& run) {
  try {
    return {run.Execute(), ""};
  } catch (const pidemo::ProgramTermination& termination) {
    return termination;
  }
}

}  // namespace

int main(int argc, char** argv) {
  pidemo::FailWritesPastTheFileSizeLimit();
  const auto command_line = pidemo::ParseCommandLine(argc, argv);
  if (const auto* exit = std::get_if<pidemo::CommandLineExit>(&command_line)) {
    return pidemo::FinishCommandLine(*exit, "pidemo");
  }
  const auto& options = std::get<pidemo::WindowOptions>(command_line);
  pidemo::SystemClock real_clock;
  const pidemo::StartingSeed start =
      pidemo::ChooseStartingSeed(options.Time, options.Seed, real_clock);

  pidemo::InstallInterruptHandler();
  pidemo::WindowChannel channel;
  pidemo::WindowProxy proxy(channel);
  pidemo::GraphicsSurface surface(proxy);
  proxy.Show(surface);
  proxy.StartAt(options.StartingPace);
  pidemo::Keyboard keyboard(proxy);
  // The clock as it read at the start: the run seeds from it, or from the
  // seed that was asked for.
  pidemo::FixedTimeOfDay clock(start.Time.value_or(pidemo::TimeOfDay{}));
  pidemo::EstimationRun run(surface, keyboard, clock);
  if (options.Seed) run.FixRandomSeed(*options.Seed);
  run.SampleWith({.Source = options.Source});
  proxy.Watch(run.TotalCount, start.Seed, options.Source);
  std::thread estimation([&] { channel.Requests.End(ExecuteToEnd(run)); });

  pidemo::SdlWindow window;
  const pidemo::ProgramTermination end = pidemo::RunWindowLoop(window, channel);
  estimation.join();
  // The window stays as the run left it until the program is gone.
  std::fputs(end.Message().c_str(), stderr);
  std::fflush(stderr);
  return end.ExitStatus();
}
