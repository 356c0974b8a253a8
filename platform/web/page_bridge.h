#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/keyboard/key_command.h"
#include "platform/keyboard/pc_key_translation.h"

namespace pidemo {

// The module's half of its contract with the page. page_bridge.js, beside
// this file, is the page's half: the functions here call into it, it calls
// pidemo_web_key_text and pidemo_web_key below, and the constants here are
// written again there, under the same names.

// -- What the browser back end asks of the page.

// Draws a picture of 32-bit pixels, bytes red, green, blue, alpha in memory,
// into the page's canvas.
void DrawOnCanvas(const std::uint32_t* pixels, int width, int height);

// Whether the display has shown a frame since the last call: the page
// then wants a new picture.
bool CanvasWantsFrame();

// Lets the browser run everything that waits (key events, drawing the page)
// and comes back as soon as it has: a message to the page itself, which no
// browser delays as it delays timers.
void YieldToBrowser();

// Lets the browser run for `milliseconds`, for waiting without spinning.
void SleepInBrowser(int milliseconds);

// -- What the run tells the page's handlers.

// The run has started: its seed, source and path can be read. The page's
// state "running".
void TellRunStarted();
// The first key stopped the sampling; the next one ends the run. The
// page's state "stopped".
void TellRunStopped();
// A picture has been drawn into the canvas.
void TellFrameDrawn();
// The run's counts, for the chart; exact up to 2^53 points, far beyond
// what the chart can tell apart.
void TellCounts(std::int64_t total, std::int64_t inside);

// -- The page's keys: its keydown events and its buttons' keys, one path.

// Where pidemo_web_key hands each key, as the PC reads it and with what it
// asks of the page; until told, keys are answered and go nowhere.
using PageKeyHandler = void (*)(PcKeyPress press, KeyCommand command);
void OnPageKey(PageKeyHandler handler);

// The room for each of a key's code and key texts in pidemo_web_key_text,
// which the page writes as UTF-8, its end included (a longer text is cut).
inline constexpr std::size_t kKeyTextSize = 64;

// What pidemo_web_key answers about a key: these bits, or 0 for a key that
// the browser keeps.
enum KeyAnswer : int {
  kKeptFromBrowser = 1,  // a PC key, or one that asks something of the page
  kScreenshot = 2,       // the key that saves the canvas, which the page does itself
  kFullScreen = 4,       // the key that shows the screen alone, which the page does too
};

}  // namespace pidemo

extern "C" {

// Where the page writes a keydown event's code and key: two texts of
// kKeyTextSize bytes each.
char* pidemo_web_key_text();

// The key in pidemo_web_key_text, with the event's modifier flags as the
// event has them, each 0 or 1 (the lock keys' from getModifierState),
// which it packs into DomModifier bits for TranslateDomKeyPress. Hands it
// to the OnPageKey handler and answers its pidemo::KeyAnswer bits. The
// page's buttons press their keys through here too, so that a click is
// the same run as the key.
int pidemo_web_key(int shift, int ctrl, int alt, int meta, int num_lock, int caps_lock);

}  // extern "C"
