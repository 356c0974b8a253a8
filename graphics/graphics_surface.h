#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/colours.h"
#include "graphics/display_device.h"
#include "graphics/indexed_image.h"

namespace pidemo {

// The graphics services the demonstration draws with, over an indexed 8-bit
// framebuffer: one colour number (0..15 of the 16-colour palette) per pixel,
// row by row from the top-left corner. Coordinates are 16-bit signed pixels,
// X rightwards, Y downwards; the whole screen is the viewport and everything
// is clipped to it. Callers hand over values already narrowed to 16 bits
// (the narrowing, and its range check, is theirs).
//
// Until a successful InitGraph, and after CloseGraph, graphics are off: the
// drawing calls (SetBkColor up to 15, SetColor, Rectangle, Circle, OutTextXY,
// GetPixel, PutPixel) then end the program by throwing ProgramTermination
// with "Graphics Error: Graphics not initialized (use InitGraph)\n" and exit
// status 1.
//
// The surface draws; it never shows anything itself. A back end reads
// Pixels() and presents it, as often as it likes.
class GraphicsSurface {
 public:
  static constexpr std::int16_t kDetect = 0;        // GraphDriver asking for auto-detection
  static constexpr std::int16_t kVgaDriver = 9;     // what a successful detection reports
  static constexpr std::int16_t kNotDetected = -2;  // what a failed one reports
  static constexpr std::uint8_t kColourCount = 16;
  // The exit status of a drawing call made without graphics (a failed start).
  static constexpr int kNotInitializedStatus = 1;

  // The device must outlive the surface. A surface is bound to its device,
  // so it is not copied.
  explicit GraphicsSurface(DisplayDevice& device) : device_(device) {}
  GraphicsSurface(const GraphicsSurface&) = delete;
  GraphicsSurface& operator=(const GraphicsSurface&) = delete;

  // Detects the screen (whatever GraphDriver asks for) and opens it with
  // every pixel colour 0, colour 15 current, background 0. GraphDriver then
  // receives kVgaDriver and GraphMode the VGA mode of that size: 2 for
  // 640x480, 1 for 640x350, 0 for any other. Called while graphics are on,
  // it leaves graphics mode first and starts again.
  // It fails when the device has no screen, when the screen is empty or
  // larger than 32768 pixels either way (16-bit coordinates could not reach
  // its far edge), or when its framebuffer cannot be had. GraphDriver then
  // receives kNotDetected, GraphMode is left alone, graphics stay off and
  // Pixels() keeps the last picture. The path names where driver files would
  // be; it is not used.
  void InitGraph(std::int16_t& GraphDriver, std::int16_t& GraphMode, std::string_view path);
  // Leaves graphics mode; does nothing when graphics are off.
  void CloseGraph();

  // Colour c shows as the screen's background (colour number 0). Above 15
  // it is ignored, even with graphics off.
  void SetBkColor(std::uint16_t c);
  // The colour of outlines and text; the low 8 bits are kept.
  void SetColor(std::uint16_t c);
  std::int16_t GetMaxX() const { return static_cast<std::int16_t>(width_ - 1); }
  std::int16_t GetMaxY() const { return static_cast<std::int16_t>(height_ - 1); }

  // Outline through (x1,y1) (x2,y1) (x2,y2) (x1,y2), corners included, in
  // either order of the corners; x1 == x2 or y1 == y2 gives a line, both a
  // single pixel.
  void Rectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
  // Outline of the circle of radius r around (x, y), one pixel wide and
  // closed (each pixel touches the next across a side or a corner), the
  // same under every reflection through the centre's axes and diagonals.
  // Radius 0 is the centre pixel alone. Pixels are square, so it is round on
  // every screen.
  void Circle(std::int16_t x, std::int16_t y, std::uint16_t r);
  // 8x8 font (graphics/font8x8.h), left to right: character k covers
  // columns x+8k..x+8k+7 and rows y..y+7; a character without a glyph leaves
  // its cell as it was. Only the strokes are written, so drawing the same
  // text again in colour 0 erases exactly it. Each 8-bit character is one
  // code; an empty text draws nothing.
  void OutTextXY(std::int16_t x, std::int16_t y, std::string_view text);

  // Colour number of a pixel; 0 off the screen.
  std::uint16_t GetPixel(std::int16_t x, std::int16_t y) const {
    RequireGraphics();
    return IsOnScreen(x, y) ? pixels_[Index(x, y)] : 0;
  }
  // Sets one pixel to colour c (not the current colour); off the screen,
  // nothing.
  void PutPixel(std::int16_t x, std::int16_t y, std::uint16_t c) {
    RequireGraphics();
    if (IsOnScreen(x, y)) pixels_[Index(x, y)] = static_cast<std::uint8_t>(c);
  }

  // For back ends and tools: the picture as it stands (it outlives
  // CloseGraph), its size, and which palette colour colour number 0 shows.
  bool GraphicsOn() const { return graphics_on_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::span<const std::uint8_t> Pixels() const { return pixels_; }
  IndexedImage Picture() const { return {.Width = width_, .Height = height_, .Pixels = pixels_}; }
  // For the sampling loop, which raises hit-map pixels in bulk: the same
  // pixels, writable, valid until the next InitGraph. Writing them is the
  // same as PutPixel on the screen.
  std::span<std::uint8_t> MutablePixels() { return pixels_; }
  std::uint8_t BackgroundColour() const { return background_colour_; }
  std::uint8_t CurrentColour() const { return current_colour_; }

 private:
  bool IsOnScreen(int x, int y) const {
    return static_cast<unsigned>(x) < static_cast<unsigned>(width_) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(height_);
  }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }
  void RequireGraphics() const {
    if (!graphics_on_) [[unlikely]]
      FailNotInitialized();
  }
  [[noreturn]] static void FailNotInitialized();

  DisplayDevice& device_;
  bool graphics_on_ = false;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint8_t current_colour_ = kWhite;
  std::uint8_t background_colour_ = 0;
};

}  // namespace pidemo
