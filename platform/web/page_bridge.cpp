/*
 * Carries calls both ways between the module and the page's script. Outgoing calls pass through
 * small JavaScript stubs into Module.pageBridge. For a key, the page first writes two texts into
 * the shared key_text buffer, then calls pidemo_web_key, which packs the modifier flags,
 * translates the key, passes it to the registered handler and returns answer bits.
 */
#include "platform/web/page_bridge.h"

#include <emscripten.h>

#include <array>
#include <string_view>

#include "platform/web/dom_keys.h"

// Every call of the module into the page's script, each into the bridge
// that page_bridge.js puts on the module (Module.pageBridge).
// clang-format off
EM_JS(void, pidemo_draw_on_canvas, (const std::uint32_t* pixels, int width, int height), {
  Module.pageBridge.drawOnCanvas(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4),
                                 width, height);
});

EM_JS(int, pidemo_canvas_wants_frame, (), {
  return Module.pageBridge.canvasWantsFrame() ? 1 : 0;
});

// Asyncify suspends the C++ stack here and resumes it when wake_up is called, so page events, key
// calls among them, can run before the caller continues.
EM_JS(void, pidemo_yield_to_browser, (), {
  Asyncify.handleSleep(function(wake_up) { Module.pageBridge.afterBrowserTurn(wake_up); });
});

EM_JS(void, pidemo_tell_run_state, (const char* state), {
  Module.pageBridge.tellRunState(UTF8ToString(state));
});

EM_JS(void, pidemo_tell_frame_drawn, (), {
  Module.pageBridge.tellFrameDrawn();
});

EM_JS(void, pidemo_tell_counts, (double total, double inside), {
  Module.pageBridge.tellCounts(total, inside);
});
// clang-format on

namespace pidemo {
namespace {

PageKeyHandler page_key_handler = nullptr;
// The code text starts at byte 0 and the key text at byte kKeyTextSize; each key event overwrites
// the last.
std::array<char, 2 * kKeyTextSize> key_text{};

// The event's modifier flags in dom_keys.h's bits, which the page's script
// does not know.
unsigned DomModifiersOf(int shift, int ctrl, int alt, int meta, int num_lock, int caps_lock) {
  // Shift with Caps Lock gives 1 | 32 = 33.
  return (shift != 0 ? kDomShift : 0U) | (ctrl != 0 ? kDomCtrl : 0U) | (alt != 0 ? kDomAlt : 0U) |
         (meta != 0 ? kDomMeta : 0U) | (num_lock != 0 ? kDomNumLock : 0U) |
         (caps_lock != 0 ? kDomCapsLock : 0U);
}

// The key in key_text, handed to the page's handler; its KeyAnswer bits.
int PressPageKey(unsigned modifiers) {
  // Ends both texts inside their own halves, at bytes 63 and 127; an unterminated code would
  // otherwise run on into the key, and an unterminated key past the array.
  key_text[kKeyTextSize - 1] = '\0';
  key_text[2 * kKeyTextSize - 1] = '\0';
  const std::string_view code = key_text.data();
  const std::string_view key = key_text.data() + kKeyTextSize;
  const PcKeyPress press = TranslateDomKeyPress(code, key, modifiers);
  const KeyCommand command = DomKeyCommand(code, modifiers);
  if (page_key_handler != nullptr) page_key_handler(press, command);
  // A screenshot key answers 1 | 2 = 3, with or without a handler.
  return (press.Kind != PcKeyKind::Nothing || command != KeyCommand::kNone ? kKeptFromBrowser : 0) |
         (command == KeyCommand::kScreenshot ? kScreenshot : 0) |
         (command == KeyCommand::kToggleFullScreen ? kFullScreen : 0);
}

}  // namespace

// The page gets a view of width * height * 4 bytes of module memory, not a copy.
void DrawOnCanvas(const std::uint32_t* pixels, int width, int height) {
  pidemo_draw_on_canvas(pixels, width, height);
}

bool CanvasWantsFrame() { return pidemo_canvas_wants_frame() != 0; }

void YieldToBrowser() { pidemo_yield_to_browser(); }

// A negative time would become a huge unsigned one.
void SleepInBrowser(int milliseconds) { emscripten_sleep(static_cast<unsigned>(milliseconds)); }

void TellRunStarted() { pidemo_tell_run_state("running"); }

void TellRunStopped() { pidemo_tell_run_state("stopped"); }

void TellFrameDrawn() { pidemo_tell_frame_drawn(); }

void TellCounts(std::int64_t total, std::int64_t inside) {
  pidemo_tell_counts(static_cast<double>(total), static_cast<double>(inside));
}

// Replaces the previous handler; nullptr disconnects it.
void OnPageKey(PageKeyHandler handler) { page_key_handler = handler; }

}  // namespace pidemo

extern "C" {

EMSCRIPTEN_KEEPALIVE char* pidemo_web_key_text() { return pidemo::key_text.data(); }

EMSCRIPTEN_KEEPALIVE int pidemo_web_key(int shift, int ctrl, int alt, int meta, int num_lock,
                                        int caps_lock) {
  return pidemo::PressPageKey(pidemo::DomModifiersOf(shift, ctrl, alt, meta, num_lock, caps_lock));
}

}  // extern "C"
