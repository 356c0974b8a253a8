/*
 * Passes C++ calls on to functions that the page's script must have put on `Module` beforehand.
 * The picture goes over as a view of the WebAssembly heap, not a copy, four bytes to a pixel.
 */
#include "platform/web/page_bridge.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, pidemo_draw_on_canvas, (const std::uint32_t* pixels, int width, int height), {
  Module.drawOnCanvas(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width,
                      height);
});

EM_JS(int, pidemo_canvas_wants_frame, (), {
  return Module.canvasWantsFrame() ? 1 : 0;
});

// Asyncify suspends the C++ call here, and it returns once the script calls `wake_up`.
EM_JS(void, pidemo_yield_to_browser, (), {
  Asyncify.handleSleep(function(wake_up) { Module.afterBrowserTurn(wake_up); });
});
// clang-format on

namespace pidemo {

void DrawOnCanvas(const std::uint32_t* pixels, int width, int height) {
  pidemo_draw_on_canvas(pixels, width, height);
}

bool CanvasWantsFrame() { return pidemo_canvas_wants_frame() != 0; }

void YieldToBrowser() { pidemo_yield_to_browser(); }

void SleepInBrowser(int milliseconds) { emscripten_sleep(static_cast<unsigned>(milliseconds)); }

}  // namespace pidemo
