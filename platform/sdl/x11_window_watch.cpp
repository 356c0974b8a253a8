#include "platform/sdl/x11_window_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <xcb/xcb.h>
#endif

namespace pidemo {

std::string DisplayLostMessage(std::string_view display_name) {
  std::string quoted = "\"";
  for (const char c : display_name) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (code < 0x20 || code == 0x7F) {
      constexpr char kHex[] = "0123456789ABCDEF";
      quoted += "\\x";
      quoted += kHex[code >> 4];
      quoted += kHex[code & 0xF];
    } else {
      quoted += c;
    }
  }
  return "pidemo: lost the X display " + quoted + "\"\n";
}

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// The X window watched, 0 for none; set and read on the window's thread,
// atomic so that nothing depends on which thread Xlib reports on.
std::atomic<Window> watched_window{0};
Display* watched_display = nullptr;
std::atomic<bool> window_destroyed{false};
XErrorHandler earlier_error_handler = nullptr;

// A request on the watched window that finds no window there is ignored:
// another client destroyed it, which DestroyNotify tells.
int OnProtocolError(Display* display, XErrorEvent* error) {
  const Window window = watched_window.load();
  const bool names_no_window = error->error_code == BadWindow || error->error_code == BadDrawable;
  if (window != 0 && error->resourceid == window && names_no_window) return 0;
  return earlier_error_handler != nullptr ? earlier_error_handler(display, error) : 0;
}

// A connection of its own, through XCB rather than Xlib: Xlib may hold its
// locks while it reports the broken connection.
bool DisplayTakesConnections(const char* display_name) {
  xcb_connection_t* connection = xcb_connect(display_name, nullptr);
  const bool connected = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return connected;
}

int OnBrokenConnection(Display* display) {
  const char* name = DisplayString(display);
  if (DisplayTakesConnections(name)) std::_Exit(0);
  const std::string message = DisplayLostMessage(name);
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

void StartWatchingX11Window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  watched_display = info.info.x11.display;
  watched_window.store(info.info.x11.window);
  window_destroyed.store(false);
  // Installed after SDL's video has started, which sets handlers of its own.
  const XErrorHandler earlier = XSetErrorHandler(OnProtocolError);
  if (earlier != OnProtocolError) earlier_error_handler = earlier;
  XSetIOErrorHandler(OnBrokenConnection);
  std::signal(SIGPIPE, SIG_IGN);
  // DestroyNotify reaches the program only as a window system message.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void StopWatchingX11Window() {
  if (watched_display == nullptr) return;
  // The errors of requests still under way (destroying a window that is
  // gone) come in now, while they are known for what they are: SDL puts
  // the handler back that was there before it as its video stops.
  XSync(watched_display, False);
  watched_display = nullptr;
  watched_window.store(0);
}

void NoteX11Event(const SDL_SysWMmsg* message) {
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = message->msg.x11.event;
  const Window window = watched_window.load();
  if (window != 0 && event.type == DestroyNotify && event.xdestroywindow.window == window) {
    window_destroyed.store(true);
  }
}

bool X11WindowDestroyed() { return window_destroyed.load(); }

#else

void StartWatchingX11Window(SDL_Window*) {}
void StopWatchingX11Window() {}
void NoteX11Event(const SDL_SysWMmsg*) {}
bool X11WindowDestroyed() { return false; }

#endif

}  // namespace pidemo
