// pidemo-icon: the application icon at one size, made at build time from
// pidemo-batch's picture of a run: the square with its hit map, averaged
// down to SIZE x SIZE.
//   pidemo-icon SCREEN.png SIZE ICON.png

#include <png.h>

#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "packaging/icon/icon_scaling.h"

namespace {

// libpng's simplified reader turns any PNG, the indexed ones of
// pidemo-batch included, into plain 8-bit RGB.
pidemo::RgbImage ReadRgbPng(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    throw std::runtime_error("cannot read " + path + ": " + png.message);
  }
  png.format = PNG_FORMAT_RGB;
  pidemo::RgbImage image{.Width = static_cast<int>(png.width),
                         .Height = static_cast<int>(png.height),
                         .Samples = std::vector<std::uint8_t>(PNG_IMAGE_SIZE(png))};
  if (png_image_finish_read(&png, nullptr, image.Samples.data(), 0, nullptr) == 0) {
    const std::string message = png.message;
    png_image_free(&png);
    throw std::runtime_error("cannot read " + path + ": " + message);
  }
  return image;
}

void WriteRgbPng(const std::string& path, const pidemo::RgbImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.Width);
  png.height = static_cast<png_uint_32>(image.Height);
  png.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&png, path.c_str(), 0, image.Samples.data(), 0, nullptr) == 0) {
    const std::string message = png.message;
    png_image_free(&png);
    throw std::runtime_error("cannot write " + path + ": " + message);
  }
}

int ParseSize(std::string_view text) {
  int size = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (error != std::errc{} || end != text.data() + text.size() || size < 1) {
    throw std::invalid_argument("the size is a whole number of pixels, not " + std::string(text));
  }
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: pidemo-icon SCREEN.png SIZE ICON.png\n", stderr);
    return 2;
  }
  try {
    const int size = ParseSize(argv[2]);
    const pidemo::RgbImage square = pidemo::SquareOfScreen(ReadRgbPng(argv[1]));
    WriteRgbPng(argv[3], pidemo::ScaleDown(square, size, size));
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pidemo-icon: %s\n", error.what());
    return 1;
  }
}
