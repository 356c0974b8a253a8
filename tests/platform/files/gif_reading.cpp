/*
 * Reads a GIF with giflib and returns the whole screen as it stands after each frame, as indices
 * into the returned palette. Frames are painted in order onto one screen buffer, and a copy of it
 * is stored with the frame's delay and area. A file that cannot be read, or that uses features
 * this painting does not handle, ends in an exception that names the path.
 */
#include "tests/platform/files/gif_reading.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace pidemo::testing {
namespace {

// Closes the file on each way out of the reader, including the exceptions Fail throws.
struct CloseGif {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw std::runtime_error("'" + path + "': " + why);
}

// The extension's name and its data are neighbouring blocks. The data is a 1 and then a 16-bit
// loop count, low byte first, where 0 means without end: 1, 5, 0 is a finite count and gives
// false.
bool IsLoopForEver(const SavedImage& image) {
  for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
    const ExtensionBlock& name = image.ExtensionBlocks[i];
    const ExtensionBlock& data = image.ExtensionBlocks[i + 1];
    if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
        std::memcmp(name.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 &&
        data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

GifContents ReadAnimatedGif(const std::string& path) {
  int error = 0;
  std::unique_ptr<GifFileType, CloseGif> gif(DGifOpenFileName(path.c_str(), &error));
  if (!gif) Fail(path, GifErrorString(error));
  if (DGifSlurp(gif.get()) != GIF_OK) Fail(path, GifErrorString(gif->Error));
  if (gif->SColorMap == nullptr) Fail(path, "no colour table of its own");

  GifContents contents;
  contents.Width = gif->SWidth;
  contents.Height = gif->SHeight;
  for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
    const GifColorType& colour = gif->SColorMap->Colors[i];
    contents.Palette.push_back(std::uint32_t{colour.Red} << 16 | std::uint32_t{colour.Green} << 8 |
                               colour.Blue);
  }
  const auto width = static_cast<std::size_t>(contents.Width);
  // Lives outside the loop, so pixels beyond a later frame's area keep what earlier frames
  // painted.
  std::vector<std::uint8_t> screen(width * static_cast<std::size_t>(contents.Height),
                                   static_cast<std::uint8_t>(gif->SBackGroundColor));
  for (int n = 0; n < gif->ImageCount; ++n) {
    const SavedImage& image = gif->SavedImages[n];
    const GifImageDesc& area = image.ImageDesc;
    if (area.ColorMap != nullptr || area.Interlace) Fail(path, "a frame of an unexpected kind");
    // The copy below does not check its bounds and relies on this.
    if (area.Left < 0 || area.Top < 0 || area.Left + area.Width > contents.Width ||
        area.Top + area.Height > contents.Height) {
      Fail(path, "a frame beyond the screen");
    }
    GraphicsControlBlock control{};
    if (DGifSavedExtensionToGCB(gif.get(), n, &control) != GIF_OK) {
      Fail(path, "a frame without a delay");
    }
    if (control.DisposalMode != DISPOSE_DO_NOT ||
        control.TransparentColor != NO_TRANSPARENT_COLOR) {
      Fail(path, "a frame of an unexpected kind");
    }
    contents.LoopsForEver = contents.LoopsForEver || IsLoopForEver(image);
    for (int y = 0; y < area.Height; ++y) {
      const GifByteType* row = image.RasterBits + static_cast<std::size_t>(y * area.Width);
      // On a screen 10 wide, row 1 of an area at Left 2, Top 3 goes to (3 + 1) * 10 + 2 = 42.
      std::copy(row, row + area.Width,
                screen.begin() +
                    static_cast<std::ptrdiff_t>(static_cast<std::size_t>(area.Top + y) * width +
                                                static_cast<std::size_t>(area.Left)));
    }
    contents.Frames.push_back({.Indices = screen,
                               .DelayCentiseconds = control.DelayTime,
                               .Left = area.Left,
                               .Top = area.Top,
                               .Width = area.Width,
                               .Height = area.Height});
  }
  return contents;
}

}  // namespace pidemo::testing
