/*
 * Pins down what a key press from SDL becomes on its two ways through the program: a PC key code
 * for the run, and a command for the window. Most of it is tables of cases, each walked by one
 * loop that names the failing case. A sweep over the scancodes then checks a rule that single
 * cases could not prove, that no press gives a code readable as Ctrl-Break. The last test joins
 * the two ways, showing what the run gets from presses that are also window commands.
 */
#include "platform/keyboard/pc_key_translation.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/sdl/sdl_keys.h"
#include "tests/platform/keyboard/pc_key_presses.h"

namespace pidemo {
namespace {

using testing::Character;
using testing::Extended;
using testing::kCtrlBreak;
using testing::kNothing;

// The left-hand key stands for each modifier, and cases for the right-hand one spell out
// KMOD_RSHIFT and the like. These have to be constexpr: kCtrl | kShift is an int, and a braced
// initializer accepts it as a std::uint16_t only because the compiler can see that the value fits.
constexpr std::uint16_t kNone = KMOD_NONE;
constexpr std::uint16_t kShift = KMOD_LSHIFT;
constexpr std::uint16_t kCtrl = KMOD_LCTRL;
constexpr std::uint16_t kAlt = KMOD_LALT;
constexpr std::uint16_t kNumLock = KMOD_NUM;
constexpr std::uint16_t kCapsLock = KMOD_CAPS;

// One key press as SDL reports it, with the PC key press it must become. Position and layout
// character are separate fields, so that a case can pair them as a foreign keyboard does:
// SDL_SCANCODE_Q with SDLK_a is the AZERTY a, giving character 'a' with the scan code 0x10 of the
// US q.
struct KeyCase {
  // Printed when the case fails; it plays no part in the translation.
  const char* what;
  SDL_Scancode scancode;
  // The layout's character for the key. Characters without an SDLK name are given by their Unicode
  // number, as 0xF6 for the o-umlaut.
  SDL_Keycode keycode;
  // The lock states are in here beside the keys held down, which is how the keypad cases turn Num
  // Lock on.
  std::uint16_t modifiers;
  PcKeyPress expected;
};

// The control characters follow from ASCII: Ctrl takes 0x40 from the capital letter or the US
// character. So Ctrl+C is 0x43 - 0x40 = 3, Ctrl+[ is 0x5B - 0x40 = 27, and Ctrl+6 counts as ^,
// 0x5E - 0x40 = 30. Ctrl+2 counts as @, which would be 0x40 - 0x40 = 0; as a character 0 is not
// allowed, it is expected as an extended key with the scan code 0x03.
TEST(TranslateSdlKeyPressTest, GivesThePcCodes) {
  // Where several modifiers are held, the cases fix which one wins. Alt beats Ctrl and Shift, so
  // Ctrl+Alt+A gives the same Extended(0x1E) as Alt+A, and the Windows key turns even a plain a
  // into nothing. Alt does not always give the key's usual scan code: Alt+1 is 0x78 where 1 alone
  // has 0x02. Alt+space stays a character.
  const KeyCase cases[] = {
      // Characters, by the layout's key code and the US shift level.
      {"a", SDL_SCANCODE_A, SDLK_a, kNone, Character('a', 0x1E)},
      {"Shift+a", SDL_SCANCODE_A, SDLK_a, kShift, Character('A', 0x1E)},
      {"right Shift+z", SDL_SCANCODE_Z, SDLK_z, KMOD_RSHIFT, Character('Z', 0x2C)},
      {"Caps Lock+a", SDL_SCANCODE_A, SDLK_a, kCapsLock, Character('A', 0x1E)},
      {"Caps Lock+Shift+a", SDL_SCANCODE_A, SDLK_a, kCapsLock | kShift, Character('a', 0x1E)},
      {"Caps Lock+1", SDL_SCANCODE_1, SDLK_1, kCapsLock, Character('1', 0x02)},
      {"1", SDL_SCANCODE_1, SDLK_1, kNone, Character('1', 0x02)},
      {"Shift+1", SDL_SCANCODE_1, SDLK_1, kShift, Character('!', 0x02)},
      {"Shift+2", SDL_SCANCODE_2, SDLK_2, kShift, Character('@', 0x03)},
      {"Shift+0", SDL_SCANCODE_0, SDLK_0, kShift, Character(')', 0x0B)},
      {"Shift+=", SDL_SCANCODE_EQUALS, SDLK_EQUALS, kShift, Character('+', 0x0D)},
      {"Shift+/", SDL_SCANCODE_SLASH, SDLK_SLASH, kShift, Character('?', 0x35)},
      {"Shift+'", SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, kShift, Character('"', 0x28)},
      {"Shift+`", SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, kShift, Character('~', 0x29)},
      {"Shift+\\", SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, kShift, Character('|', 0x2B)},
      {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, kNone, Character(' ', 0x39)},
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, kNone, Character(13, 0x1C)},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kNone, Character(13, 0x1C)},
      {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, kNone, Character(27, 0x01)},
      {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, kNone, Character(8, 0x0E)},
      {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, kNone, Character(9, 0x0F)},
      {"Shift+Tab", SDL_SCANCODE_TAB, SDLK_TAB, kShift, Extended(0x0F)},
      // The layout decides the character, the position the scan code.
      {"AZERTY a, where US has q", SDL_SCANCODE_Q, SDLK_a, kNone, Character('a', 0x10)},
      {"German o-umlaut, not ASCII", SDL_SCANCODE_SEMICOLON, 0xF6, kNone, kNothing},
      // Control characters.
      {"Ctrl+A", SDL_SCANCODE_A, SDLK_a, kCtrl, Character(1, 0x1E)},
      {"Ctrl+C", SDL_SCANCODE_C, SDLK_c, kCtrl, Character(3, 0x2E)},
      {"right Ctrl+C", SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL, Character(3, 0x2E)},
      {"Ctrl+Shift+C", SDL_SCANCODE_C, SDLK_c, kCtrl | kShift, Character(3, 0x2E)},
      {"Ctrl+Z", SDL_SCANCODE_Z, SDLK_z, kCtrl, Character(26, 0x2C)},
      {"Ctrl+[", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, kCtrl, Character(27, 0x1A)},
      {"Ctrl+\\", SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, kCtrl, Character(28, 0x2B)},
      {"Ctrl+]", SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, kCtrl, Character(29, 0x1B)},
      {"Ctrl+6", SDL_SCANCODE_6, SDLK_6, kCtrl, Character(30, 0x07)},
      {"Ctrl+-", SDL_SCANCODE_MINUS, SDLK_MINUS, kCtrl, Character(31, 0x0C)},
      {"Ctrl+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, kCtrl, Character(10, 0x1C)},
      {"Ctrl+Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, kCtrl, Character(127, 0x0E)},
      {"Ctrl+2, the NUL", SDL_SCANCODE_2, SDLK_2, kCtrl, Extended(0x03)},
      {"Ctrl+1", SDL_SCANCODE_1, SDLK_1, kCtrl, kNothing},
      // Function and cursor keys, whatever the modifiers.
      {"F1", SDL_SCANCODE_F1, SDLK_F1, kNone, Extended(0x3B)},
      {"F10", SDL_SCANCODE_F10, SDLK_F10, kNone, Extended(0x44)},
      {"F11", SDL_SCANCODE_F11, SDLK_F11, kNone, Extended(0x85)},
      {"F12", SDL_SCANCODE_F12, SDLK_F12, kNone, Extended(0x86)},
      {"Shift+F1", SDL_SCANCODE_F1, SDLK_F1, kShift, Extended(0x3B)},
      {"Up", SDL_SCANCODE_UP, SDLK_UP, kNone, Extended(0x48)},
      {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, kNone, Extended(0x50)},
      {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, kNone, Extended(0x4B)},
      {"Ctrl+Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, kCtrl, Extended(0x4D)},
      {"Home", SDL_SCANCODE_HOME, SDLK_HOME, kNone, Extended(0x47)},
      {"End", SDL_SCANCODE_END, SDLK_END, kNone, Extended(0x4F)},
      {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, kNone, Extended(0x49)},
      {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, kNone, Extended(0x51)},
      {"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, kNone, Extended(0x52)},
      {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, kNone, Extended(0x53)},
      // The keypad: cursor keys unless Num Lock is on, Shift swapping the two.
      {"keypad 8", SDL_SCANCODE_KP_8, SDLK_KP_8, kNone, Extended(0x48)},
      {"Num Lock keypad 8", SDL_SCANCODE_KP_8, SDLK_KP_8, kNumLock, Character('8', 0x48)},
      {"Num Lock Shift+keypad 8", SDL_SCANCODE_KP_8, SDLK_KP_8, kNumLock | kShift, Extended(0x48)},
      {"Shift+keypad 1", SDL_SCANCODE_KP_1, SDLK_KP_1, kShift, Character('1', 0x4F)},
      {"Num Lock keypad 0", SDL_SCANCODE_KP_0, SDLK_KP_0, kNumLock, Character('0', 0x52)},
      {"Num Lock keypad .", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, kNumLock, Character('.', 0x53)},
      {"keypad . as Del", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, kNone, Extended(0x53)},
      {"keypad 5 without Num Lock", SDL_SCANCODE_KP_5, SDLK_KP_5, kNone, kNothing},
      {"keypad +", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, kNone, Character('+', 0x4E)},
      {"keypad *", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, kNone, Character('*', 0x37)},
      // Alt+key: extended, by position.
      {"Alt+A", SDL_SCANCODE_A, SDLK_a, kAlt, Extended(0x1E)},
      {"right Alt+Q", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, Extended(0x10)},
      {"Alt+Shift+A", SDL_SCANCODE_A, SDLK_a, kAlt | kShift, Extended(0x1E)},
      {"Ctrl+Alt+A", SDL_SCANCODE_A, SDLK_a, kCtrl | kAlt, Extended(0x1E)},
      {"Alt+1", SDL_SCANCODE_1, SDLK_1, kAlt, Extended(0x78)},
      {"Alt+0", SDL_SCANCODE_0, SDLK_0, kAlt, Extended(0x81)},
      {"Alt+-", SDL_SCANCODE_MINUS, SDLK_MINUS, kAlt, Extended(0x82)},
      {"Alt+=", SDL_SCANCODE_EQUALS, SDLK_EQUALS, kAlt, Extended(0x83)},
      {"Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, kAlt, Extended(0x1C)},
      {"Alt+keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kAlt, Extended(0x1C)},
      {"Alt+space", SDL_SCANCODE_SPACE, SDLK_SPACE, kAlt, Character(' ', 0x39)},
      {"Alt+keypad 1", SDL_SCANCODE_KP_1, SDLK_KP_1, kAlt | kNumLock, kNothing},
      // Break, modifiers alone, keys the PC has not got, the desktop's keys.
      {"Ctrl+Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, kCtrl, kCtrlBreak},
      {"right Ctrl+Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_RCTRL, kCtrlBreak},
      {"Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, kNone, kNothing},
      {"left Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, kShift, kNothing},
      {"left Ctrl", SDL_SCANCODE_LCTRL, SDLK_LCTRL, kCtrl, kNothing},
      {"right Alt", SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT, kNothing},
      {"Caps Lock", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, kNone, kNothing},
      {"Num Lock", SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, kNone, kNothing},
      {"Windows key", SDL_SCANCODE_LGUI, SDLK_LGUI, KMOD_LGUI, kNothing},
      {"Windows+a", SDL_SCANCODE_A, SDLK_a, KMOD_LGUI, kNothing},
      {"Print Screen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, kNone, kNothing},
      {"Menu", SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, kNone, kNothing},
      {"F13", SDL_SCANCODE_F13, SDLK_F13, kNone, kNothing},
  };
  // EXPECT_EQ lets the loop go on after a failure, so one run reports every wrong case.
  for (const KeyCase& c : cases) {
    EXPECT_EQ(TranslateSdlKeyPress(c.scancode, c.keycode, c.modifiers), c.expected) << c.what;
  }
}

// A character code 0 or an extended scan code 0 would read as a Ctrl-Break
// (or lose the key): no key, layout or modifier may produce one.
TEST(TranslateSdlKeyPressTest, NeverGivesACodeThatReadsAsCtrlBreak) {
  // Chosen for the ways a zero could arise: SDLK_UNKNOWN is itself 0, SDLK_2 with Ctrl is the NUL,
  // and 0xE9 lies outside ASCII. The 6, the bracket and the minus have control characters without
  // being letters.
  const SDL_Keycode layouts[] = {SDLK_UNKNOWN, SDLK_a,           SDLK_z,     SDLK_1,     SDLK_2,
                                 SDLK_6,       SDLK_LEFTBRACKET, SDLK_MINUS, SDLK_SPACE, 0xE9};
  // Ctrl with Alt and Num Lock with Shift are here because the second modifier changes what the
  // first would give.
  const std::uint16_t modifier_sets[] = {
      kNone, kShift, kCtrl, kAlt, kCtrl | kAlt, kNumLock, kNumLock | kShift, kCapsLock};
  // Each scancode meets each key code and modifier set, 512 x 10 x 8 = 40,960 presses, among them
  // pairs that no keyboard sends. Such pairs matter: Ctrl with SDLK_2 gives an extended key, and
  // on a position without a PC scan code that would be Extended(0), the very code that is ruled
  // out.
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    for (const SDL_Keycode keycode : layouts) {
      for (const std::uint16_t modifiers : modifier_sets) {
        const PcKeyPress press =
            TranslateSdlKeyPress(static_cast<SDL_Scancode>(scancode), keycode, modifiers);
        // Only the two kinds that carry a code are checked; a press that gives nothing passes.
        if (press.Kind == PcKeyKind::Character) {
          EXPECT_NE(press.CharacterCode, 0) << "scancode " << scancode;
        }
        if (press.Kind == PcKeyKind::Extended) {
          // The zero character is what marks a key as extended to a program reading the PC's
          // keyboard buffer, so it is required here, and the scan code alone tells which key it
          // was.
          EXPECT_EQ(press.CharacterCode, 0) << "scancode " << scancode;
          EXPECT_NE(press.ScanCode, 0) << "scancode " << scancode;
        }
      }
    }
  }
}

// These keys only change what other keys mean, so pressing one must not look like a key of its
// own. SDL_SCANCODE_UNKNOWN is held to the same answer.
TEST(PcKeyOfSdlScancodeTest, ModifierAndLockKeysHaveNone) {
  for (const SDL_Scancode key :
       {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL,
        SDL_SCANCODE_LALT, SDL_SCANCODE_RALT, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_NUMLOCKCLEAR,
        SDL_SCANCODE_SCROLLLOCK, SDL_SCANCODE_UNKNOWN}) {
    EXPECT_EQ(PcKeyOfSdlScancode(key), PcKey::kNone) << SDL_GetScancodeName(key);
  }
  // A number beyond SDL's last scancode can still arrive through a cast, so the function may not
  // rely on its argument being in range.
  EXPECT_EQ(PcKeyOfSdlScancode(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES + 5)), PcKey::kNone);
}

// The modifiers decide between commands on the same key: F11 toggles full screen, but Ctrl+F11
// means slower and must not toggle as well. Shift makes no difference to either. Ctrl cancels
// Alt+Pause, since that press belongs to Ctrl-Break, and the Windows key cancels whatever the rest
// would give, as with Ctrl+F12.
TEST(SdlKeyCommandTest, RoutesTheWindowsKeysAndLeavesTheRestAlone) {
  // There is no text field here, so a failure is told by the key's SDL name and the modifier bits
  // as a decimal number: left Ctrl with left Shift is 0x40 + 0x01 = 65.
  struct Case {
    SDL_Scancode Key;
    std::uint16_t Modifiers;
    // kNone stands for a press that the window makes nothing of.
    KeyCommand Command;
  };
  const Case cases[] = {
      {SDL_SCANCODE_F11, kNone, KeyCommand::kToggleFullScreen},
      {SDL_SCANCODE_F11, kShift, KeyCommand::kToggleFullScreen},
      {SDL_SCANCODE_RETURN, kAlt, KeyCommand::kToggleFullScreen},
      {SDL_SCANCODE_RETURN, KMOD_RALT, KeyCommand::kToggleFullScreen},
      {SDL_SCANCODE_KP_ENTER, kAlt, KeyCommand::kToggleFullScreen},
      // With Ctrl held, F11 is a pace key only.
      {SDL_SCANCODE_F11, kCtrl, KeyCommand::kSlower},
      {SDL_SCANCODE_F11, KMOD_RCTRL, KeyCommand::kSlower},
      {SDL_SCANCODE_F11, kCtrl | kShift, KeyCommand::kSlower},
      {SDL_SCANCODE_F12, kCtrl, KeyCommand::kFaster},
      {SDL_SCANCODE_F5, kCtrl, KeyCommand::kScreenshot},
      {SDL_SCANCODE_PAUSE, kAlt, KeyCommand::kPauseOrResume},
      {SDL_SCANCODE_PAUSE, KMOD_RALT, KeyCommand::kPauseOrResume},
      // Ctrl+Pause is the Ctrl-Break, with Alt too.
      {SDL_SCANCODE_PAUSE, kCtrl, KeyCommand::kNone},
      {SDL_SCANCODE_PAUSE, kCtrl | kAlt, KeyCommand::kNone},
      {SDL_SCANCODE_PAUSE, kNone, KeyCommand::kNone},
      {SDL_SCANCODE_F12, kNone, KeyCommand::kNone},
      {SDL_SCANCODE_F5, kNone, KeyCommand::kNone},
      {SDL_SCANCODE_F5, kAlt, KeyCommand::kNone},
      {SDL_SCANCODE_RETURN, kNone, KeyCommand::kNone},
      {SDL_SCANCODE_RETURN, kCtrl, KeyCommand::kNone},
      {SDL_SCANCODE_A, kAlt, KeyCommand::kNone},
      {SDL_SCANCODE_F10, kCtrl, KeyCommand::kNone},
      // The desktop's.
      {SDL_SCANCODE_F11, KMOD_LGUI, KeyCommand::kNone},
      {SDL_SCANCODE_F12, kCtrl | KMOD_LGUI, KeyCommand::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SdlKeyCommand(c.Key, c.Modifiers), c.Command)
        << SDL_GetScancodeName(c.Key) << " with modifiers " << c.Modifiers;
  }
}

// The window's keys still reach the run as the keys they are: extended keys
// that neither stop nor end it, and Alt+Pause as no key at all.
TEST(SdlKeyCommandTest, TheWindowsKeysAreNoKeysThatCountToTheRun) {
  // Only the kind is compared, as that is enough to show that the press is neither a character nor
  // a Ctrl-Break. The same press is KeyCommand::kSlower in the table above, so it has both
  // effects.
  EXPECT_EQ(TranslateSdlKeyPress(SDL_SCANCODE_F11, SDLK_F11, kCtrl).Kind, PcKeyKind::Extended);
  EXPECT_EQ(TranslateSdlKeyPress(SDL_SCANCODE_F12, SDLK_F12, kCtrl).Kind, PcKeyKind::Extended);
  EXPECT_EQ(TranslateSdlKeyPress(SDL_SCANCODE_F5, SDLK_F5, kCtrl).Kind, PcKeyKind::Extended);
  // Ctrl+Pause gives kCtrlBreak, but with Alt alone there must be nothing: a key that counts ends
  // a pause, and would undo the one that this press has just begun.
  EXPECT_EQ(TranslateSdlKeyPress(SDL_SCANCODE_PAUSE, SDLK_PAUSE, kAlt).Kind, PcKeyKind::Nothing);
}

}  // namespace
}  // namespace pidemo
