/*
 * Maps one key press, given as position, layout character and held modifiers, to the code pair a
 * PC program would read, and separately to a command for the back end. TranslatePcKey sifts the
 * press in a fixed order and hands what remains to one helper for the keypad, Alt, Ctrl or plain
 * keys, so each helper can count on the earlier cases being gone. KeyCommandFor judges the same
 * press on its own, so a press can yield both a key and a command. No state is kept between
 * presses.
 */
#include "platform/keyboard/pc_key_translation.h"

#include <string_view>

#include "platform/keyboard/pc_scan_codes.h"

namespace pidemo {
namespace {

constexpr std::uint8_t kAltDigitOne = 0x78;  // Alt+1; Alt+2..Alt+0 follow
constexpr std::uint8_t kAltMinus = 0x82;
constexpr std::uint8_t kAltEquals = 0x83;

constexpr PcKeyPress Nothing() { return {}; }
// The cast keeps only the low eight bits, so callers pass codes in 1..255; the largest passed here
// is 0x7F.
constexpr PcKeyPress Character(std::uint32_t code, std::uint8_t scan_code) {
  return {PcKeyKind::Character, static_cast<std::uint8_t>(code), scan_code};
}
constexpr PcKeyPress Extended(std::uint8_t scan_code) {
  return {PcKeyKind::Extended, 0, scan_code};
}

// Holds for ASCII lower case only, which is why the layout character has to arrive unshifted.
bool IsLetter(std::uint32_t character) { return character >= 'a' && character <= 'z'; }

// The two strings run in parallel and must stay equally long: '2' is at index 2 of the first, and
// index 2 of the second is '@'. A character not listed, such as the space, comes back unchanged.
char UsShifted(char unshifted) {
  constexpr std::string_view kUnshifted = "`1234567890-=[]\\;',./";
  constexpr std::string_view kShifted = "~!@#$%^&*()_+{}|:\"<>?";
  const std::size_t at = kUnshifted.find(unshifted);
  return at == std::string_view::npos ? unshifted : kShifted[at];
}

int Offset(PcKey key, PcKey first) { return static_cast<int>(key) - static_cast<int>(first); }

bool IsKeypad(PcKey key) { return key >= PcKey::kKeypadDivide && key <= PcKey::kKeypadPeriod; }

// The keypad's digits are cursor keys unless Num Lock is on; Shift swaps
// the two. Its operators are always characters. Enter never gets here.
PcKeyPress TranslateKeypad(PcKey key, std::uint8_t scan_code, bool numeric, bool ctrl_or_alt) {
  // Comes before the operators too, so Ctrl or Alt silences the whole keypad.
  if (ctrl_or_alt) return Nothing();
  switch (key) {
    case PcKey::kKeypadDivide:
      return Character('/', scan_code);
    case PcKey::kKeypadMultiply:
      return Character('*', scan_code);
    case PcKey::kKeypadMinus:
      return Character('-', scan_code);
    case PcKey::kKeypadPlus:
      return Character('+', scan_code);
    default:
      break;
  }
  if (numeric) {
    if (key == PcKey::kKeypadPeriod) return Character('.', scan_code);
    if (key == PcKey::kKeypad0) return Character('0', scan_code);
    // Only 1..9 may get here: kKeypad0 follows kKeypad9 in PcKey, so its offset of 9 would give
    // ':' instead of '0'.
    return Character(static_cast<std::uint32_t>('1' + Offset(key, PcKey::kKeypad1)), scan_code);
  }
  // The middle key has no cursor meaning.
  if (key == PcKey::kKeypad5) return Nothing();
  // The digits share the cursor block's codes, so keypad 8 gives 48h, just as Up does.
  return Extended(scan_code);
}

PcKeyPress TranslateAlt(PcKey key, std::uint8_t scan_code) {
  if (key >= PcKey::kDigit1 && key <= PcKey::kDigit0) {
    // PcKey puts 0 after 9, as the Alt codes do: Alt+0 has offset 9 and gives 78h + 9 = 81h.
    return Extended(static_cast<std::uint8_t>(kAltDigitOne + Offset(key, PcKey::kDigit1)));
  }
  switch (key) {
    case PcKey::kMinus:
      return Extended(kAltMinus);
    case PcKey::kEquals:
      return Extended(kAltEquals);
    case PcKey::kSpace:
      return Character(' ', scan_code);
    default:
      return Extended(scan_code);
  }
}

PcKeyPress TranslateCtrl(PcKey key, std::uint32_t character, std::uint8_t scan_code) {
  // The character follows the layout while the scan code follows the position: 'c' gives 'c' - 'a'
  // + 1 = 3 wherever the layout has its C.
  if (IsLetter(character)) return Character(character - 'a' + 1, scan_code);
  switch (key) {
    case PcKey::kEnter:
      return Character('\n', scan_code);
    case PcKey::kBackspace:
      return Character(0x7F, scan_code);
    case PcKey::kEscape:
      return Character(0x1B, scan_code);
    case PcKey::kSpace:
      return Character(' ', scan_code);
    default:
      break;
  }
  // These go by what the layout prints, not by position, so Ctrl+[ works wherever that layout has
  // its bracket.
  switch (character) {
    case '[':
      return Character(0x1B, scan_code);
    case '\\':
      return Character(0x1C, scan_code);
    case ']':
      return Character(0x1D, scan_code);
    case '6':
      return Character(0x1E, scan_code);
    case '-':
      return Character(0x1F, scan_code);
    case '2':
      return Extended(scan_code);  // Ctrl+@, the NUL character
    default:
      return Nothing();
  }
}

PcKeyPress TranslatePlain(PcKey key, std::uint32_t character, std::uint8_t scan_code, bool shift,
                          bool caps_lock) {
  switch (key) {
    case PcKey::kEnter:
      return Character('\r', scan_code);
    case PcKey::kEscape:
      return Character(0x1B, scan_code);
    case PcKey::kBackspace:
      return Character('\b', scan_code);
    case PcKey::kTab:
      return shift ? Extended(scan_code) : Character('\t', scan_code);
    default:
      break;
  }
  if (IsLetter(character)) {
    // Shift and Caps Lock cancel out: 'a' with one of them gives 'A', with both 'a' again. Caps
    // Lock has no say in the symbols below.
    return Character(shift != caps_lock ? character - 'a' + 'A' : character, scan_code);
  }
  // Drops 0, control codes and non-ASCII characters, so the narrowing to char loses nothing.
  if (character >= ' ' && character <= '~') {
    const char unshifted = static_cast<char>(character);
    return Character(static_cast<std::uint8_t>(shift ? UsShifted(unshifted) : unshifted),
                     scan_code);
  }
  return Nothing();
}

}  // namespace

PcKeyPress TranslatePcKey(PcKey key, std::uint32_t layout_character, PcModifiers modifiers) {
  if (modifiers.Gui) return Nothing();
  // Has to precede the scan code lookup, which gives 0 for Pause and would swallow the Ctrl-Break.
  if (key == PcKey::kPause) return modifiers.Ctrl ? PcKeyPress{PcKeyKind::CtrlBreak} : Nothing();
  // The keypad's Enter is the Enter key in every combination.
  if (key == PcKey::kKeypadEnter) key = PcKey::kEnter;

  const std::uint8_t scan_code = PcScanCode(key);
  if (scan_code == 0) return Nothing();
  // Tested before Alt and Ctrl, so that neither can alter these keys' codes.
  if (IsFunctionOrCursorKey(key)) return Extended(scan_code);
  // The range includes kKeypadEnter, so it must have become kEnter by now; with Num Lock on,
  // TranslateKeypad would make it '1' - 1 = '0'.
  if (IsKeypad(key)) {
    return TranslateKeypad(key, scan_code, modifiers.NumLock != modifiers.Shift,
                           modifiers.Ctrl || modifiers.Alt);
  }
  // Alt wins over Ctrl when both are held.
  if (modifiers.Alt) return TranslateAlt(key, scan_code);
  if (modifiers.Ctrl) return TranslateCtrl(key, layout_character, scan_code);
  return TranslatePlain(key, layout_character, scan_code, modifiers.Shift, modifiers.CapsLock);
}

KeyCommand KeyCommandFor(PcKey key, PcModifiers modifiers) {
  if (modifiers.Gui) return KeyCommand::kNone;
  switch (key) {
    case PcKey::kF11:
      return modifiers.Ctrl ? KeyCommand::kSlower : KeyCommand::kToggleFullScreen;
    case PcKey::kF12:
      return modifiers.Ctrl ? KeyCommand::kFaster : KeyCommand::kNone;
    case PcKey::kF5:
      return modifiers.Ctrl ? KeyCommand::kScreenshot : KeyCommand::kNone;
    case PcKey::kPause:
      // Ctrl+Pause is the Ctrl-Break, whatever else is held.
      return modifiers.Alt && !modifiers.Ctrl ? KeyCommand::kPauseOrResume : KeyCommand::kNone;
    // The key is not rewritten here as in TranslatePcKey, so both Enter keys are listed.
    case PcKey::kEnter:
    case PcKey::kKeypadEnter:
      return modifiers.Alt ? KeyCommand::kToggleFullScreen : KeyCommand::kNone;
    default:
      return KeyCommand::kNone;
  }
}

}  // namespace pidemo
