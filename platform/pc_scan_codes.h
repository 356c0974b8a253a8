#pragma once

#include <SDL_scancode.h>

#include <cstdint>

namespace pidemo {

// The PC keyboard's scan code (set 1, as the BIOS reports it) of the key at
// a physical position, or 0 for keys the PC keyboard has not got and for
// the modifier and lock keys, which never reach the key buffer. Scan codes
// name positions, not characters: the key right of Tab is 10h whatever the
// layout prints on it. F11 and F12 give the codes the BIOS reports for them
// (85h, 86h), not their make codes.
//   PcScanCode(SDL_SCANCODE_A) == 0x1E, PcScanCode(SDL_SCANCODE_UP) == 0x48
std::uint8_t PcScanCode(SDL_Scancode scancode);

// Function keys and the cursor block (arrows, Home, End, PgUp, PgDn, Ins,
// Del): the keys that read as 0 followed by their scan code.
bool IsFunctionOrCursorKey(SDL_Scancode scancode);

}  // namespace pidemo
