#pragma once

#include <array>
#include <cstdint>

namespace pidemo {

// The 16-colour mode's default palette as 0xRRGGBB, indexed by colour
// number: the colours a 16-colour PC display shows. Colour 6 is brown, not
// dark yellow, as on the real hardware.
inline constexpr std::array<std::uint32_t, 16> kDefaultPalette = {
    0x000000,  // 0 black
    0x0000AA,  // 1 blue
    0x00AA00,  // 2 green
    0x00AAAA,  // 3 cyan
    0xAA0000,  // 4 red
    0xAA00AA,  // 5 magenta
    0xAA5500,  // 6 brown
    0xAAAAAA,  // 7 light grey
    0x555555,  // 8 dark grey
    0x5555FF,  // 9 light blue
    0x55FF55,  // 10 light green
    0x55FFFF,  // 11 light cyan
    0xFF5555,  // 12 light red
    0xFF55FF,  // 13 light magenta
    0xFFFF55,  // 14 yellow
    0xFFFFFF,  // 15 white
};

}  // namespace pidemo
