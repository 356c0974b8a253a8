#pragma once

#include <string>
#include <string_view>

struct SDL_Window;
struct SDL_SysWMmsg;

namespace pidemo {

// The ends of an X11 window that SDL does not report, and that Xlib's own
// handlers would turn into several lines of X error text and exit status 1:
//
// - Another client destroys the window (as a window manager's "destroy" or a
//   test's XDestroyWindow): the X server reports DestroyNotify, and
//   X11WindowDestroyed() turns true; the window then asks the run to end as
//   if it had been closed (status 0). Requests on the window until then, and
//   SDL's own destroying of it, fail with BadWindow or BadDrawable: those
//   errors are ignored.
// - pidemo's connection breaks. When the display still takes a new
//   connection, another client ended ours (as xkill does): that too is a
//   close, and the program ends at once with status 0. Otherwise the X
//   server is gone: DisplayLostMessage goes to standard error, and the
//   program ends at once with status 1. Xlib allows no return from a broken
//   connection, and the run has nothing to save. A write that meets the
//   closed connection before Xlib has read that it is closed would raise
//   SIGPIPE and end the program by it: SIGPIPE is ignored from the start of
//   the watch on, so that the write fails and Xlib reports the broken
//   connection as above. The window program writes to no pipe that would
//   want it.
//
// Xlib's handlers are process-wide, and SDL's video is one per process: so is
// the watch. Other X errors go to the handler that was there before.

// Starts watching the window when SDL made it on X11 (after its renderer,
// which may make the window anew); does nothing on any other video driver.
void StartWatchingX11Window(SDL_Window* window);
// After the window is destroyed and before SDL's video stops: the errors
// still to come about the window are taken, then nothing is watched.
void StopWatchingX11Window();
// Every SDL_SYSWMEVENT's message: the window's DestroyNotify is among them.
void NoteX11Event(const SDL_SysWMmsg* message);
// The watched window was destroyed by another client.
bool X11WindowDestroyed();

// The one line for a lost display, with the display's name quoted so that
// the line stays one line whatever DISPLAY holds.
//   DisplayLostMessage(":0") == "pidemo: lost the X display \":0\"\n"
std::string DisplayLostMessage(std::string_view display_name);

}  // namespace pidemo
