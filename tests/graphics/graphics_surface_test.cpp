/*
 * Exercises GraphicsSurface through its public calls and compares the framebuffer it leaves with
 * expected pixels, often drawn as text. Drawing tests build a Screen, which comes with graphics
 * already on; tests of entering and leaving use RecordingDisplay to count opens and closes.
 * InitGraph must succeed before anything is drawn, or the drawing call throws ProgramTermination,
 * yet Pixels stays readable after CloseGraph. Where a fixed picture would be too large, the tests
 * check against something else: a window of a bigger screen for clipping, symmetry and flooding
 * for circles, and the font's own rows for text.
 */
#include "graphics/graphics_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/display_device.h"
#include "graphics/font8x8.h"
#include "runtime/program_termination.h"

namespace pidemo {
namespace {

// Tests work out coordinates in int and narrow them here. The cast checks nothing, so the value
// must already lie between -32768 and 32767.
std::int16_t Px(int v) { return static_cast<std::int16_t>(v); }

// A display whose answer can change between calls, and which records how
// the surface used it.
struct RecordingDisplay final : DisplayDevice {
  std::optional<ScreenSize> Open() override {
    ++opens;
    // A failed open leaves is_open false, so a surface that finds no display has nothing to give
    // back.
    is_open = screen.has_value();
    return screen;
  }
  void Close() override {
    ++closes;
    is_open = false;
  }

  // The answer the next Open gives. It starts as nullopt, meaning no display, so a test must set a
  // size before Init if it wants graphics on.
  std::optional<ScreenSize> screen;
  int opens = 0;
  int closes = 0;
  bool is_open = false;
};

struct InitResult {
  std::int16_t driver = GraphicsSurface::kDetect;
  std::int16_t mode = -1;  // a value InitGraph never reports, to see whether it wrote one
};

InitResult Init(GraphicsSurface& surface) {
  InitResult result;
  // Both fields go in by reference and are read back afterwards, which is how a caller learns
  // whether the start succeeded: the driver becomes kVgaDriver or kNotDetected.
  surface.InitGraph(result.driver, result.mode, "H:\\GRAPHICS");
  return result;
}

// A surface switched on over an in-memory screen of the given size.
struct Screen {
  Screen(int width, int height) : display(ScreenSize{width, height}), surface(display) {
    Init(surface);
  }

  // Members are initialised in the order declared, and surface is constructed from display, so
  // display has to stay above it. Destruction runs the other way round, so the display outlives
  // the surface that uses it.
  HeadlessDisplay display;
  GraphicsSurface surface;
};

// The picture as text, a line per row: '.' for colour 0, otherwise the
// colour's hexadecimal digit, so that an expected picture can be drawn. It
// reads the framebuffer, so it works with graphics off as well.
std::string Picture(const GraphicsSurface& surface) {
  std::string text;
  const auto pixels = surface.Pixels();
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Only the low four bits pick the digit, so 9 shows as '9' and 15 as 'F'. The test for 0 looks
    // at the whole byte: a pixel of 16 would show as '0', not as '.'.
    text += pixels[i] == 0 ? '.' : "0123456789ABCDEF"[pixels[i] & 15U];
    // The line break makes each row of text one character longer than the screen is wide, which
    // matters to a test that indexes into the string.
    if ((i + 1) % static_cast<std::size_t>(surface.Width()) == 0) text += '\n';
  }
  return text;
}

std::string Art(std::initializer_list<const char*> rows) {
  std::string text;
  for (const char* row : rows) (text += row) += '\n';
  return text;
}

// A colour from 1 to 15 that varies from pixel to pixel; a screen painted
// with it shows which pixels a drawing left alone.
std::uint8_t PatternColour(int x, int y) { return static_cast<std::uint8_t>(1 + (3 * x + y) % 15); }

void PaintPattern(GraphicsSurface& surface) {
  for (int y = 0; y < surface.Height(); ++y) {
    // PutPixel takes its own colour, so painting the pattern leaves the current colour as it was.
    // Graphics must be on.
    for (int x = 0; x < surface.Width(); ++x) surface.PutPixel(Px(x), Px(y), PatternColour(x, y));
  }
}

// Whether the glyph of c has a stroke at (column, row) of its cell.
bool GlyphHasStroke(char c, int column, int row) {
  const auto rows = GlyphRows(static_cast<unsigned char>(c));
  // Column 0 tests bit 7 and column 7 tests bit 0. In a row of 0xFC columns 0 to 5 are strokes,
  // and columns 6 and 7 are not. Both column and row must be in 0 to 7.
  return (rows[static_cast<std::size_t>(row)] & (0x80U >> column)) != 0;
}

// --- Entering and leaving graphics mode ---

TEST(GraphicsSurfaceInit, OpensABlankScreenAndReportsTheVgaMode) {
  struct Case {
    ScreenSize size;
    std::int16_t mode;
  };
  for (const Case& c : {Case{{640, 480}, 2}, Case{{640, 350}, 1}, Case{{8, 6}, 0}}) {
    SCOPED_TRACE(std::to_string(c.size.Width) + "x" + std::to_string(c.size.Height));
    HeadlessDisplay display(c.size);
    GraphicsSurface surface(display);
    const InitResult result = Init(surface);

    EXPECT_EQ(result.driver, GraphicsSurface::kVgaDriver);
    EXPECT_EQ(result.mode, c.mode);
    EXPECT_TRUE(surface.GraphicsOn());
    EXPECT_TRUE(display.IsOpen());
    EXPECT_EQ(surface.GetMaxX(), c.size.Width - 1);
    EXPECT_EQ(surface.GetMaxY(), c.size.Height - 1);
    EXPECT_EQ(surface.Pixels().size(),
              static_cast<std::size_t>(c.size.Width) * static_cast<std::size_t>(c.size.Height));
    // all_of is also true of an empty range, so this check means something only together with the
    // size check before it.
    EXPECT_TRUE(std::all_of(surface.Pixels().begin(), surface.Pixels().end(),
                            [](std::uint8_t colour) { return colour == 0; }));
    EXPECT_EQ(surface.CurrentColour(), kWhite);
    EXPECT_EQ(surface.BackgroundColour(), 0);
  }
}

TEST(GraphicsSurfaceInit, CalledAgainGivesTheScreenBackAndStartsBlank) {
  RecordingDisplay display;
  display.screen = ScreenSize{4, 3};
  GraphicsSurface surface(display);
  Init(surface);
  surface.SetColor(3);
  surface.SetBkColor(4);
  // Marks the screen in a colour other than the default, so that the blank picture, the white
  // colour and the background of 0 checked below can only come from the second InitGraph.
  surface.Rectangle(0, 0, 3, 2);

  const InitResult result = Init(surface);

  EXPECT_EQ(result.driver, GraphicsSurface::kVgaDriver);
  EXPECT_EQ(display.opens, 2);
  EXPECT_EQ(display.closes, 1);
  // Together with the counts this fixes the order: the old screen is closed before the new one is
  // opened. Closing after the second open would also give 2 and 1 but leave is_open false.
  EXPECT_TRUE(display.is_open);
  EXPECT_EQ(Picture(surface), Art({"....", "....", "...."}));
  EXPECT_EQ(surface.CurrentColour(), kWhite);
  EXPECT_EQ(surface.BackgroundColour(), 0);
}

TEST(GraphicsSurfaceInit, FailureReportsNotDetectedAndKeepsTheLastPicture) {
  RecordingDisplay display;
  display.screen = ScreenSize{4, 3};
  GraphicsSurface surface(display);
  Init(surface);
  // Corners one column and one row apart leave no interior, so this outline is a solid block of
  // two by two pixels.
  surface.Rectangle(1, 0, 2, 1);
  surface.CloseGraph();

  display.screen = std::nullopt;
  const InitResult result = Init(surface);

  EXPECT_EQ(result.driver, GraphicsSurface::kNotDetected);
  // The mode is written only on success, so it still holds the value InitResult started with.
  EXPECT_EQ(result.mode, -1);
  EXPECT_FALSE(surface.GraphicsOn());
  EXPECT_FALSE(display.is_open);
  EXPECT_EQ(Picture(surface), Art({".FF.", ".FF.", "...."}));
}

TEST(GraphicsSurfaceInit, ScreensThatCoordinatesCannotAddressFailDetection) {
  // 16-bit coordinates reach 32767 at most, so 32768 pixels is the widest
  // screen that can be drawn on to its edge.
  for (const ScreenSize size : {ScreenSize{0, 6}, ScreenSize{8, 0}, ScreenSize{-1, 6},
                                ScreenSize{32769, 1}, ScreenSize{1, 32769}}) {
    SCOPED_TRACE(std::to_string(size.Width) + "x" + std::to_string(size.Height));
    RecordingDisplay display;
    display.screen = size;
    GraphicsSurface surface(display);
    // Here Open itself succeeds and the surface turns the size down, unlike the test above, where
    // there is no display at all. The result reported to the caller is the same.
    EXPECT_EQ(Init(surface).driver, GraphicsSurface::kNotDetected);
    EXPECT_FALSE(surface.GraphicsOn());
    EXPECT_FALSE(display.is_open);  // the screen it declined is given back
  }

  Screen widest(32768, 1);
  // The accepted side of the limit: 32768 columns are numbered 0 to 32767, and the last of them
  // still fits a 16-bit coordinate.
  EXPECT_TRUE(widest.surface.GraphicsOn());
  EXPECT_EQ(widest.surface.GetMaxX(), 32767);
}

TEST(GraphicsSurfaceClose, LeavesGraphicsModeOnceAndKeepsThePicture) {
  RecordingDisplay display;
  display.screen = ScreenSize{4, 3};
  GraphicsSurface surface(display);
  surface.CloseGraph();  // before any InitGraph: nothing to leave
  EXPECT_EQ(display.closes, 0);

  Init(surface);
  surface.PutPixel(2, 1, 9);
  surface.CloseGraph();
  // The second call finds graphics already off and must not reach the display, so closes stays at
  // 1.
  surface.CloseGraph();

  EXPECT_EQ(display.closes, 1);
  EXPECT_FALSE(display.is_open);
  EXPECT_FALSE(surface.GraphicsOn());
  EXPECT_EQ(Picture(surface), Art({"....", "..9.", "...."}));
}

// --- Calls with graphics off ---

TEST(GraphicsSurfaceOff, EveryDrawingCallEndsTheProgramWithTheGraphicsError) {
  // Some entries would change nothing even with graphics on, such as empty text or a pixel off the
  // screen. They are listed because the check for graphics has to come before such shortcuts.
  // SetBkColor appears with both ends of its valid range, since values above 15 are treated
  // differently.
  const std::vector<std::pair<const char*, std::function<void(GraphicsSurface&)>>> calls = {
      {"SetBkColor(0)", [](GraphicsSurface& s) { s.SetBkColor(0); }},
      {"SetBkColor(15)", [](GraphicsSurface& s) { s.SetBkColor(15); }},
      {"SetColor", [](GraphicsSurface& s) { s.SetColor(15); }},
      {"Rectangle", [](GraphicsSurface& s) { s.Rectangle(0, 0, 1, 1); }},
      {"Circle", [](GraphicsSurface& s) { s.Circle(1, 1, 1); }},
      {"OutTextXY", [](GraphicsSurface& s) { s.OutTextXY(0, 0, "Pi"); }},
      {"OutTextXY of nothing", [](GraphicsSurface& s) { s.OutTextXY(0, 0, ""); }},
      {"GetPixel", [](GraphicsSurface& s) { (void)s.GetPixel(0, 0); }},
      {"GetPixel off the screen", [](GraphicsSurface& s) { (void)s.GetPixel(-1, -1); }},
      {"PutPixel", [](GraphicsSurface& s) { s.PutPixel(0, 0, 1); }},
  };
  const std::vector<
      std::pair<const char*, std::function<void(RecordingDisplay&, GraphicsSurface&)>>>
      ways_to_be_off = {
          {"never initialised", [](RecordingDisplay&, GraphicsSurface&) {}},
          {"no display found",
           [](RecordingDisplay& d, GraphicsSurface& s) {
             d.screen = std::nullopt;
             Init(s);
           }},
          {"after CloseGraph",
           [](RecordingDisplay&, GraphicsSurface& s) {
             Init(s);
             s.CloseGraph();
           }},
      };
  for (const auto& [state, make_off] : ways_to_be_off) {
    for (const auto& [call, invoke] : calls) {
      SCOPED_TRACE(std::string(call) + ", " + state);
      // A new display and surface for each of the 30 pairs of state and call, so that nothing left
      // by one thrown termination can affect the next.
      RecordingDisplay display;
      display.screen = ScreenSize{4, 3};
      GraphicsSurface surface(display);
      make_off(display, surface);
      try {
        invoke(surface);
        // Without this, a call that simply returned would skip the catch block and the case would
        // pass unchecked. The catch is written out by hand because both the exit status and the
        // message are examined.
        ADD_FAILURE() << "the call returned";
      } catch (const ProgramTermination& end) {
        EXPECT_EQ(end.ExitStatus(), 1);
        EXPECT_EQ(end.Message(), "Graphics Error: Graphics not initialized (use InitGraph)\n");
      }
    }
  }
}

TEST(GraphicsSurfaceOff, SetBkColorAboveFifteenIsIgnoredAndNeedsNoGraphics) {
  HeadlessDisplay display(ScreenSize{4, 3});
  GraphicsSurface surface(display);
  EXPECT_NO_THROW(surface.SetBkColor(16));
  EXPECT_NO_THROW(surface.SetBkColor(65535));

  Init(surface);
  surface.SetBkColor(4);
  surface.SetBkColor(16);
  // The refused value leaves the old background in place. Had 16 been cut down to four bits
  // instead, it would have become 0.
  EXPECT_EQ(surface.BackgroundColour(), 4);
}

// --- Colours and single pixels ---

TEST(GraphicsSurfacePixels, ColoursKeepTheirLowEightBits) {
  Screen screen(4, 3);
  // 0x1203 has the low byte 0x03, hence colour 3; 0x0107 below likewise gives 7.
  screen.surface.SetColor(0x1203);
  EXPECT_EQ(screen.surface.CurrentColour(), 3);
  screen.surface.PutPixel(0, 0, 0x0107);
  EXPECT_EQ(screen.surface.GetPixel(0, 0), 7);
}

TEST(GraphicsSurfacePixels, PutPixelSetsOnePixelInRowOrderAndIgnoresTheCurrentColour) {
  Screen screen(4, 3);
  screen.surface.SetColor(2);
  screen.surface.PutPixel(3, 1, 9);
  EXPECT_EQ(screen.surface.GetPixel(3, 1), 9);
  // Pixels are stored row after row, so on a screen 4 wide (3, 1) is element 7.
  EXPECT_EQ(screen.surface.Pixels()[1 * 4 + 3], 9);
  EXPECT_EQ(Picture(screen.surface), Art({"....", "...9", "...."}));
}

TEST(GraphicsSurfacePixels, OffTheScreenPutPixelDoesNothingAndGetPixelReadsZero) {
  Screen screen(4, 3);
  PaintPattern(screen.surface);
  const std::string picture = Picture(screen.surface);
  // Just past each edge and corner, and as far off as 16 bits reach.
  const std::pair<int, int> off_screen[] = {
      {-1, 0}, {4, 0},      {0, -1},    {0, 3},         {-1, -1},
      {4, 3},  {-32768, 1}, {1, 32767}, {32767, 32767}, {-32768, -32768}};
  for (const auto& [x, y] : off_screen) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    screen.surface.PutPixel(Px(x), Px(y), 9);
    // The pattern has no 0 in it, so a coordinate that ran on into a neighbouring row would be
    // noticed: (4, 0) taken as element 4 would read the 2 at (0, 1).
    EXPECT_EQ(screen.surface.GetPixel(Px(x), Px(y)), 0);
  }
  EXPECT_EQ(Picture(screen.surface), picture);
}

// --- Rectangles ---

TEST(GraphicsSurfaceRectangle, OutlinesEveryPixelCornersIncludedInEitherCornerOrder) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2;
    std::string picture;
  };
  const std::string box = Art({"........",  //
                               ".FFFFFF.",  //
                               ".F....F.",  //
                               ".F....F.",  //
                               ".FFFFFF.",  //
                               "........"});
  const Case cases[] = {
      {"corners in order", 1, 1, 6, 4, box},
      {"corners swapped", 6, 4, 1, 1, box},
      {"other diagonal", 1, 4, 6, 1, box},
      {"two pixels wide", 2, 1, 3, 4,
       Art({"........", "..FF....", "..FF....", "..FF....", "..FF....", "........"})},
      {"x1 == x2: a vertical line", 5, 4, 5, 0,
       Art({".....F..", ".....F..", ".....F..", ".....F..", ".....F..", "........"})},
      {"y1 == y2: a horizontal line", 0, 5, 7, 5,
       Art({"........", "........", "........", "........", "........", "FFFFFFFF"})},
      {"a single pixel", 7, 0, 7, 0,
       Art({".......F", "........", "........", "........", "........", "........"})},
      {"the whole screen", 0, 0, 7, 5,
       Art({"FFFFFFFF", "F......F", "F......F", "F......F", "F......F", "FFFFFFFF"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen screen(8, 6);
    screen.surface.Rectangle(Px(c.x1), Px(c.y1), Px(c.x2), Px(c.y2));
    EXPECT_EQ(Picture(screen.surface), c.picture);
  }
}

// --- Clipping ---

// Draws a shape on a tiny screen and the same shape, moved by a margin, on a
// screen large enough to hold it whole: the tiny picture must be exactly the
// matching window of the large one.
TEST(GraphicsSurfaceClipping, KeepsExactlyThePixelsOfTheWholeShapeThatFallOnTheScreen) {
  using Draw = void (*)(GraphicsSurface&, int offset);
  const std::pair<const char*, Draw> cases[] = {
      {"rectangle over the left and top edges",
       [](GraphicsSurface& s, int o) { s.Rectangle(Px(o - 3), Px(o - 2), Px(o + 4), Px(o + 3)); }},
      {"rectangle over the right and bottom edges",
       [](GraphicsSurface& s, int o) { s.Rectangle(Px(o + 3), Px(o + 2), Px(o + 10), Px(o + 8)); }},
      {"rectangle wider than the screen",
       [](GraphicsSurface& s, int o) { s.Rectangle(Px(o - 5), Px(o + 1), Px(o + 12), Px(o + 4)); }},
      {"rectangle taller than the screen",
       [](GraphicsSurface& s, int o) { s.Rectangle(Px(o + 2), Px(o - 4), Px(o + 5), Px(o + 9)); }},
      {"circle over the left edge",
       [](GraphicsSurface& s, int o) { s.Circle(Px(o), Px(o + 3), 4); }},
      {"circle over the right edge",
       [](GraphicsSurface& s, int o) { s.Circle(Px(o + 7), Px(o + 2), 4); }},
      {"circle over the top edge",
       [](GraphicsSurface& s, int o) { s.Circle(Px(o + 4), Px(o), 3); }},
      {"circle over the bottom edge",
       [](GraphicsSurface& s, int o) { s.Circle(Px(o + 3), Px(o + 5), 3); }},
      {"circle around the top-left corner",
       [](GraphicsSurface& s, int o) { s.Circle(Px(o - 1), Px(o - 1), 3); }},
      {"circle over three edges",
       [](GraphicsSurface& s, int o) { s.Circle(Px(o + 4), Px(o + 3), 4); }},
      {"text over the left edge",
       [](GraphicsSurface& s, int o) { s.OutTextXY(Px(o - 4), Px(o + 1), "Ab"); }},
      {"text whose first character is wholly off the left edge",
       [](GraphicsSurface& s, int o) { s.OutTextXY(Px(o - 11), Px(o - 1), "Ab"); }},
      {"text over the top and right edges",
       [](GraphicsSurface& s, int o) { s.OutTextXY(Px(o + 5), Px(o - 2), "Ab"); }},
      {"text over the bottom edge",
       [](GraphicsSurface& s, int o) { s.OutTextXY(Px(o), Px(o + 3), "gy"); }},
  };
  // Large enough that no shape is cut on the 40 by 40 screen. The text at o - 11 starts on column
  // 5, and the text at o + 5, two cells wide, ends on column 36.
  constexpr int kMargin = 16;
  for (const auto& [what, draw] : cases) {
    SCOPED_TRACE(what);
    Screen tiny(8, 6);
    Screen large(40, 40);
    draw(tiny.surface, 0);
    draw(large.surface, kMargin);

    int inside_window = 0;
    int in_large = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        const bool set = large.surface.GetPixel(Px(x), Px(y)) != 0;
        // Counted before the window test below, so that in_large covers the whole shape and
        // inside_window only the part from column 16 to 23 and row 16 to 21.
        in_large += set;
        const int tx = x - kMargin;
        const int ty = y - kMargin;
        if (tx < 0 || tx >= 8 || ty < 0 || ty >= 6) continue;
        inside_window += set;
        EXPECT_EQ(tiny.surface.GetPixel(Px(tx), Px(ty)), large.surface.GetPixel(Px(x), Px(y)))
            << "at " << tx << "," << ty;
      }
    }
    // The case is only worth its name if part of the shape shows and part
    // of it is cut off.
    EXPECT_GT(inside_window, 0);
    EXPECT_GT(in_large, inside_window);
  }
}

TEST(GraphicsSurfaceClipping, ExtremeCoordinatesDrawWhatFallsOnTheScreenWithoutWrapping) {
  struct Case {
    const char* what;
    std::function<void(GraphicsSurface&)> draw;
    std::string picture;
  };
  const std::string blank = Art({"........", "........", "........", "........"});
  // The huge circle has its rightmost point on column -32765 + 32768 = 3. Within two rows of its
  // centre the rim bends by far less than a pixel, so all four rows show column 3. The two largest
  // circles have the whole screen inside them, about 46340 from the centre against a radius of
  // 65535, so no rim is seen.
  const Case cases[] = {
      {"rectangle around everything",
       [](GraphicsSurface& s) { s.Rectangle(-32768, -32768, 32767, 32767); }, blank},
      {"rectangle whose top edge crosses everything",
       [](GraphicsSurface& s) { s.Rectangle(-32768, 0, 32767, 32767); },
       Art({"FFFFFFFF", "........", "........", "........"})},
      {"largest circle, the screen well inside it",
       [](GraphicsSurface& s) { s.Circle(32767, 32767, 65535); }, blank},
      {"largest circle, centred far up and left",
       [](GraphicsSurface& s) { s.Circle(-32768, -32768, 65535); }, blank},
      {"huge circle whose rim crosses the screen",
       [](GraphicsSurface& s) { s.Circle(-32765, 2, 32768); },
       Art({"...F....", "...F....", "...F....", "...F...."})},
      {"text at the far left", [](GraphicsSurface& s) { s.OutTextXY(-32768, 0, "Pi"); }, blank},
      {"text at the far right", [](GraphicsSurface& s) { s.OutTextXY(32767, 0, "Pi"); }, blank},
      {"text far above", [](GraphicsSurface& s) { s.OutTextXY(0, -32768, "Pi"); }, blank},
      {"text far below", [](GraphicsSurface& s) { s.OutTextXY(0, 32767, "Pi"); }, blank},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen screen(8, 4);
    c.draw(screen.surface);
    EXPECT_EQ(Picture(screen.surface), c.picture);
  }
}

TEST(GraphicsSurfaceClipping, TextThousandsOfCellsLongShowsTheCellsOnTheScreen) {
  // From x = -32768 cell 4096 starts on column 0; the cells on either side
  // of it lie just off the screen.
  Screen screen(8, 8);
  // Each cell is 8 wide, and -32768 + 4096 * 8 = 0 puts the L on the screen. The last W starts at
  // 40000, beyond what a 16-bit coordinate can hold, so positions along the text need a wider
  // type.
  screen.surface.OutTextXY(-32768, 0, std::string(4096, 'W') + "L" + std::string(5000, 'W'));
  Screen reference(8, 8);
  reference.surface.OutTextXY(0, 0, "L");
  EXPECT_EQ(Picture(screen.surface), Picture(reference.surface));
}

// --- Circles ---

TEST(GraphicsSurfaceCircle, SmallRadiiHaveTheseExactPixels) {
  // Radius 0 is the centre pixel alone, and from radius 1 on the centre stays empty. At radius 2
  // the corners are missing because (2, 2) is about 2.83 from the centre, while (1, 2) at about
  // 2.24 is close enough.
  const std::pair<std::uint16_t, std::string> cases[] = {
      {0, Art({".....", ".....", "..F..", ".....", "....."})},
      {1, Art({".....", "..F..", ".F.F.", "..F..", "....."})},
      {2, Art({".FFF.", "F...F", "F...F", "F...F", ".FFF."})},
  };
  for (const auto& [radius, picture] : cases) {
    SCOPED_TRACE(radius);
    Screen screen(5, 5);
    screen.surface.Circle(2, 2, radius);
    EXPECT_EQ(Picture(screen.surface), picture);
  }
}

TEST(GraphicsSurfaceCircle, OutlineIsSymmetricClosedAndOnTheRadius) {
  for (const int radius : {3, 10, 57, 119}) {
    SCOPED_TRACE(radius);
    // Leaves one blank pixel all round. For radius 3 the side is 9 and the centre 4, so the circle
    // spans 1 to 7. A pixel drawn one step too far out is therefore still recorded and not clipped
    // away.
    const int side = 2 * radius + 3;
    const int centre = radius + 1;
    Screen screen(side, side);
    screen.surface.Circle(Px(centre), Px(centre), static_cast<std::uint16_t>(radius));
    auto on_outline = [&](int dx, int dy) {
      return screen.surface.GetPixel(Px(centre + dx), Px(centre + dy)) != 0;
    };

    std::set<std::pair<int, int>> outline;
    for (int dy = -centre; dy < side - centre; ++dy) {
      for (int dx = -centre; dx < side - centre; ++dx) {
        if (on_outline(dx, dy)) outline.insert({dx, dy});
      }
    }
    // The loop below checks each outline pixel and would pass without checking anything if there
    // were none.
    ASSERT_FALSE(outline.empty());

    for (const auto& [dx, dy] : outline) {
      SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
      // Left-right, up-down and the two diagonals. As each pixel found is tested this way, its
      // mirrors are tested in turn, which covers all eight octants.
      for (const auto& [mx, my] : {std::pair{-dx, dy}, {dx, -dy}, {dy, dx}, {-dy, -dx}}) {
        EXPECT_TRUE(outline.count({mx, my})) << "mirror " << mx << "," << my << " is missing";
      }
      // Half a pixel either way: at radius 10, (7, 7) at about 9.90 passes and (7, 8) at about
      // 10.63 does not.
      EXPECT_NEAR(std::hypot(dx, dy), radius, 0.5);
      int neighbours = 0;
      for (int ny = -1; ny <= 1; ++ny) {
        for (int nx = -1; nx <= 1; ++nx)
          neighbours += (nx || ny) && outline.contains({dx + nx, dy + ny});
      }
      EXPECT_GE(neighbours, 2) << "the outline ends here";
    }

    // Closed: flooding from the centre without crossing the outline, even
    // between two pixels that only touch at a corner, never reaches the
    // screen's border.
    std::set<std::pair<int, int>> flooded{{0, 0}};
    // A point enters flooded at the moment it is pushed, so none is visited twice and the loop
    // ends once the inside is used up.
    std::vector<std::pair<int, int>> to_visit{{0, 0}};
    while (!to_visit.empty()) {
      const auto [x, y] = to_visit.back();
      to_visit.pop_back();
      // This has to be an ASSERT, tested before the neighbours are pushed: it leaves the test at
      // the first leak, whereas an EXPECT would let the flood run on beyond the screen without
      // end. For radius 3 it allows -3 to 3.
      ASSERT_TRUE(x > -centre && x < side - centre - 1 && y > -centre && y < side - centre - 1)
          << "the inside leaks out at " << x << "," << y;
      for (const auto& next : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
        if (!outline.contains(next) && flooded.insert(next).second) to_visit.push_back(next);
      }
    }
  }
}

// --- Text ---

TEST(GraphicsSurfaceText, GlyphRowsRunTopDownAndBitSevenIsTheLeftColumn) {
  Screen screen(8, 8);
  screen.surface.OutTextXY(0, 0, "L");
  EXPECT_EQ(Picture(screen.surface), Art({"F.......",  //
                                          "F.......",  //
                                          "F.......",  //
                                          "F.......",  //
                                          "F.......",  //
                                          "F.......",  //
                                          "FFFFFF..",  //
                                          "........"}));
}

TEST(GraphicsSurfaceText, WritesTheStrokesInTheCurrentColourAndLeavesTheRestAlone) {
  Screen screen(20, 12);
  PaintPattern(screen.surface);
  // Colour 0 does not occur in the pattern, so each stroke pixel differs from what was there
  // before.
  screen.surface.SetColor(0);
  screen.surface.OutTextXY(3, 2, "Ab");

  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 20; ++x) {
      // Meaningful only inside the text: x = 12 gives cell 1, column 1. Left of it the remainder
      // is negative, and from x = 19 on the cell is 2 or more, so in_text must stay first in the
      // && below to keep such values from being used.
      const int cell = (x - 3) / 8;
      const bool in_text = x >= 3 && x < 19 && y >= 2 && y < 10;
      const bool stroke = in_text && GlyphHasStroke("Ab"[cell], (x - 3) % 8, y - 2);
      EXPECT_EQ(screen.surface.GetPixel(Px(x), Px(y)), stroke ? 0 : PatternColour(x, y))
          << "at " << x << "," << y;
    }
  }
}

TEST(GraphicsSurfaceText, RedrawingInColourZeroErasesExactlyTheStrokes) {
  // The picture under the text: a pattern with a white outline through it,
  // as the panel's values cross the square's right edge.
  Screen screen(20, 12);
  PaintPattern(screen.surface);
  // The outline's right edge, column 4, runs through the first character's cell, which covers
  // columns 2 to 9.
  screen.surface.Rectangle(0, 0, 4, 11);
  const std::string before = Picture(screen.surface);
  screen.surface.OutTextXY(2, 3, "P1");
  screen.surface.SetColor(0);
  screen.surface.OutTextXY(2, 3, "P1");

  std::string expected = before;
  for (int y = 3; y < 11; ++y) {
    for (int x = 2; x < 18; ++x) {
      if (GlyphHasStroke("P1"[(x - 2) / 8], (x - 2) % 8, y - 3)) {
        // 21 is the 20 pixels of a row plus its line break, so (2, 3) is character 65. The strokes
        // end up as colour 0 and not as the earlier picture: erasing does not bring back what the
        // text covered.
        expected[static_cast<std::size_t>(y * 21 + x)] = '.';
      }
    }
  }
  EXPECT_EQ(Picture(screen.surface), expected);
  // Makes sure the text had strokes at all; otherwise the comparison above would hold with nothing
  // drawn.
  EXPECT_NE(expected, before);
}

TEST(GraphicsSurfaceText, EmptyTextAndCharactersWithoutAGlyphDrawNothing) {
  Screen screen(24, 8);
  PaintPattern(screen.surface);
  const std::string before = Picture(screen.surface);
  screen.surface.SetColor(0);
  screen.surface.OutTextXY(0, 0, "");
  EXPECT_EQ(Picture(screen.surface), before);

  // A control code and a code above 126 each keep their cell, so the L
  // between them lands in the second cell.
  screen.surface.OutTextXY(0, 0, "\x01L\xC8");
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 24; ++x) {
      const bool stroke = x >= 8 && x < 16 && GlyphHasStroke('L', x - 8, y);
      EXPECT_EQ(screen.surface.GetPixel(Px(x), Px(y)), stroke ? 0 : PatternColour(x, y))
          << "at " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace pidemo
