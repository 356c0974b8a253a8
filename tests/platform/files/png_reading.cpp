/*
 * Decodes a palette PNG with libpng into IndexedPngContents, for comparison with what a test
 * wrote. ReadIndexedPng opens and closes the file and owns the results; Decode drives libpng and
 * returns false on failure, with OnError's message in the string, which ReadIndexedPng turns into
 * an exception.
 */
#include "tests/platform/files/png_reading.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>

namespace pidemo::testing {
namespace {

// libpng does not allow an error handler to return, so this saves the message and jumps to the
// setjmp in Decode.
void OnError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// libpng reports errors by a longjmp back into this function, so nothing
// with a destructor lives in its frame; what it reads goes into *contents.
bool Decode(std::FILE* file, IndexedPngContents* contents, std::string* error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, error, OnError, OnWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Gives 0 when first called and non-zero after a jump from OnError. It must stand before the
  // reading calls, which may fail.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) png_error(png, "not a palette PNG");
  contents->Width = static_cast<int>(png_get_image_width(png, info));
  contents->Height = static_cast<int>(png_get_image_height(png, info));
  contents->BitDepth = png_get_bit_depth(png, info);
  png_colorp palette = nullptr;
  int colours = 0;
  png_get_PLTE(png, info, &palette, &colours);
  // Packs each entry as 0xRRGGBB: red 0x10, green 0x20, blue 0x30 give 0x102030.
  for (int i = 0; i < colours; ++i) {
    contents->Palette.push_back(std::uint32_t{palette[i].red} << 16 |
                                std::uint32_t{palette[i].green} << 8 | palette[i].blue);
  }
  // Gives 1-, 2- and 4-bit pixels a byte each. Without it a row would not fill its width bytes in
  // Indices.
  png_set_packing(png);
  png_read_update_info(png, info);
  const auto width = static_cast<std::size_t>(contents->Width);
  contents->Indices.resize(width * static_cast<std::size_t>(contents->Height));
  for (int y = 0; y < contents->Height; ++y) {
    png_read_row(png, contents->Indices.data() + static_cast<std::size_t>(y) * width, nullptr);
  }
  // Reads on to the end of the file, so damage after the last row is an error too.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

IndexedPngContents ReadIndexedPng(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw std::runtime_error("cannot open " + path);
  IndexedPngContents contents;
  std::string error;
  const bool decoded = Decode(file, &contents, &error);
  // Closed before the throw, so a failed read leaves no open file.
  std::fclose(file);
  if (!decoded) throw std::runtime_error("libpng cannot read " + path + ": " + error);
  return contents;
}

}  // namespace pidemo::testing
