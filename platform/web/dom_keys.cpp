/*
 * Turns a browser's key event into PC keys: the code names the physical position, the key text
 * what the user's layout makes of it, and a bit set the modifiers. The position is looked up in
 * one constant table, and a code that is not listed gives no key. For a press, the layout's
 * character is worked out from the key text, with the table's US character as the fallback, and
 * goes to TranslatePcKey with the modifiers. Commands leave the character out and depend on
 * position and modifiers alone.
 */
#include "platform/web/dom_keys.h"

#include <algorithm>
#include <iterator>

namespace pidemo {
namespace {

struct DomKey {
  std::string_view Code;
  PcKey Key;
  char UsCharacter;  // what the US keyboard prints there unshifted; 0 for none
};

// Searched from the front, so a code listed twice would only ever give its first entry. Keypad
// keys carry 0 here, so their character comes from the key text or not at all.
constexpr DomKey kDomKeys[] = {
    {"KeyA", PcKey::kA, 'a'},
    {"KeyB", PcKey::kB, 'b'},
    {"KeyC", PcKey::kC, 'c'},
    {"KeyD", PcKey::kD, 'd'},
    {"KeyE", PcKey::kE, 'e'},
    {"KeyF", PcKey::kF, 'f'},
    {"KeyG", PcKey::kG, 'g'},
    {"KeyH", PcKey::kH, 'h'},
    {"KeyI", PcKey::kI, 'i'},
    {"KeyJ", PcKey::kJ, 'j'},
    {"KeyK", PcKey::kK, 'k'},
    {"KeyL", PcKey::kL, 'l'},
    {"KeyM", PcKey::kM, 'm'},
    {"KeyN", PcKey::kN, 'n'},
    {"KeyO", PcKey::kO, 'o'},
    {"KeyP", PcKey::kP, 'p'},
    {"KeyQ", PcKey::kQ, 'q'},
    {"KeyR", PcKey::kR, 'r'},
    {"KeyS", PcKey::kS, 's'},
    {"KeyT", PcKey::kT, 't'},
    {"KeyU", PcKey::kU, 'u'},
    {"KeyV", PcKey::kV, 'v'},
    {"KeyW", PcKey::kW, 'w'},
    {"KeyX", PcKey::kX, 'x'},
    {"KeyY", PcKey::kY, 'y'},
    {"KeyZ", PcKey::kZ, 'z'},
    {"Digit1", PcKey::kDigit1, '1'},
    {"Digit2", PcKey::kDigit2, '2'},
    {"Digit3", PcKey::kDigit3, '3'},
    {"Digit4", PcKey::kDigit4, '4'},
    {"Digit5", PcKey::kDigit5, '5'},
    {"Digit6", PcKey::kDigit6, '6'},
    {"Digit7", PcKey::kDigit7, '7'},
    {"Digit8", PcKey::kDigit8, '8'},
    {"Digit9", PcKey::kDigit9, '9'},
    {"Digit0", PcKey::kDigit0, '0'},
    {"Minus", PcKey::kMinus, '-'},
    {"Equal", PcKey::kEquals, '='},
    {"Escape", PcKey::kEscape, 0},
    {"Backspace", PcKey::kBackspace, 0},
    {"Tab", PcKey::kTab, 0},
    {"Enter", PcKey::kEnter, 0},
    {"Space", PcKey::kSpace, ' '},
    {"BracketLeft", PcKey::kLeftBracket, '['},
    {"BracketRight", PcKey::kRightBracket, ']'},
    {"Semicolon", PcKey::kSemicolon, ';'},
    {"Quote", PcKey::kApostrophe, '\''},
    {"Backquote", PcKey::kGrave, '`'},
    {"Backslash", PcKey::kBackslash, '\\'},
    {"IntlBackslash", PcKey::kIntlBackslash, '\\'},
    {"Comma", PcKey::kComma, ','},
    {"Period", PcKey::kPeriod, '.'},
    {"Slash", PcKey::kSlash, '/'},
    {"F1", PcKey::kF1, 0},
    {"F2", PcKey::kF2, 0},
    {"F3", PcKey::kF3, 0},
    {"F4", PcKey::kF4, 0},
    {"F5", PcKey::kF5, 0},
    {"F6", PcKey::kF6, 0},
    {"F7", PcKey::kF7, 0},
    {"F8", PcKey::kF8, 0},
    {"F9", PcKey::kF9, 0},
    {"F10", PcKey::kF10, 0},
    {"F11", PcKey::kF11, 0},
    {"F12", PcKey::kF12, 0},
    {"Insert", PcKey::kInsert, 0},
    {"Home", PcKey::kHome, 0},
    {"PageUp", PcKey::kPageUp, 0},
    {"Delete", PcKey::kDelete, 0},
    {"End", PcKey::kEnd, 0},
    {"PageDown", PcKey::kPageDown, 0},
    {"ArrowRight", PcKey::kRight, 0},
    {"ArrowLeft", PcKey::kLeft, 0},
    {"ArrowDown", PcKey::kDown, 0},
    {"ArrowUp", PcKey::kUp, 0},
    {"NumpadDivide", PcKey::kKeypadDivide, 0},
    {"NumpadMultiply", PcKey::kKeypadMultiply, 0},
    {"NumpadSubtract", PcKey::kKeypadMinus, 0},
    {"NumpadAdd", PcKey::kKeypadPlus, 0},
    {"NumpadEnter", PcKey::kKeypadEnter, 0},
    {"Numpad1", PcKey::kKeypad1, 0},
    {"Numpad2", PcKey::kKeypad2, 0},
    {"Numpad3", PcKey::kKeypad3, 0},
    {"Numpad4", PcKey::kKeypad4, 0},
    {"Numpad5", PcKey::kKeypad5, 0},
    {"Numpad6", PcKey::kKeypad6, 0},
    {"Numpad7", PcKey::kKeypad7, 0},
    {"Numpad8", PcKey::kKeypad8, 0},
    {"Numpad9", PcKey::kKeypad9, 0},
    {"Numpad0", PcKey::kKeypad0, 0},
    {"NumpadDecimal", PcKey::kKeypadPeriod, 0},
    {"Pause", PcKey::kPause, 0},
};

// Null for a code that is not listed. The result points into the constant table, so it stays valid
// for the whole run.
const DomKey* Find(std::string_view code) {
  const auto* found = std::find_if(std::begin(kDomKeys), std::end(kDomKeys),
                                   [&](const DomKey& key) { return key.Code == code; });
  return found == std::end(kDomKeys) ? nullptr : found;
}

// A character above '~': TranslatePcKey gives nothing for it.
constexpr std::uint32_t kNotAscii = 0x80;

// The character of the key without Shift, on the user's layout where the key text tells it. On a
// French layout the position KeyQ arrives with "a" and gives 'a', not the table's 'q'.
std::uint32_t LayoutCharacter(const DomKey& position, std::string_view key, bool shift) {
  if (key.size() == 1 && key[0] >= ' ' && key[0] <= '~') {
    const char character = key[0];
    // Shift or Caps Lock makes the text "A"; the letter is lowered here because both travel
    // separately in the modifiers.
    if (character >= 'A' && character <= 'Z')
      return static_cast<std::uint32_t>(character - 'A' + 'a');
    if (character >= 'a' && character <= 'z') return static_cast<std::uint32_t>(character);
    // With Shift held, the unshifted symbol cannot be read from the text: Shift with Digit1 may
    // arrive as "!", so the US '1' at the end is used instead.
    if (!shift) return static_cast<std::uint32_t>(character);
  } else if (!key.empty() && (static_cast<unsigned char>(key[0]) & 0xC0) == 0xC0) {
    // The first byte of one UTF-8 character beyond ASCII; a key's name
    // ("Enter", "Dead") is ASCII letters.
    const auto length = static_cast<unsigned char>(key[0]) >= 0xF0   ? 4U
                        : static_cast<unsigned char>(key[0]) >= 0xE0 ? 3U
                                                                     : 2U;
    // "é" is the bytes C3 A9, so length and size are both 2 and it counts as beyond ASCII. Longer
    // text is not a single character and falls back to the US one.
    if (key.size() == length) return kNotAscii;
  }
  return static_cast<std::uint32_t>(static_cast<unsigned char>(position.UsCharacter));
}

PcModifiers ModifiersOf(unsigned modifiers) {
  return {.Shift = (modifiers & kDomShift) != 0,
          .Ctrl = (modifiers & kDomCtrl) != 0,
          .Alt = (modifiers & kDomAlt) != 0,
          .Gui = (modifiers & kDomMeta) != 0,
          .NumLock = (modifiers & kDomNumLock) != 0,
          .CapsLock = (modifiers & kDomCapsLock) != 0};
}

}  // namespace

PcKey PcKeyOfDomCode(std::string_view code) {
  const DomKey* found = Find(code);
  return found == nullptr ? PcKey::kNone : found->Key;
}

// An unlisted code returns an empty press before any character is worked out. Shift is used twice:
// to choose the character, and as a modifier for the translation.
PcKeyPress TranslateDomKeyPress(std::string_view code, std::string_view key, unsigned modifiers) {
  const DomKey* found = Find(code);
  if (found == nullptr) return {};
  return TranslatePcKey(found->Key, LayoutCharacter(*found, key, (modifiers & kDomShift) != 0),
                        ModifiersOf(modifiers));
}

// An unlisted code is not stopped here: it reaches KeyCommandFor as kNone, with its modifiers.
KeyCommand DomKeyCommand(std::string_view code, unsigned modifiers) {
  return KeyCommandFor(PcKeyOfDomCode(code), ModifiersOf(modifiers));
}

}  // namespace pidemo
