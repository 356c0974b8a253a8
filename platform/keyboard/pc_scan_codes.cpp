#include "platform/keyboard/pc_scan_codes.h"

#include <array>
#include <cstddef>

namespace pidemo {
namespace {

// In PcKey's order, from kA to kKeypadPeriod.
constexpr std::uint8_t kScanCodes[] = {
    // Letters A..Z, by position on the US keyboard.
    0x1E,
    0x30,
    0x2E,
    0x20,
    0x12,
    0x21,
    0x22,
    0x23,
    0x17,
    0x24,
    0x25,
    0x26,
    0x32,  //
    0x31,
    0x18,
    0x19,
    0x10,
    0x13,
    0x1F,
    0x14,
    0x16,
    0x2F,
    0x11,
    0x2D,
    0x15,
    0x2C,  //
    // The digit row 1..0.
    0x02,
    0x03,
    0x04,
    0x05,
    0x06,
    0x07,
    0x08,
    0x09,
    0x0A,
    0x0B,
    // Minus, Equals, Escape, Backspace, Tab, Enter, Space, [ ].
    0x0C,
    0x0D,
    0x01,
    0x0E,
    0x0F,
    0x1C,
    0x39,
    0x1A,
    0x1B,
    // ; ' ` \ , . / and the key between left Shift and Z.
    0x27,
    0x28,
    0x29,
    0x2B,
    0x33,
    0x34,
    0x35,
    0x56,
    // F1..F12.
    0x3B,
    0x3C,
    0x3D,
    0x3E,
    0x3F,
    0x40,
    0x41,
    0x42,
    0x43,
    0x44,
    0x85,
    0x86,
    // Insert, Home, PgUp, Delete, End, PgDn, Right, Left, Down, Up.
    0x52,
    0x47,
    0x49,
    0x53,
    0x4F,
    0x51,
    0x4D,
    0x4B,
    0x50,
    0x48,
    // The keypad's / * - + Enter; its digits 1..9, 0 and its point share the
    // cursor block's codes.
    0x35,
    0x37,
    0x4A,
    0x4E,
    0x1C,  //
    0x4F,
    0x50,
    0x51,
    0x4B,
    0x4C,
    0x4D,
    0x47,
    0x48,
    0x49,
    0x52,
    0x53,
};
static_assert(std::size(kScanCodes) == static_cast<std::size_t>(PcKey::kKeypadPeriod) -
                                           static_cast<std::size_t>(PcKey::kA) + 1);

}  // namespace

std::uint8_t PcScanCode(PcKey key) {
  if (key < PcKey::kA || key > PcKey::kKeypadPeriod) return 0;
  return kScanCodes[static_cast<std::size_t>(key) - static_cast<std::size_t>(PcKey::kA)];
}

bool IsFunctionOrCursorKey(PcKey key) { return key >= PcKey::kF1 && key <= PcKey::kUp; }

}  // namespace pidemo
