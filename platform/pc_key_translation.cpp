/*
 * Turns an SDL key press into what a PC keyboard would have put in its buffer: a character with
 * its scan code, an extended code with character 0, Ctrl-Break, or nothing. TranslateKeyPress
 * settles Pause, unknown keys and function keys first, then hands the press to the keypad, Alt,
 * Ctrl or plain translation, in that order, so Alt wins over Ctrl. WindowCommandFor judges the
 * same press separately for what it asks of the window, so a press such as Ctrl+F5 can yield both.
 * No state is kept between presses.
 */
#include "platform/pc_key_translation.h"

#include <string_view>

#include "platform/pc_scan_codes.h"

namespace pidemo {
namespace {

constexpr std::uint8_t kAltDigitOne = 0x78;  // Alt+1; Alt+2..Alt+0 follow
constexpr std::uint8_t kAltMinus = 0x82;
constexpr std::uint8_t kAltEquals = 0x83;

constexpr PcKeyPress Nothing() { return {}; }
constexpr PcKeyPress Character(int code, std::uint8_t scan_code) {
  return {PcKeyKind::Character, static_cast<std::uint8_t>(code), scan_code};
}
constexpr PcKeyPress Extended(std::uint8_t scan_code) {
  return {PcKeyKind::Extended, 0, scan_code};
}

// SDL gives a letter key its lower-case code whatever Shift or Caps Lock says, so one range is
// enough.
bool IsLetter(SDL_Keycode keycode) { return keycode >= SDLK_a && keycode <= SDLK_z; }

// The two strings pair up by position and must stay equally long: '2' at index 2 gives '@'. A
// character not listed, such as a space, comes back unchanged. The pairs are the US layout's,
// whichever layout named the key.
char UsShifted(char unshifted) {
  constexpr std::string_view kUnshifted = "`1234567890-=[]\\;',./";
  constexpr std::string_view kShifted = "~!@#$%^&*()_+{}|:\"<>?";
  const std::size_t at = kUnshifted.find(unshifted);
  return at == std::string_view::npos ? unshifted : kShifted[at];
}

// Relies on SDL numbering the keypad without gaps from divide to period. Enter lies within that
// range, so the caller has to replace it first.
bool IsKeypad(SDL_Scancode scancode) {
  return scancode >= SDL_SCANCODE_KP_DIVIDE && scancode <= SDL_SCANCODE_KP_PERIOD;
}

// The keypad's digits are cursor keys unless Num Lock is on; Shift swaps
// the two. Its operators are always characters. Enter never gets here.
PcKeyPress TranslateKeypad(SDL_Scancode scancode, std::uint8_t scan_code, bool numeric,
                           bool ctrl_or_alt) {
  if (ctrl_or_alt) return Nothing();
  switch (scancode) {
    case SDL_SCANCODE_KP_DIVIDE:
      return Character('/', scan_code);
    case SDL_SCANCODE_KP_MULTIPLY:
      return Character('*', scan_code);
    case SDL_SCANCODE_KP_MINUS:
      return Character('-', scan_code);
    case SDL_SCANCODE_KP_PLUS:
      return Character('+', scan_code);
    default:
      break;
  }
  if (numeric) {
    if (scancode == SDL_SCANCODE_KP_PERIOD) return Character('.', scan_code);
    if (scancode == SDL_SCANCODE_KP_0) return Character('0', scan_code);
    // SDL numbers keypad 1 to 9 in a row and 0 after them, so 0 is handled above. Keypad 7 gives
    // '1' + 6, which is '7'.
    return Character('1' + (scancode - SDL_SCANCODE_KP_1), scan_code);
  }
  // The middle key has no cursor meaning.
  if (scancode == SDL_SCANCODE_KP_5) return Nothing();
  return Extended(scan_code);
}

PcKeyPress TranslateAlt(SDL_Scancode scancode, std::uint8_t scan_code) {
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    // The digit row runs 1 to 9 and then 0 in SDL's numbering, so Alt+0 is 0x78 + 9 = 0x81, just
    // below kAltMinus.
    return Extended(static_cast<std::uint8_t>(kAltDigitOne + (scancode - SDL_SCANCODE_1)));
  }
  switch (scancode) {
    case SDL_SCANCODE_MINUS:
      return Extended(kAltMinus);
    case SDL_SCANCODE_EQUALS:
      return Extended(kAltEquals);
    case SDL_SCANCODE_SPACE:
      return Character(' ', scan_code);
    default:
      return Extended(scan_code);
  }
}

PcKeyPress TranslateCtrl(SDL_Scancode scancode, SDL_Keycode keycode, std::uint8_t scan_code) {
  // Letters become the control characters 1 to 26: Ctrl+C gives 3.
  if (IsLetter(keycode)) return Character(keycode - SDLK_a + 1, scan_code);
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
      return Character('\n', scan_code);
    case SDL_SCANCODE_BACKSPACE:
      return Character(0x7F, scan_code);
    case SDL_SCANCODE_ESCAPE:
      return Character(0x1B, scan_code);
    case SDL_SCANCODE_SPACE:
      return Character(' ', scan_code);
    default:
      break;
  }
  // These are found by the character the layout gives the key, not by position as above. A key
  // with no control character, such as Ctrl+1, puts nothing in the buffer.
  switch (keycode) {
    case SDLK_LEFTBRACKET:
      return Character(0x1B, scan_code);
    case SDLK_BACKSLASH:
      return Character(0x1C, scan_code);
    case SDLK_RIGHTBRACKET:
      return Character(0x1D, scan_code);
    case SDLK_6:
      return Character(0x1E, scan_code);
    case SDLK_MINUS:
      return Character(0x1F, scan_code);
    case SDLK_2:
      return Extended(scan_code);  // Ctrl+@, the NUL character
    default:
      return Nothing();
  }
}

PcKeyPress TranslatePlain(SDL_Scancode scancode, SDL_Keycode keycode, std::uint8_t scan_code,
                          bool shift, bool caps_lock) {
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
      return Character('\r', scan_code);
    case SDL_SCANCODE_ESCAPE:
      return Character(0x1B, scan_code);
    case SDL_SCANCODE_BACKSPACE:
      return Character('\b', scan_code);
    case SDL_SCANCODE_TAB:
      return shift ? Extended(scan_code) : Character('\t', scan_code);
    default:
      break;
  }
  if (IsLetter(keycode)) {
    // Shift and Caps Lock cancel each other, so exactly one of them gives a capital.
    return Character(shift != caps_lock ? keycode - SDLK_a + 'A' : keycode, scan_code);
  }
  // Printable ASCII only: a key that the layout gives an accented letter yields nothing. Caps Lock
  // plays no part here.
  if (keycode >= ' ' && keycode <= '~') {
    const char unshifted = static_cast<char>(keycode);
    return Character(shift ? UsShifted(unshifted) : unshifted, scan_code);
  }
  return Nothing();
}

}  // namespace

PcKeyPress TranslateKeyPress(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers) {
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  if ((modifiers & KMOD_GUI) != 0) return Nothing();
  // Settled before the scan code lookup, so Ctrl-Break does not depend on Pause having a code.
  // Alt+Pause yields nothing here and acts only as a window command.
  if (scancode == SDL_SCANCODE_PAUSE) return ctrl ? PcKeyPress{PcKeyKind::CtrlBreak} : Nothing();
  // The keypad's Enter is the Enter key in every combination.
  if (scancode == SDL_SCANCODE_KP_ENTER) scancode = SDL_SCANCODE_RETURN;

  const std::uint8_t scan_code = PcScanCode(scancode);
  if (scan_code == 0) return Nothing();
  // Returns before the modifiers are looked at, so these keys read the same with Shift, Ctrl or
  // Alt held.
  if (IsFunctionOrCursorKey(scancode)) return Extended(scan_code);
  if (IsKeypad(scancode)) {
    const bool num_lock = (modifiers & KMOD_NUM) != 0;
    // Num Lock or Shift alone selects the digits; both together, or neither, select the cursor
    // keys.
    return TranslateKeypad(scancode, scan_code, num_lock != shift, ctrl || alt);
  }
  if (alt) return TranslateAlt(scancode, scan_code);
  if (ctrl) return TranslateCtrl(scancode, keycode, scan_code);
  return TranslatePlain(scancode, keycode, scan_code, shift, (modifiers & KMOD_CAPS) != 0);
}

// Works on the scancode as it came, so both Enter keys are listed. Full screen can be asked for in
// two ways: F11 without Ctrl, or Alt with Enter.
WindowCommand WindowCommandFor(SDL_Scancode scancode, std::uint16_t modifiers) {
  if ((modifiers & KMOD_GUI) != 0) return WindowCommand::kNone;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  switch (scancode) {
    case SDL_SCANCODE_F11:
      return ctrl ? WindowCommand::kSlower : WindowCommand::kToggleFullScreen;
    case SDL_SCANCODE_F12:
      return ctrl ? WindowCommand::kFaster : WindowCommand::kNone;
    case SDL_SCANCODE_F5:
      return ctrl ? WindowCommand::kScreenshot : WindowCommand::kNone;
    case SDL_SCANCODE_PAUSE:
      // Ctrl+Pause is the Ctrl-Break, whatever else is held.
      return alt && !ctrl ? WindowCommand::kPauseOrResume : WindowCommand::kNone;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return alt ? WindowCommand::kToggleFullScreen : WindowCommand::kNone;
    default:
      return WindowCommand::kNone;
  }
}

}  // namespace pidemo
