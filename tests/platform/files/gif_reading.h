#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pidemo::testing {

// An animated GIF as giflib's own reader gives it, each frame composed over
// the ones before as a viewer shows it.
struct GifContents {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Palette;  // the file's own colour table, 0xRRGGBB
  bool LoopsForEver = false;           // NETSCAPE2.0 with a loop count of 0
  struct Frame {
    std::vector<std::uint8_t> Indices;  // the whole screen, row by row
    int DelayCentiseconds = 0;
    // Where the file stored it: frames after the first hold only what changed.
    int Left = 0, Top = 0, Width = 0, Height = 0;
  };
  std::vector<Frame> Frames;
};

// Throws std::runtime_error with giflib's message when the file does not
// decode, or uses what our writer never writes (local colour tables,
// interlacing, transparency, a disposal other than "do not dispose").
GifContents ReadAnimatedGif(const std::string& path);

}  // namespace pidemo::testing
