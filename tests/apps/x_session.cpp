/*
 * Drives another program's window over one X connection and reads back what the server holds. The
 * usual path starts at AwaitWindowOf, whose window id feeds the calls that measure, capture, type
 * and close. Errors reach RecordXError, which leaves the code in last_x_error. Calls that only
 * send requests end in Sync, which collects late errors and throws; calls that wait for a reply
 * judge by that reply. AwaitFullScreenRequests relies on the event selection made by
 * AwaitWindowOf, so it has to come after it.
 */
#include "tests/apps/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace pidemo::testing {
namespace {

// Xlib reports errors through a process-wide handler; the default one ends
// the process. Ours keeps the last error for Sync to turn into an exception.
int last_x_error = 0;

// Runs inside whichever Xlib call happens to read the error from the connection, which may be well
// after the failing request was made.
int RecordXError(Display*, XErrorEvent* error) {
  last_x_error = error->error_code;
  return 0;
}

struct XFreeDeleter {
  void operator()(void* data) const {
    if (data != nullptr) XFree(data);
  }
};

std::optional<long> CardinalProperty(Display* display, Window window, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* raw = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &remaining, &raw) != Success) {
    return std::nullopt;
  }
  const std::unique_ptr<unsigned char, XFreeDeleter> data(raw);
  // An absent property still yields Success, with type None and a count of 0, so this test is the
  // one that catches it. It also ensures that there is a whole long to copy.
  if (type != XA_CARDINAL || format != 32 || count != 1) return std::nullopt;
  // Xlib hands 32-bit properties over as longs.
  long value = 0;
  std::memcpy(&value, data.get(), sizeof value);
  return value;
}

// A text property as the window set it, in the encoding it chose.
std::optional<std::string> TextProperty(Display* display, Window window, Atom property,
                                        Atom text_type) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* raw = nullptr;
  // At four bytes a unit this allows 16384 bytes; a longer text comes back cut to that length.
  constexpr long kLongestTitle = 4096;  // in 32-bit units
  if (XGetWindowProperty(display, window, property, 0, kLongestTitle, False, text_type, &type,
                         &format, &count, &remaining, &raw) != Success) {
    return std::nullopt;
  }
  const std::unique_ptr<unsigned char, XFreeDeleter> data(raw);
  if (type != text_type || format != 8) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(data.get()), count);
}

}  // namespace

XSession::XSession(const std::string& display_name) : display_(XOpenDisplay(display_name.c_str())) {
  XSetErrorHandler(RecordXError);
  if (display_ == nullptr) throw std::runtime_error("cannot connect to X display " + display_name);
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display_, &event_base, &error_base, &major, &minor)) {
    // The destructor does not run when the constructor throws, so the connection is closed here.
    XCloseDisplay(display_);
    throw std::runtime_error("the X server has no XTEST extension");
  }
}

XSession::~XSession() { XCloseDisplay(display_); }

void XSession::Sync() {
  // Drops any error delivered earlier, so that what is thrown comes from this round trip. When
  // several requests fail, the last code wins.
  last_x_error = 0;
  // False keeps the queued events; True would discard full-screen messages that
  // AwaitFullScreenRequests has yet to read.
  XSync(display_, False);
  if (last_x_error != 0) {
    throw std::runtime_error("X request failed with error " + std::to_string(last_x_error));
  }
}

WindowSize XSession::ScreenSize() const {
  const int screen = XDefaultScreen(display_);
  return {XDisplayWidth(display_, screen), XDisplayHeight(display_, screen)};
}

std::optional<XWindowId> XSession::FindWindowOf(pid_t pid) {
  const Atom wm_pid = XInternAtom(display_, "_NET_WM_PID", False);
  Window root = 0;
  Window parent = 0;
  Window* raw_children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display_, XDefaultRootWindow(display_), &root, &parent, &raw_children, &count) ==
      0) {
    return std::nullopt;
  }
  const std::unique_ptr<Window, XFreeDeleter> children(raw_children);
  for (unsigned int i = 0; i < count; ++i) {
    const Window window = children.get()[i];
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0) continue;
    if (attributes.map_state != IsViewable) continue;
    // A window without the property gives an empty optional, which equals no pid.
    if (CardinalProperty(display_, window, wm_pid) == pid) return window;
  }
  return std::nullopt;
}

std::optional<XWindowId> XSession::AwaitWindowOf(pid_t pid, std::chrono::milliseconds timeout,
                                                 const std::function<bool()>& keep_waiting) {
  // Told of every window mapped on the screen, so that the wait ends at
  // once rather than at the next look.
  XSelectInput(display_, XDefaultRootWindow(display_), SubstructureNotifyMask);
  // The selection must be in force before the first look, or a window mapped in between could go
  // unannounced.
  Sync();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline && keep_waiting()) {
    // The events serve only as a wake-up and are thrown away. They are emptied before the look, so
    // a window mapped after it leaves fresh news behind.
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
    }
    if (const std::optional<XWindowId> window = FindWindowOf(pid)) return window;
    pollfd news{XConnectionNumber(display_), POLLIN, 0};
    // The look waits for replies and may thereby move events from the socket into Xlib's queue,
    // where poll cannot see them. The 10 ms limit bounds that delay.
    poll(&news, 1, 10);
  }
  return std::nullopt;
}

std::vector<bool> XSession::AwaitFullScreenRequests(XWindowId window, std::size_t count,
                                                    std::chrono::milliseconds timeout) {
  // A client asks by a _NET_WM_STATE message to the root window, which
  // AwaitWindowOf has us told of.
  const Atom wm_state = XInternAtom(display_, "_NET_WM_STATE", False);
  const Atom full_screen = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
  constexpr long kRemove = 0;
  constexpr long kAdd = 1;
  std::vector<bool> requests;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    // Stops taking events once count is reached, so later requests stay queued for the next call.
    while (requests.size() < count && XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != ClientMessage) continue;
      const XClientMessageEvent& message = event.xclient;
      if (message.window != window || message.message_type != wm_state || message.format != 32) {
        continue;
      }
      const long action = message.data.l[0];
      const bool names_full_screen = static_cast<Atom>(message.data.l[1]) == full_screen ||
                                     static_cast<Atom>(message.data.l[2]) == full_screen;
      // A toggle (action 2) says neither enter nor leave, so it is not recorded.
      if (names_full_screen && (action == kAdd || action == kRemove)) {
        requests.push_back(action == kAdd);
      }
    }
    if (requests.size() == count) break;
    pollfd news{XConnectionNumber(display_), POLLIN, 0};
    poll(&news, 1, 10);
  }
  return requests;
}

WindowSize XSession::SizeOf(XWindowId window) {
  XWindowAttributes attributes{};
  last_x_error = 0;
  // Asking for the attributes waits for the answer, so an error about a vanished window has
  // already reached the handler and no Sync is needed.
  if (XGetWindowAttributes(display_, window, &attributes) == 0 || last_x_error != 0) {
    throw std::runtime_error("the window is gone");
  }
  return {attributes.width, attributes.height};
}

WindowArea XSession::AreaOf(XWindowId window) {
  const WindowSize size = SizeOf(window);
  int left = 0;
  int top = 0;
  Window child = 0;
  if (XTranslateCoordinates(display_, window, XDefaultRootWindow(display_), 0, 0, &left, &top,
                            &child) == 0) {
    throw std::runtime_error("the window is not on the default screen");
  }
  return {left, top, size.Width, size.Height};
}

std::string XSession::TitleOf(XWindowId window) {
  last_x_error = 0;
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  std::optional<std::string> title =
      TextProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False), utf8);
  if (!title) title = TextProperty(display_, window, XA_WM_NAME, XA_STRING);
  // TextProperty gives nothing both for a missing title and for a missing window. The recorded
  // error tells them apart: a living window without a title yields an empty string.
  if (last_x_error != 0) throw std::runtime_error("the window is gone");
  return title.value_or("");
}

Screenshot XSession::Capture(XWindowId window) {
  const WindowSize size = SizeOf(window);
  last_x_error = 0;
  XImage* raw = XGetImage(display_, window, 0, 0, static_cast<unsigned>(size.Width),
                          static_cast<unsigned>(size.Height), AllPlanes, ZPixmap);
  // The server refuses, for instance, when the window is unmapped or part of it lies off the
  // screen.
  if (raw == nullptr) throw std::runtime_error("cannot read the window's contents");
  const auto destroy = [](XImage* image) { XDestroyImage(image); };
  const std::unique_ptr<XImage, decltype(destroy)> image(raw, destroy);
  if (image->red_mask != 0xFF0000 || image->green_mask != 0xFF00 || image->blue_mask != 0xFF) {
    throw std::runtime_error("the screen is not 24-bit RGB");
  }
  Screenshot shot{size.Width, size.Height, {}};
  shot.Pixels.reserve(static_cast<std::size_t>(size.Width) * static_cast<std::size_t>(size.Height));
  for (int y = 0; y < size.Height; ++y) {
    for (int x = 0; x < size.Width; ++x) {
      // The mask clears bits above the colour: 0xFF102030 is stored as 0x102030. Row by row is the
      // order that Screenshot::At indexes.
      shot.Pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image.get(), x, y) & 0xFFFFFF));
    }
  }
  return shot;
}

void XSession::Focus(XWindowId window) {
  const WindowSize size = SizeOf(window);
  XRaiseWindow(display_, window);
  XWarpPointer(display_, None, window, 0, 0, 0, 0, size.Width / 2, size.Height / 2);
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  Sync();
}

// Finds the physical key, not its shift level: on a usual layout 'a' and 'A' give the same code,
// so PressKey types a capital only with Shift among the modifiers.
unsigned char XSession::KeyCodeOf(XKeySym key) {
  const KeyCode code = XKeysymToKeycode(display_, key);
  if (code == 0) throw std::runtime_error("the X keyboard map has no key " + std::to_string(key));
  return code;
}

void XSession::PressKey(XKeySym key, const std::vector<XKeySym>& modifiers) {
  for (const XKeySym modifier : modifiers)
    XTestFakeKeyEvent(display_, KeyCodeOf(modifier), True, 0);
  XTestFakeKeyEvent(display_, KeyCodeOf(key), True, 0);
  XTestFakeKeyEvent(display_, KeyCodeOf(key), False, 0);
  for (const XKeySym modifier : modifiers)
    XTestFakeKeyEvent(display_, KeyCodeOf(modifier), False, 0);
  Sync();
}

void XSession::RequestClose(XWindowId window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the message to the client that created the
  // window. Sync confirms the sending only, not that the program has closed.
  XSendEvent(display_, window, False, NoEventMask, &event);
  Sync();
}

void XSession::PlaceAt(XWindowId window, int width, int height) {
  XMoveResizeWindow(display_, window, 0, 0, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  Sync();
}

void XSession::DestroyWindow(XWindowId window) {
  XDestroyWindow(display_, window);
  Sync();
}

void XSession::KillClientOf(XWindowId window) {
  // The window only identifies its owner: the server closes that client's whole connection, so its
  // other windows go too.
  XKillClient(display_, window);
  Sync();
}

}  // namespace pidemo::testing
