#pragma once

#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window_channel.h"
#include "runtime/program_termination.h"

namespace pidemo {

// The window's thread while the estimation runs on another: opens and
// closes the window when the estimation asks; every 4 ms (every 10 ms when
// no new picture has come for 100 ms) hands the window system's
// events over (keys, the close request) and shows the newest title; and
// about 60 times a second presents the newest picture, or the last one
// again when the window needs it. The estimation never waits for any of
// this but for opening and closing.
//
// Returns how the estimation ended, when it ended; the window is left as
// it is (open, after a run-time error or a Ctrl-Break).
ProgramTermination RunWindowLoop(SdlWindow& window, WindowChannel& channel);

}  // namespace pidemo
