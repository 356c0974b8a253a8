#pragma once

#include <cstdint>

#include "platform/keyboard/key_command.h"
#include "platform/keyboard/pc_key.h"

namespace pidemo {

// What one key press puts into the PC keyboard's buffer.
enum class PcKeyKind : std::uint8_t {
  Nothing,    // modifier keys alone, keys the PC has not got, combinations it ignores
  Character,  // CharacterCode 1..255 and the key's scan code
  Extended,   // reads as 0 followed by ScanCode, which is never 0
  CtrlBreak,
};

struct PcKeyPress {
  PcKeyKind Kind = PcKeyKind::Nothing;
  std::uint8_t CharacterCode = 0;
  std::uint8_t ScanCode = 0;

  friend bool operator==(const PcKeyPress&, const PcKeyPress&) = default;
};

// Turns a key press into the PC key codes, the same for every back end,
// which tells the key's position (`key`), the character that the user's
// layout prints on it unshifted (`layout_character`, lower case for
// letters; anything above '~' for a character that is not ASCII) and the
// modifiers:
//
// - Characters come from the layout's character and the modifiers, not
//   from text input: the translation then needs no input method, is the
//   same for every press of a key and gives the control characters too.
//   Shift (and Caps Lock for letters) gives the upper case and the shifted
//   symbols of the US layout. Enter is 13, Esc 27, Backspace 8, Tab 9. Keys
//   whose unshifted character is not ASCII give nothing.
// - Ctrl+letter is 1..26 (Ctrl+C is 3, an ordinary key), Ctrl+[ \ ] 27..29,
//   Ctrl+6 30, Ctrl+- 31, Ctrl+Enter 10, Ctrl+Backspace 127, Ctrl+2 is the
//   extended 03h; other Ctrl combinations give nothing, as on the PC.
// - Function keys, the cursor block, the keypad's digits without Num Lock
//   (Shift inverts it), Shift+Tab and Alt+key are extended keys: 0 and the
//   PC scan code, e.g. F1 3Bh, F11 85h, Up 48h, Alt+A 1Eh, Alt+1..0 78h..81h,
//   Alt+- 82h, Alt+= 83h, Alt+Enter 1Ch. Shift, Ctrl and Alt do not change
//   the scan code of function and cursor keys: the program reads only the
//   leading 0 of an extended key.
// - Ctrl+Pause (Ctrl+Break) is the Ctrl-Break. Anything with the Windows /
//   Command key held belongs to the desktop and gives nothing.
PcKeyPress TranslatePcKey(PcKey key, std::uint32_t layout_character, PcModifiers modifiers);

// Keys that also ask something of the back end (the keys PC emulators use):
// Alt+Enter and F11 switch between a window and full screen, Ctrl+F11 and
// Ctrl+F12 make the pace slower and faster (Ctrl+F11 is not a full-screen
// key), Alt+Pause pauses and resumes the sampling, Ctrl+F5 saves a
// screenshot. All but Alt+Pause are extended keys as well, and Alt+Pause
// is no key at all to the run, so the run does not notice any of them.
// With the Windows / Command key held, none of them.
KeyCommand KeyCommandFor(PcKey key, PcModifiers modifiers);

}  // namespace pidemo
