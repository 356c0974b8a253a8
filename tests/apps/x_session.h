#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace pidemo::testing {

using XWindowId = unsigned long;
using XKeySym = unsigned long;

// A window's contents as the X server holds them: 0xRRGGBB, row by row.
struct Screenshot {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;

  std::uint32_t At(int x, int y) const {
    return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                  static_cast<std::size_t>(x)];
  }
  friend bool operator==(const Screenshot&, const Screenshot&) = default;
};

struct WindowSize {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// Where a window lies on the screen, in root window coordinates.
struct WindowArea {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// A test's connection to an X server, doing what a user and a window
// manager would: finding a program's window, pointing at it and typing,
// looking at it, resizing it and asking it to close. Keys go through the
// XTEST extension, so the program sees real key events, not synthetic ones.
// X errors (a window that has just gone) become std::runtime_error.
class XSession {
 public:
  explicit XSession(const std::string& display_name);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  WindowSize ScreenSize() const;

  // Waits until process pid has a mapped top-level window, and gives it at
  // once (the program may be sampling already); nothing after the timeout or
  // as soon as keep_waiting says no.
  std::optional<XWindowId> AwaitWindowOf(pid_t pid, std::chrono::milliseconds timeout,
                                         const std::function<bool()>& keep_waiting);
  WindowSize SizeOf(XWindowId window);
  WindowArea AreaOf(XWindowId window);
  // The title as a window manager shows it: _NET_WM_NAME, else WM_NAME.
  std::string TitleOf(XWindowId window);
  Screenshot Capture(XWindowId window);

  // Waits, as a window manager would, for the window to ask `count` times to
  // enter or leave full screen (no window manager is there to do it), and
  // gives the requests in order: true to enter, false to leave. Fewer come
  // back when the timeout passes first. Asks made before AwaitWindowOf
  // returned are not seen.
  std::vector<bool> AwaitFullScreenRequests(XWindowId window, std::size_t count,
                                            std::chrono::milliseconds timeout);

  // Moves the pointer over the window and gives it the keyboard.
  void Focus(XWindowId window);
  // Presses and releases a key while the modifier keys are held down.
  void PressKey(XKeySym key, const std::vector<XKeySym>& modifiers = {});
  // What a window manager sends when the user closes the window.
  void RequestClose(XWindowId window);
  // Moves the window to the screen's top-left corner with the new size, so
  // that all of it stays on the screen.
  void PlaceAt(XWindowId window, int width, int height);
  // What another client may do to the window: destroy it, or cut its
  // owner's connection to the server (as xkill does).
  void DestroyWindow(XWindowId window);
  void KillClientOf(XWindowId window);

 private:
  // Waits for the server to have handled every request so far; throws if
  // one of them failed.
  void Sync();
  unsigned char KeyCodeOf(XKeySym key);
  std::optional<XWindowId> FindWindowOf(pid_t pid);

  _XDisplay* display_ = nullptr;
};

}  // namespace pidemo::testing
