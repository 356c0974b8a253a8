#pragma once

#include <cstddef>

#include "graphics/display_device.h"
#include "platform/sdl/frame_mailbox.h"
#include "platform/sdl/key_queue.h"
#include "platform/sdl/title_mailbox.h"
#include "platform/sdl/window_requests.h"

namespace pidemo {

// Everything that passes between the window's thread and the estimation's:
// pictures and the title one way, keys and the close request the other,
// and the estimation's requests to open and close the window and to end.
struct WindowChannel {
  // The screen the window shows, the one a VGA's auto-detection finds.
  static constexpr ScreenSize kScreen{640, 480};
  static constexpr std::size_t kScreenPixels =
      static_cast<std::size_t>(kScreen.Width) * static_cast<std::size_t>(kScreen.Height);

  FrameMailbox Frames{kScreenPixels};
  TitleMailbox Title;
  KeyQueue Keys;
  WindowRequests Requests;
};

}  // namespace pidemo
