// pidemo: the demonstration in a window. Arguments are ignored.

#include <cstdio>

#include "estimator/estimation_run.h"
#include "estimator/keyboard.h"
#include "graphics/graphics_surface.h"
#include "platform/interrupt_signal.h"
#include "platform/sdl_window.h"
#include "platform/system_clock.h"
#include "runtime/program_termination.h"

int main() {
  pidemo::InstallInterruptHandler();
  pidemo::SdlWindow window;
  pidemo::GraphicsSurface surface(window);
  window.Show(surface);
  pidemo::Keyboard keyboard(window);
  pidemo::SystemClock clock;
  pidemo::EstimationRun run(surface, keyboard, clock);
  try {
    return run.Execute();
  } catch (const pidemo::ProgramTermination& termination) {
    // The window stays as the run left it until the program is gone.
    std::fputs(termination.Message().c_str(), stderr);
    std::fflush(stderr);
    return termination.ExitStatus();
  }
}
