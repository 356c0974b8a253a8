#pragma once

#include <cstdint>

namespace pidemo {

// A key of the PC keyboard, by its position: what the back ends' own key
// identities (SDL's scancodes, the browser's KeyboardEvent.code) map to, so
// that the PC's rules (pc_key_translation.h) are written once. Keys the PC
// has not got, and the modifier and lock keys, which never reach its key
// buffer, are kNone. The order is used: letters, digits 1..0, F1..F12, the
// cursor block and the keypad each form a range.
enum class PcKey : std::uint8_t {
  kNone,
  kA,
  kB,
  kC,
  kD,
  kE,
  kF,
  kG,
  kH,
  kI,
  kJ,
  kK,
  kL,
  kM,
  kN,
  kO,
  kP,
  kQ,
  kR,
  kS,
  kT,
  kU,
  kV,
  kW,
  kX,
  kY,
  kZ,
  kDigit1,
  kDigit2,
  kDigit3,
  kDigit4,
  kDigit5,
  kDigit6,
  kDigit7,
  kDigit8,
  kDigit9,
  kDigit0,
  kMinus,
  kEquals,
  kEscape,
  kBackspace,
  kTab,
  kEnter,
  kSpace,
  kLeftBracket,
  kRightBracket,
  kSemicolon,
  kApostrophe,
  kGrave,
  kBackslash,
  kComma,
  kPeriod,
  kSlash,
  kIntlBackslash,  // the key between left Shift and Z on keyboards that have it
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kInsert,
  kHome,
  kPageUp,
  kDelete,
  kEnd,
  kPageDown,
  kRight,
  kLeft,
  kDown,
  kUp,
  kKeypadDivide,
  kKeypadMultiply,
  kKeypadMinus,
  kKeypadPlus,
  kKeypadEnter,
  kKeypad1,
  kKeypad2,
  kKeypad3,
  kKeypad4,
  kKeypad5,
  kKeypad6,
  kKeypad7,
  kKeypad8,
  kKeypad9,
  kKeypad0,
  kKeypadPeriod,
  kPause,
};

// The modifier and lock keys held or on at a key press.
struct PcModifiers {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
  bool Gui = false;  // the Windows / Command key
  bool NumLock = false;
  bool CapsLock = false;
};

}  // namespace pidemo
