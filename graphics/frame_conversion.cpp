/*
 * Converts palette-index pictures to 32-bit pixels through a table with an entry for every byte
 * value, so each pixel is one read with no range test.
 */
#include "graphics/frame_conversion.h"

#include "graphics/palette.h"

namespace pidemo {

ColourLookup MakeColourLookup(std::uint8_t background_colour) {
  constexpr std::uint32_t kOpaque = 0xFF000000;
  ColourLookup colours{};
  for (std::size_t value = 0; value < colours.size(); ++value) {
    const std::size_t entry = value % kDefaultPalette.size();
    // Pixels 0, 16, 32 and so on take the background, itself reduced the same way: 17 shows entry
    // 1.
    const std::size_t shown = entry == 0 ? background_colour % kDefaultPalette.size() : entry;
    colours[value] = kOpaque | kDefaultPalette[shown];
  }
  return colours;
}

void ConvertFrame(std::span<const std::uint8_t> indexed, std::size_t width,
                  const ColourLookup& colours, std::uint32_t* destination, std::size_t stride) {
  // The division drops an incomplete last row.
  const std::size_t rows = width == 0 ? 0 : indexed.size() / width;
  for (std::size_t row = 0; row < rows; ++row) {
    const std::uint8_t* source = indexed.data() + row * width;
    std::uint32_t* target = destination + row * stride;
    for (std::size_t x = 0; x < width; ++x) target[x] = colours[source[x]];
  }
}

}  // namespace pidemo
