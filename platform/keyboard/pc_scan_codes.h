#pragma once

#include <cstdint>

#include "platform/keyboard/pc_key.h"

namespace pidemo {

// The PC keyboard's scan code (set 1, as the BIOS reports it) of a key, or
// 0 for kNone and Pause, which never reach the key buffer with a code of
// their own. Scan codes name positions, not characters: the key right of
// Tab is 10h whatever the layout prints on it. F11 and F12 give the codes
// the BIOS reports for them (85h, 86h), not their make codes.
//   PcScanCode(PcKey::kA) == 0x1E, PcScanCode(PcKey::kUp) == 0x48
std::uint8_t PcScanCode(PcKey key);

// Function keys and the cursor block (arrows, Home, End, PgUp, PgDn, Ins,
// Del): the keys that read as 0 followed by their scan code.
bool IsFunctionOrCursorKey(PcKey key);

}  // namespace pidemo
