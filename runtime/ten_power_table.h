#pragma once

#include <array>
#include <cstdint>

#include "runtime/extended_real.h"

namespace pidemo {

// TenPowerTable[k] = 10^(8 × 2^k) for k = 0..9, that is 10^8, 10^16, 10^32,
// ..., 10^4096, each the extended value nearest to the exact power (10^8 and
// 10^16 are exact; no power here is a tie). The bits were computed from the
// exact integers; the test recomputes them.
inline constexpr std::array<ExtendedReal, 10> TenPowerTable = {
    ExtendedReal::FromFields(false, 0x4019, 0xBEBC200000000000),  // 10^8
    ExtendedReal::FromFields(false, 0x4034, 0x8E1BC9BF04000000),  // 10^16
    ExtendedReal::FromFields(false, 0x4069, 0x9DC5ADA82B70B59E),  // 10^32
    ExtendedReal::FromFields(false, 0x40D3, 0xC2781F49FFCFA6D5),  // 10^64
    ExtendedReal::FromFields(false, 0x41A8, 0x93BA47C980E98CE0),  // 10^128
    ExtendedReal::FromFields(false, 0x4351, 0xAA7EEBFB9DF9DE8E),  // 10^256
    ExtendedReal::FromFields(false, 0x46A3, 0xE319A0AEA60E91C7),  // 10^512
    ExtendedReal::FromFields(false, 0x4D48, 0xC976758681750C17),  // 10^1024
    ExtendedReal::FromFields(false, 0x5A92, 0x9E8B3B5DC53D5DE5),  // 10^2048
    ExtendedReal::FromFields(false, 0x7525, 0xC46052028A20979B),  // 10^4096
};

// 10^0 to 10^7, exactly: the part of a power that the table does not cover.
inline constexpr std::array<std::int64_t, 8> kSmallTenPowers = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000};

inline constexpr ExtendedReal kTen = ExtendedReal::FromInt64(10);
inline constexpr ExtendedReal kTenToThe17 = ExtendedReal::FromInt64(100'000'000'000'000'000);
inline constexpr ExtendedReal kTenToThe18 = ExtendedReal::FromInt64(1'000'000'000'000'000'000);

}  // namespace pidemo
