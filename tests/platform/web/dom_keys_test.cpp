/*
 * Checks how browser key events become PC key presses, in two steps that can fail separately. The
 * first test passes a code, a key and modifier bits to TranslateDomKeyPress and compares the
 * complete press, including the cases that must give nothing. The second looks only at
 * PcKeyOfDomCode and shows that the listed codes lead to distinct PC keys with none left over.
 */
#include "platform/web/dom_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "platform/keyboard/pc_scan_codes.h"
#include "tests/platform/keyboard/pc_key_presses.h"

namespace pidemo {
namespace {

using testing::Character;
using testing::Extended;
using testing::kCtrlBreak;
using testing::kNothing;

// One event and the press it must give. The code names the position on the keyboard and the key is
// what the layout made of it, so the two can disagree: "KeyQ" with "a" expects the character 'a'
// with scan code 0x10.
struct DomCase {
  const char* code;
  const char* key;
  // A set of kDom bits joined with |, or 0 when no modifier is held.
  unsigned modifiers;
  PcKeyPress expected;
};

// The browser's events as Chromium sends them, through the same PC rules
// as the window's (the rules themselves are tested with the SDL table).
TEST(TranslateDomKeyPressTest, GivesThePcCodes) {
  // Ctrl with a letter or bracket keeps the low five bits of the character: 'c' is 0x63 and gives
  // 3, '[' is 0x5B and gives 27, the same character as Escape but with scan code 0x1A instead of
  // 0x01. Alt drops the character, and Alt+1 has a code of its own, 0x78, where the plain digit
  // key has 0x02. Keys that yield a character outside ASCII, such as the two-byte o-umlaut, expect
  // no press at all.
  const DomCase cases[] = {
      {"KeyA", "a", 0, Character('a', 0x1E)},
      {"KeyA", "A", kDomShift, Character('A', 0x1E)},
      {"KeyA", "A", kDomCapsLock, Character('A', 0x1E)},
      {"KeyA", "a", kDomCapsLock | kDomShift, Character('a', 0x1E)},
      {"Digit1", "!", kDomShift, Character('!', 0x02)},
      {"Quote", "\"", kDomShift, Character('"', 0x28)},
      {"Enter", "Enter", 0, Character(13, 0x1C)},
      {"NumpadEnter", "Enter", 0, Character(13, 0x1C)},
      {"Escape", "Escape", 0, Character(27, 0x01)},
      {"Space", " ", 0, Character(' ', 0x39)},
      {"KeyC", "c", kDomCtrl, Character(3, 0x2E)},
      {"BracketLeft", "[", kDomCtrl, Character(27, 0x1A)},
      // The layout decides the character, the position the scan code.
      {"KeyQ", "a", 0, Character('a', 0x10)},
      {"Semicolon", "\xC3\xB6", 0, kNothing},  // o-umlaut
      {"Digit2", "\xC3\xA9", 0, kNothing},     // e-acute, on a French digit key
      // Extended keys.
      {"ArrowUp", "ArrowUp", 0, Extended(0x48)},
      {"F1", "F1", 0, Extended(0x3B)},
      {"F11", "F11", 0, Extended(0x85)},
      {"Home", "Home", kDomCtrl, Extended(0x47)},
      {"KeyX", "x", kDomAlt, Extended(0x2D)},
      {"Digit1", "1", kDomAlt, Extended(0x78)},
      {"Tab", "Tab", kDomShift, Extended(0x0F)},
      // The keypad follows Num Lock, and Shift inverts it.
      {"Numpad7", "7", kDomNumLock, Character('7', 0x47)},
      {"Numpad7", "Home", 0, Extended(0x47)},
      {"Numpad7", "Home", kDomNumLock | kDomShift, Extended(0x47)},
      {"NumpadDecimal", ".", kDomNumLock, Character('.', 0x53)},
      {"NumpadAdd", "+", 0, Character('+', 0x4E)},
      // Ctrl+Pause is Ctrl-Break (Chromium names its key "Cancel").
      {"Pause", "Cancel", kDomCtrl, kCtrlBreak},
      {"Pause", "Pause", 0, kNothing},
      // Keys that are none of the PC's, and the desktop's own.
      {"ShiftLeft", "Shift", kDomShift, kNothing},
      {"CapsLock", "CapsLock", 0, kNothing},
      {"MetaLeft", "Meta", kDomMeta, kNothing},
      {"KeyA", "a", kDomMeta, kNothing},
      {"F13", "F13", 0, kNothing},
      {"", "Unidentified", 0, kNothing},
  };
  for (const DomCase& c : cases) {
    // The event is printed with a failure because the cases share this one line and could not be
    // told apart otherwise.
    EXPECT_EQ(TranslateDomKeyPress(c.code, c.key, c.modifiers), c.expected)
        << c.code << " " << c.key << " " << c.modifiers;
  }
}

// Distinct codes must stay distinct keys even where their presses look alike: "Enter" and
// "NumpadEnter" both give character 13 with scan code 0x1C in the table above, yet each needs its
// own PcKey here.
TEST(PcKeyOfDomCodeTest, ReachesEveryPcKey) {
  const char* codes[] = {"KeyA",
                         "KeyB",
                         "KeyC",
                         "KeyD",
                         "KeyE",
                         "KeyF",
                         "KeyG",
                         "KeyH",
                         "KeyI",
                         "KeyJ",
                         "KeyK",
                         "KeyL",
                         "KeyM",
                         "KeyN",
                         "KeyO",
                         "KeyP",
                         "KeyQ",
                         "KeyR",
                         "KeyS",
                         "KeyT",
                         "KeyU",
                         "KeyV",
                         "KeyW",
                         "KeyX",
                         "KeyY",
                         "KeyZ",
                         "Digit0",
                         "Digit1",
                         "Digit2",
                         "Digit3",
                         "Digit4",
                         "Digit5",
                         "Digit6",
                         "Digit7",
                         "Digit8",
                         "Digit9",
                         "Minus",
                         "Equal",
                         "Escape",
                         "Backspace",
                         "Tab",
                         "Enter",
                         "Space",
                         "BracketLeft",
                         "BracketRight",
                         "Semicolon",
                         "Quote",
                         "Backquote",
                         "Backslash",
                         "IntlBackslash",
                         "Comma",
                         "Period",
                         "Slash",
                         "F1",
                         "F2",
                         "F3",
                         "F4",
                         "F5",
                         "F6",
                         "F7",
                         "F8",
                         "F9",
                         "F10",
                         "F11",
                         "F12",
                         "Insert",
                         "Home",
                         "PageUp",
                         "Delete",
                         "End",
                         "PageDown",
                         "ArrowRight",
                         "ArrowLeft",
                         "ArrowDown",
                         "ArrowUp",
                         "NumpadDivide",
                         "NumpadMultiply",
                         "NumpadSubtract",
                         "NumpadAdd",
                         "NumpadEnter",
                         "Numpad0",
                         "Numpad1",
                         "Numpad2",
                         "Numpad3",
                         "Numpad4",
                         "Numpad5",
                         "Numpad6",
                         "Numpad7",
                         "Numpad8",
                         "Numpad9",
                         "NumpadDecimal",
                         "Pause"};
  // Collects the keys found so far, both to spot a repeat and to count them at the end.
  std::set<PcKey> reached;
  for (const char* code : codes) {
    const PcKey key = PcKeyOfDomCode(code);
    // A code that is not recognised comes back as kNone. The check does not stop the loop, so one
    // run reports every such code.
    EXPECT_NE(key, PcKey::kNone) << code;
    // The second member of insert's result is false when the key was already in the set, so the
    // code printed is the later of the two that collide.
    EXPECT_TRUE(reached.insert(key).second) << code << " names a key twice";
  }
  // The 92 codes above must give 92 different keys, so kPause has to have the value 92. This
  // relies on kPause being the last key, numbered without gaps from a kNone of 0; a key inserted
  // before it raises the expected count and fails here until its code is listed.
  EXPECT_EQ(reached.size(), static_cast<std::size_t>(PcKey::kPause));
}

}  // namespace
}  // namespace pidemo
