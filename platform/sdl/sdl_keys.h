#pragma once

#include <SDL_keyboard.h>

#include <cstdint>

#include "platform/keyboard/pc_key.h"
#include "platform/keyboard/pc_key_translation.h"

namespace pidemo {

// The PC key at an SDL scancode's position, or PcKey::kNone for keys the PC
// keyboard has not got and for the modifier and lock keys.
//   PcKeyOfSdlScancode(SDL_SCANCODE_A) == PcKey::kA
PcKey PcKeyOfSdlScancode(SDL_Scancode scancode);

// A key press as SDL reports it, in the PC key codes (TranslatePcKey): the
// position from the scancode, the layout's unshifted character from the
// keycode, the modifiers from SDL's.
PcKeyPress TranslateSdlKeyPress(SDL_Scancode scancode, SDL_Keycode keycode,
                                std::uint16_t modifiers);

// What the key asks of the window, if anything (KeyCommandFor on PC keys).
KeyCommand SdlKeyCommand(SDL_Scancode scancode, std::uint16_t modifiers);

}  // namespace pidemo
