/*
 * Turns SDL key events into PC keys, key presses and window commands. The pairs in kPcKeys are
 * spread at compile time into a table indexed by scancode, so a lookup at run time is one bounds
 * check and one read. The press translation and the command lookup both go through that lookup and
 * through the same reading of the modifier bits, so they agree on which key was struck and what
 * was held. Nothing here changes after compilation, and no call depends on an earlier one.
 */
#include "platform/sdl/sdl_keys.h"

#include <array>
#include <cstddef>
#include <utility>

namespace pidemo {
namespace {

// SDL's scancodes name positions, by the US keyboard, as the PC's keys do.
constexpr std::pair<SDL_Scancode, PcKey> kPcKeys[] = {
    {SDL_SCANCODE_Q, PcKey::kQ},
    {SDL_SCANCODE_W, PcKey::kW},
    {SDL_SCANCODE_E, PcKey::kE},
    {SDL_SCANCODE_R, PcKey::kR},
    {SDL_SCANCODE_T, PcKey::kT},
    {SDL_SCANCODE_Y, PcKey::kY},
    {SDL_SCANCODE_U, PcKey::kU},
    {SDL_SCANCODE_I, PcKey::kI},
    {SDL_SCANCODE_O, PcKey::kO},
    {SDL_SCANCODE_P, PcKey::kP},
    {SDL_SCANCODE_A, PcKey::kA},
    {SDL_SCANCODE_S, PcKey::kS},
    {SDL_SCANCODE_D, PcKey::kD},
    {SDL_SCANCODE_F, PcKey::kF},
    {SDL_SCANCODE_G, PcKey::kG},
    {SDL_SCANCODE_H, PcKey::kH},
    {SDL_SCANCODE_J, PcKey::kJ},
    {SDL_SCANCODE_K, PcKey::kK},
    {SDL_SCANCODE_L, PcKey::kL},
    {SDL_SCANCODE_Z, PcKey::kZ},
    {SDL_SCANCODE_X, PcKey::kX},
    {SDL_SCANCODE_C, PcKey::kC},
    {SDL_SCANCODE_V, PcKey::kV},
    {SDL_SCANCODE_B, PcKey::kB},
    {SDL_SCANCODE_N, PcKey::kN},
    {SDL_SCANCODE_M, PcKey::kM},
    {SDL_SCANCODE_1, PcKey::kDigit1},
    {SDL_SCANCODE_2, PcKey::kDigit2},
    {SDL_SCANCODE_3, PcKey::kDigit3},
    {SDL_SCANCODE_4, PcKey::kDigit4},
    {SDL_SCANCODE_5, PcKey::kDigit5},
    {SDL_SCANCODE_6, PcKey::kDigit6},
    {SDL_SCANCODE_7, PcKey::kDigit7},
    {SDL_SCANCODE_8, PcKey::kDigit8},
    {SDL_SCANCODE_9, PcKey::kDigit9},
    {SDL_SCANCODE_0, PcKey::kDigit0},
    {SDL_SCANCODE_MINUS, PcKey::kMinus},
    {SDL_SCANCODE_EQUALS, PcKey::kEquals},
    {SDL_SCANCODE_ESCAPE, PcKey::kEscape},
    {SDL_SCANCODE_BACKSPACE, PcKey::kBackspace},
    {SDL_SCANCODE_TAB, PcKey::kTab},
    {SDL_SCANCODE_RETURN, PcKey::kEnter},
    {SDL_SCANCODE_SPACE, PcKey::kSpace},
    {SDL_SCANCODE_LEFTBRACKET, PcKey::kLeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, PcKey::kRightBracket},
    {SDL_SCANCODE_SEMICOLON, PcKey::kSemicolon},
    {SDL_SCANCODE_APOSTROPHE, PcKey::kApostrophe},
    {SDL_SCANCODE_GRAVE, PcKey::kGrave},
    {SDL_SCANCODE_BACKSLASH, PcKey::kBackslash},
    {SDL_SCANCODE_NONUSHASH, PcKey::kBackslash},
    {SDL_SCANCODE_COMMA, PcKey::kComma},
    {SDL_SCANCODE_PERIOD, PcKey::kPeriod},
    {SDL_SCANCODE_SLASH, PcKey::kSlash},
    {SDL_SCANCODE_NONUSBACKSLASH, PcKey::kIntlBackslash},
    {SDL_SCANCODE_F1, PcKey::kF1},
    {SDL_SCANCODE_F2, PcKey::kF2},
    {SDL_SCANCODE_F3, PcKey::kF3},
    {SDL_SCANCODE_F4, PcKey::kF4},
    {SDL_SCANCODE_F5, PcKey::kF5},
    {SDL_SCANCODE_F6, PcKey::kF6},
    {SDL_SCANCODE_F7, PcKey::kF7},
    {SDL_SCANCODE_F8, PcKey::kF8},
    {SDL_SCANCODE_F9, PcKey::kF9},
    {SDL_SCANCODE_F10, PcKey::kF10},
    {SDL_SCANCODE_F11, PcKey::kF11},
    {SDL_SCANCODE_F12, PcKey::kF12},
    {SDL_SCANCODE_INSERT, PcKey::kInsert},
    {SDL_SCANCODE_HOME, PcKey::kHome},
    {SDL_SCANCODE_PAGEUP, PcKey::kPageUp},
    {SDL_SCANCODE_DELETE, PcKey::kDelete},
    {SDL_SCANCODE_END, PcKey::kEnd},
    {SDL_SCANCODE_PAGEDOWN, PcKey::kPageDown},
    {SDL_SCANCODE_UP, PcKey::kUp},
    {SDL_SCANCODE_LEFT, PcKey::kLeft},
    {SDL_SCANCODE_RIGHT, PcKey::kRight},
    {SDL_SCANCODE_DOWN, PcKey::kDown},
    {SDL_SCANCODE_KP_7, PcKey::kKeypad7},
    {SDL_SCANCODE_KP_8, PcKey::kKeypad8},
    {SDL_SCANCODE_KP_9, PcKey::kKeypad9},
    {SDL_SCANCODE_KP_4, PcKey::kKeypad4},
    {SDL_SCANCODE_KP_5, PcKey::kKeypad5},
    {SDL_SCANCODE_KP_6, PcKey::kKeypad6},
    {SDL_SCANCODE_KP_1, PcKey::kKeypad1},
    {SDL_SCANCODE_KP_2, PcKey::kKeypad2},
    {SDL_SCANCODE_KP_3, PcKey::kKeypad3},
    {SDL_SCANCODE_KP_0, PcKey::kKeypad0},
    {SDL_SCANCODE_KP_PERIOD, PcKey::kKeypadPeriod},
    {SDL_SCANCODE_KP_DIVIDE, PcKey::kKeypadDivide},
    {SDL_SCANCODE_KP_MULTIPLY, PcKey::kKeypadMultiply},
    {SDL_SCANCODE_KP_MINUS, PcKey::kKeypadMinus},
    {SDL_SCANCODE_KP_PLUS, PcKey::kKeypadPlus},
    {SDL_SCANCODE_KP_ENTER, PcKey::kKeypadEnter},
    {SDL_SCANCODE_PAUSE, PcKey::kPause},
};

// Being constexpr, this turns a pair whose scancode lies outside the array into a compile error
// rather than a stray write.
constexpr std::array<PcKey, SDL_NUM_SCANCODES> MakePcKeyTable() {
  // The braces value-initialize every entry; scancodes without a pair keep that value, which must
  // be PcKey::kNone for the lookup to keep its promise.
  std::array<PcKey, SDL_NUM_SCANCODES> table{};
  // Two scancodes may share a key, as BACKSLASH and NONUSHASH do, but a scancode listed twice
  // would silently keep only its later key.
  for (const auto& [scancode, key] : kPcKeys) table[static_cast<std::size_t>(scancode)] = key;
  return table;
}

constexpr auto kPcKeyTable = MakePcKeyTable();

// The Shift, Ctrl, Alt and Gui masks each join a left and a right bit, so the test is for any bit
// set, not for equality with the mask. With left Shift (0x0001) and left Ctrl (0x0040) held,
// modifiers is 0x0041, and only Shift and Ctrl come out true.
PcModifiers PcModifiersOf(std::uint16_t modifiers) {
  return {.Shift = (modifiers & KMOD_SHIFT) != 0,
          .Ctrl = (modifiers & KMOD_CTRL) != 0,
          .Alt = (modifiers & KMOD_ALT) != 0,
          .Gui = (modifiers & KMOD_GUI) != 0,
          .NumLock = (modifiers & KMOD_NUM) != 0,
          .CapsLock = (modifiers & KMOD_CAPS) != 0};
}

}  // namespace

PcKey PcKeyOfSdlScancode(SDL_Scancode scancode) {
  // The cast to an unsigned type lets one comparison reject both ends: a negative value becomes a
  // huge index and gives kNone like one past the table.
  const auto index = static_cast<std::size_t>(scancode);
  return index < kPcKeyTable.size() ? kPcKeyTable[index] : PcKey::kNone;
}

PcKeyPress TranslateSdlKeyPress(SDL_Scancode scancode, SDL_Keycode keycode,
                                std::uint16_t modifiers) {
  // SDL's keycode of a key whose character is ASCII is that character;
  // every other keycode lies above it and gives nothing.
  const auto layout_character = static_cast<std::uint32_t>(keycode);
  // Position and character travel separately because they differ between layouts: on a French
  // keyboard the key at SDL_SCANCODE_Q gives PcKey::kQ with the character 'a'.
  return TranslatePcKey(PcKeyOfSdlScancode(scancode), layout_character, PcModifiersOf(modifiers));
}

// Takes no keycode, so a command depends on the key's position and the modifiers, whatever the
// layout. It does not know about repeats; HandleKeyPress asks only for the first press.
KeyCommand SdlKeyCommand(SDL_Scancode scancode, std::uint16_t modifiers) {
  return KeyCommandFor(PcKeyOfSdlScancode(scancode), PcModifiersOf(modifiers));
}

}  // namespace pidemo
