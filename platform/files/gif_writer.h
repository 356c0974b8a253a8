#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <vector>

namespace pidemo {

class GifWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An animated GIF written frame by frame to a stream, all frames the same
// size, with `palette` (0xRRGGBB, 2 to 256 entries, a power of two) as the
// file's own colour table and each pixel's byte its index into it. The
// animation loops for ever (the NETSCAPE2.0 application extension).
//
// A frame after the first is stored as the smallest rectangle holding every
// pixel that differs from the frame before, drawn over it (disposal "do not
// dispose"), so a decoder that composes the frames gets each one back
// exactly; a picture that changes only in places costs only those places.
//
//   AnimatedGifWriter gif(stream, 640, 480, kDefaultPalette);
//   gif.AddFrame(pixels, 8);    // shown for 0.08 s
//   gif.AddFrame(pixels, 400);  // the last one for 4 s
//   gif.Finish();
//
// Throws GifWriteError when giflib fails (a failed write included), the
// sizes disagree or a pixel is not an index into the palette. The caller
// closes the stream.
class AnimatedGifWriter {
 public:
  AnimatedGifWriter(std::FILE* stream, int width, int height,
                    std::span<const std::uint32_t> palette);
  // Without Finish the file is left unfinished: for a file that is thrown
  // away anyway.
  ~AnimatedGifWriter();
  AnimatedGifWriter(const AnimatedGifWriter&) = delete;
  AnimatedGifWriter& operator=(const AnimatedGifWriter&) = delete;

  // Width x Height indices, row by row from the top-left corner; shown for
  // delay_centiseconds (0 to 65535) before the next frame.
  void AddFrame(std::span<const std::uint8_t> pixels, int delay_centiseconds);
  // Writes the trailer and flushes the stream. Called once, after at least
  // one frame.
  void Finish();

 private:
  struct Rectangle {
    int Left, Top, Width, Height;
  };
  Rectangle ChangedArea(std::span<const std::uint8_t> pixels) const;
  void Check(int result, const char* what) const;

  void* gif_ = nullptr;  // GifFileType, kept out of this header
  int width_;
  int height_;
  std::size_t palette_size_;
  std::vector<std::uint8_t> previous_;
  bool finished_ = false;
};

}  // namespace pidemo
