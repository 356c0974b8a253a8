#pragma once

#include <cstdint>

namespace pidemo {

// What a key asks of the back end (the window, the page) rather than of the
// run. The key still reaches the run as the PC key it is (these are
// extended keys, or nothing at all for Alt+Pause), so the run does what it
// always did.
enum class KeyCommand : std::uint8_t {
  kNone,
  kToggleFullScreen,  // Alt+Enter, F11
  kSlower,            // Ctrl+F11
  kFaster,            // Ctrl+F12
  kPauseOrResume,     // Alt+Pause
  kScreenshot,        // Ctrl+F5
};

}  // namespace pidemo
