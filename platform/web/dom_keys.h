#pragma once

#include <cstdint>
#include <string_view>

#include "platform/keyboard/pc_key.h"
#include "platform/keyboard/pc_key_translation.h"

namespace pidemo {

// The PC key at a KeyboardEvent.code's position (the browser names
// positions by the US keyboard, as the PC's scan codes do), or
// PcKey::kNone for keys the PC keyboard has not got and for the modifier and
// lock keys.   PcKeyOfDomCode("KeyA") == PcKey::kA
PcKey PcKeyOfDomCode(std::string_view code);

// The modifiers of a key event, packed by pidemo_web_key (page_bridge.h)
// from the flags that the page hands over as the event has them.
enum DomModifier : unsigned {
  kDomShift = 1,
  kDomCtrl = 2,
  kDomAlt = 4,
  kDomMeta = 8,
  kDomNumLock = 16,
  kDomCapsLock = 32,
};

// A keydown event (its code, its key and the DomModifier bits) in the PC key
// codes (TranslatePcKey). The layout's unshifted character comes from the
// key: a letter in lower case, any other ASCII character as it is unless
// Shift changed it, and otherwise the US keyboard's character at the
// position; a character that is not ASCII gives nothing.
PcKeyPress TranslateDomKeyPress(std::string_view code, std::string_view key, unsigned modifiers);

// What the keydown event asks of the page, as the same key asks it of the
// window (KeyCommandFor).
KeyCommand DomKeyCommand(std::string_view code, unsigned modifiers);

}  // namespace pidemo
