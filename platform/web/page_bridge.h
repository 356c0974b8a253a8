#pragma once

#include <cstdint>

namespace pidemo {

// The few things the browser back end asks of the page's script.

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

}  // namespace pidemo
