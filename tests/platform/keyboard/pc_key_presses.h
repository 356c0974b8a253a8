#pragma once

#include <cstdint>
#include <ostream>

#include "platform/keyboard/pc_key_translation.h"

namespace pidemo {

// Found by GoogleTest beside the type, so failures show the codes.
inline void PrintTo(const PcKeyPress& press, std::ostream* out) {
  *out << "{kind " << static_cast<int>(press.Kind) << ", code " << int{press.CharacterCode}
       << ", scan " << int{press.ScanCode} << "}";
}

namespace testing {

// What the PC keyboard's buffer gets, written as the tests expect it.
constexpr PcKeyPress Character(int code, std::uint8_t scan_code) {
  return {PcKeyKind::Character, static_cast<std::uint8_t>(code), scan_code};
}
constexpr PcKeyPress Extended(std::uint8_t scan_code) {
  return {PcKeyKind::Extended, 0, scan_code};
}
constexpr PcKeyPress kNothing{};
constexpr PcKeyPress kCtrlBreak{PcKeyKind::CtrlBreak};

}  // namespace testing
}  // namespace pidemo
