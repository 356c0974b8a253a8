/*
 * Checks the palette, the dimensions and every pixel before libpng is called, so a rejected image
 * leaves the stream untouched. The palette is then unpacked into bytes and handed over with the
 * pixels in a single call, whose failure becomes a PngWriteError.
 */
#include "platform/files/png_writer.h"

#include <png.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pidemo {

void WriteIndexedPng(std::FILE* stream, const IndexedImage& image,
                     std::span<const std::uint32_t> palette) {
  if (palette.empty() || palette.size() > 256) {
    throw PngWriteError("a PNG palette has 1 to 256 colours, not " +
                        std::to_string(palette.size()));
  }
  // Signs are tested first, as a negative size would turn huge in the cast; casting before
  // multiplying keeps the product out of int range trouble.
  if (image.Width <= 0 || image.Height <= 0 ||
      image.Pixels.size() !=
          static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height)) {
    throw PngWriteError(std::string("the pixels do not make a ") + std::to_string(image.Width) +
                        "x" + std::to_string(image.Height) + " image");
  }
  if (std::ranges::any_of(image.Pixels,
                          [&](std::uint8_t index) { return index >= palette.size(); })) {
    throw PngWriteError("a pixel is not an index into the palette");
  }

  // Three bytes per colour in the order red, green, blue, as PNG_FORMAT_RGB_COLORMAP expects:
  // 0xFFAA00 gives FF, AA, 00. The casts drop any bits above the lowest 24.
  std::vector<png_byte> colour_map;
  for (const std::uint32_t colour : palette) {
    colour_map.push_back(static_cast<png_byte>(colour >> 16));
    colour_map.push_back(static_cast<png_byte>(colour >> 8));
    colour_map.push_back(static_cast<png_byte>(colour));
  }
  // libpng's simplified writer keeps the indices as given and picks the bit
  // depth from the number of colours; its errors come back as a message,
  // not through longjmp.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.Width);
  png.height = static_cast<png_uint_32>(image.Height);
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = static_cast<png_uint_32>(palette.size());
  // The row stride equals the width because each pixel is one byte and rows follow each other
  // without padding.
  const int written =
      png_image_write_to_stdio(&png, stream, 0, image.Pixels.data(),
                               static_cast<png_int_32>(image.Width), colour_map.data());
  const std::string message = png.message;
  png_image_free(&png);
  if (written == 0) throw PngWriteError(std::string("libpng: ") + message);
}

}  // namespace pidemo
