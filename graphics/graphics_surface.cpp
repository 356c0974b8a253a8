#include "graphics/graphics_surface.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "graphics/font8x8.h"
#include "runtime/program_termination.h"

namespace pidemo {
namespace {

constexpr int kLargestScreenSide = 32768;  // GetMaxX and GetMaxY must fit in 16 bits

// A block of pixels, edges included; empty when right < left or bottom < top.
struct PixelBox {
  int left;
  int top;
  int right;
  int bottom;

  bool IsEmpty() const { return right < left || bottom < top; }
};

// The framebuffer as the primitives see it. Every write goes through a clip
// against the screen first, so no primitive can write outside it, whatever
// the coordinates. Coordinates are int: 16-bit ones plus a 16-bit radius or
// a glyph's width cannot overflow it.
class Canvas {
 public:
  Canvas(std::span<std::uint8_t> pixels, int width, int height, std::uint8_t colour)
      : pixels_(pixels), width_(width), height_(height), colour_(colour) {}

  PixelBox Clip(PixelBox box) const {
    return {std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, width_ - 1),
            std::min(box.bottom, height_ - 1)};
  }

  void Fill(PixelBox box) const {
    const PixelBox visible = Clip(box);
    if (visible.IsEmpty()) return;
    for (int y = visible.top; y <= visible.bottom; ++y) {
      const auto row = Row(y);
      std::fill(row.begin() + visible.left, row.begin() + visible.right + 1, colour_);
    }
  }

  void Plot(int x, int y) const {
    if (x >= 0 && x < width_ && y >= 0 && y < height_)
      Row(y)[static_cast<std::size_t>(x)] = colour_;
  }

  // Writes the set bits of a glyph whose cell has its top-left corner at
  // (left, top); the clear ones leave the picture as it is.
  void Glyph(int left, int top, std::span<const std::uint8_t, kGlyphHeight> rows) const {
    const PixelBox visible = Clip({left, top, left + kGlyphWidth - 1, top + kGlyphHeight - 1});
    if (visible.IsEmpty()) return;
    for (int y = visible.top; y <= visible.bottom; ++y) {
      const unsigned bits = rows[static_cast<std::size_t>(y - top)];
      const auto row = Row(y);
      for (int x = visible.left; x <= visible.right; ++x) {
        if (bits & (0x80U >> (x - left))) row[static_cast<std::size_t>(x)] = colour_;
      }
    }
  }

 private:
  std::span<std::uint8_t> Row(int y) const {
    return pixels_.subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_),
                           static_cast<std::size_t>(width_));
  }

  std::span<std::uint8_t> pixels_;
  int width_;
  int height_;
  std::uint8_t colour_;
};

// The eight points that mirror (dx, dy) through the centre's axes and
// diagonals; where two coincide the pixel is merely written twice.
void PlotOctants(const Canvas& canvas, int x, int y, int dx, int dy) {
  canvas.Plot(x + dx, y + dy);
  canvas.Plot(x - dx, y + dy);
  canvas.Plot(x + dx, y - dy);
  canvas.Plot(x - dx, y - dy);
  canvas.Plot(x + dy, y + dx);
  canvas.Plot(x - dy, y + dx);
  canvas.Plot(x + dy, y - dx);
  canvas.Plot(x - dy, y - dx);
}

bool IsAddressable(ScreenSize size) {
  return size.Width >= 1 && size.Width <= kLargestScreenSide && size.Height >= 1 &&
         size.Height <= kLargestScreenSide;
}

// The mode number a VGA gives its 640x480 and 640x350 screens; any other
// size reports mode 0, which no caller reads anyway.
std::int16_t VgaModeOf(ScreenSize size) {
  constexpr std::int16_t kVgaMed = 1;
  constexpr std::int16_t kVgaHi = 2;
  if (size.Width == 640 && size.Height == 480) return kVgaHi;
  if (size.Width == 640 && size.Height == 350) return kVgaMed;
  return 0;
}

// A framebuffer of colour 0, or nothing when memory is short: a machine
// without the memory for a screen fails detection like one without a display.
std::optional<std::vector<std::uint8_t>> BlankPicture(ScreenSize size) {
  try {
    return std::vector<std::uint8_t>(
        static_cast<std::size_t>(size.Width) * static_cast<std::size_t>(size.Height), 0);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace

void GraphicsSurface::FailNotInitialized() {
  throw ProgramTermination(kNotInitializedStatus,
                           "Graphics Error: Graphics not initialized (use InitGraph)\n");
}

void GraphicsSurface::InitGraph(std::int16_t& GraphDriver, std::int16_t& GraphMode,
                                std::string_view /*path: no driver files are loaded*/) {
  // The device is opened once at a time, so a second InitGraph gives the
  // screen back before asking again.
  CloseGraph();
  const std::optional<ScreenSize> screen = device_.Open();
  std::optional<std::vector<std::uint8_t>> picture;
  if (screen && IsAddressable(*screen)) picture = BlankPicture(*screen);
  if (!picture) {
    if (screen) device_.Close();
    GraphDriver = kNotDetected;
    return;
  }
  pixels_ = std::move(*picture);
  width_ = screen->Width;
  height_ = screen->Height;
  current_colour_ = kWhite;
  background_colour_ = 0;
  graphics_on_ = true;
  GraphDriver = kVgaDriver;
  GraphMode = VgaModeOf(*screen);
}

void GraphicsSurface::CloseGraph() {
  if (!graphics_on_) return;
  device_.Close();
  graphics_on_ = false;
}

void GraphicsSurface::SetBkColor(std::uint16_t c) {
  if (c >= kColourCount) return;
  RequireGraphics();
  background_colour_ = static_cast<std::uint8_t>(c);
}

void GraphicsSurface::SetColor(std::uint16_t c) {
  RequireGraphics();
  current_colour_ = static_cast<std::uint8_t>(c);
}

void GraphicsSurface::Rectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2,
                                std::int16_t y2) {
  RequireGraphics();
  const Canvas canvas(pixels_, width_, height_, current_colour_);
  const PixelBox box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  // Each side is a one-pixel-wide box and clips on its own, so a side that
  // lies off the screen vanishes while the others stay.
  canvas.Fill({box.left, box.top, box.right, box.top});
  canvas.Fill({box.left, box.bottom, box.right, box.bottom});
  canvas.Fill({box.left, box.top, box.left, box.bottom});
  canvas.Fill({box.right, box.top, box.right, box.bottom});
}

void GraphicsSurface::Circle(std::int16_t x, std::int16_t y, std::uint16_t r) {
  RequireGraphics();
  const Canvas canvas(pixels_, width_, height_, current_colour_);
  const int radius = r;
  if (canvas.Clip({x - radius, y - radius, x + radius, y + radius}).IsEmpty()) return;
  // Midpoint circle over the octant from (radius, 0) to the diagonal: dy
  // steps by one and dx steps back when the midpoint between the two
  // candidate pixels, (dx - 1/2, dy + 1), lies outside the circle. The test
  // is dx^2 + dy^2 - radius^2 at that midpoint, kept up to date by
  // differences; its start 5/4 - radius is rounded to 1 - radius, which
  // changes no decision because every later step adds a whole number.
  int dx = radius;
  int dy = 0;
  int midpoint_test = 1 - radius;
  while (dy <= dx) {
    PlotOctants(canvas, x, y, dx, dy);
    ++dy;
    if (midpoint_test < 0) {
      midpoint_test += 2 * dy + 1;
    } else {
      --dx;
      midpoint_test += 2 * (dy - dx) + 1;
    }
  }
}

void GraphicsSurface::OutTextXY(std::int16_t x, std::int16_t y, std::string_view text) {
  RequireGraphics();
  const Canvas canvas(pixels_, width_, height_, current_colour_);
  // From any 16-bit x, no cell after the first 65536 / 8 can reach the
  // screen, so a long text costs no more than the cells that can show.
  constexpr std::size_t kReachableCells = 65536 / kGlyphWidth;
  const int cells = static_cast<int>(std::min(text.size(), kReachableCells));
  const PixelBox visible = canvas.Clip({x, y, x + cells * kGlyphWidth - 1, y + kGlyphHeight - 1});
  if (visible.IsEmpty()) return;
  const int first = (visible.left - x) / kGlyphWidth;
  const int last = (visible.right - x) / kGlyphWidth;
  for (int k = first; k <= last; ++k) {
    const auto code = static_cast<unsigned char>(text[static_cast<std::size_t>(k)]);
    canvas.Glyph(x + k * kGlyphWidth, y, GlyphRows(code));
  }
}

}  // namespace pidemo
