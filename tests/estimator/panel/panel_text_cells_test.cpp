#include "estimator/panel/panel_text_cells.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "estimator/panel/statistics_panel.h"
#include "graphics/display_device.h"

namespace pidemo {
namespace {

// Two screens of the same size and picture: one redrawn the plain way, the
// old text in black and then the new one in white with OutTextXY, the
// other with RedrawChangedCells.
struct TwinScreens {
  explicit TwinScreens(ScreenSize size)
      : plain_display(size), fast_display(size), plain(plain_display), fast(fast_display) {
    std::int16_t driver = 0;
    std::int16_t mode = 0;
    plain.InitGraph(driver, mode, "");
    fast.InitGraph(driver, mode, "");
  }

  void Put(int x, int y, std::uint16_t colour) {
    plain.PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), colour);
    fast.PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), colour);
  }
  // Hits between refreshes raise a pixel, never past white.
  void Raise(int x, int y) {
    const auto colour = plain.GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    if (colour < 15) Put(x, y, static_cast<std::uint16_t>(colour + 1));
  }

  void Redraw(std::int16_t x, std::int16_t y, const std::string& old_text,
              const std::string& new_text) {
    plain.SetColor(0);
    plain.OutTextXY(x, y, old_text);
    plain.SetColor(15);
    plain.OutTextXY(x, y, new_text);
    RedrawChangedCells(fast, x, y, old_text, new_text);
  }

  ::testing::AssertionResult Same() const {
    const auto a = plain.Pixels();
    const auto b = fast.Pixels();
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i]) {
        const auto width = static_cast<std::size_t>(plain.Width());
        return ::testing::AssertionFailure() << "pixel " << i % width << "," << i / width << " is "
                                             << int{b[i]} << ", erased and drawn " << int{a[i]};
      }
    }
    return ::testing::AssertionSuccess();
  }

  HeadlessDisplay plain_display;
  HeadlessDisplay fast_display;
  GraphicsSurface plain;
  GraphicsSurface fast;
};

// The panel's four slots on a 640x480 screen, refreshed with the values of
// a run whose hit map has reached the panel's first two columns: the
// square's edge in white at Side, random hit counts at Side + 1, and hits
// raising both columns between refreshes. The approximation's first digit
// changes from 4 to 3 to 2 on the way, so strokes of the first cell come
// and go over the edge.
TEST(PanelTextCellsTest, RefreshesOverTheHitMapLeaveWhatEraseThenDrawLeaves) {
  constexpr std::int16_t kSide = 478;
  constexpr std::int16_t kSlots[] = {40, 70, 130, 160};
  TwinScreens screens({640, 480});
  std::mt19937 random(2024);
  for (int y = 0; y < 480; ++y) {
    screens.Put(kSide, y, 15);
    screens.Put(kSide + 1, y, static_cast<std::uint16_t>(random() % 16));
  }
  std::vector<std::string> shown(4);
  std::int64_t inside = 1100;
  for (std::int64_t total = 2500; total <= 40 * 2500; total += 2500) {
    inside += 340 + static_cast<std::int64_t>(random() % 60);
    const StatisticsPanel::Values values = StatisticsPanel::Format(inside, total);
    const std::string texts[] = {
        std::string(values.Inside.View()), std::string(values.Total.View()),
        std::string(values.Approx.View()), std::string(values.Error.View())};
    for (std::size_t slot = 0; slot < 4; ++slot) {
      screens.Redraw(kSide, kSlots[slot], shown[slot], texts[slot]);
      shown[slot] = texts[slot];
    }
    ASSERT_TRUE(screens.Same()) << "after the refresh at " << total;
    for (int hit = 0; hit < 40; ++hit) {
      screens.Raise(kSide + static_cast<int>(random() % 2), 40 + static_cast<int>(random() % 128));
    }
  }
}

// Texts that change length, characters without a glyph, and cells cut by
// every edge of a small screen.
TEST(PanelTextCellsTest, UnevenTextsAndClippedCellsLeaveWhatEraseThenDrawLeaves) {
  struct Step {
    std::int16_t x, y;
    std::string old_text, new_text;
  };
  const Step steps[] = {
      {3, 2, "", "Ilosc 491"},        {3, 2, "Ilosc 491", "Ilosc 4910"},
      {3, 2, "Ilosc 4910", "L"},      {3, 2, "L", ""},
      {-5, 20, "", "-2.33#@"},        {-5, 20, "-2.33#@", "\x01-2.3\x7F"},
      {70, 30, "", "8.11E-0001"},     {70, 30, "8.11E-0001", "9.99E+0001"},
      {-60, 35, "", "far left, cut"}, {-60, 35, "far left, cut", "far left, cuT"},
      {10, -4, "", "topmost"},        {10, -4, "topmost", "TOPMOST"},
  };
  TwinScreens screens({100, 36});
  std::mt19937 random(5);
  for (int y = 0; y < 36; ++y) {
    for (int x = 0; x < 100; ++x) screens.Put(x, y, static_cast<std::uint16_t>(random() % 16));
  }
  for (const Step& step : steps) {
    screens.Redraw(step.x, step.y, step.old_text, step.new_text);
    ASSERT_TRUE(screens.Same()) << "'" << step.old_text << "' -> '" << step.new_text << "'";
  }
}

// Redraws recorded and drawn once at the end leave the cells as the
// redraws one by one do: characters that come back, lengths that change,
// cells cut by the screen's edge; the first cell drawn at once each time,
// as the panel does, with hits on it in between.
TEST(PanelTextCellsTest, DeferredRedrawsEndAsTheRedrawsOneByOne) {
  const std::vector<std::string> texts = {
      "",       "2.3296", "2.3312", "3.0001", "2.3296", "-2.331", "2.3",
      "9.99E+", "2.3296", "2.3296", "",       "1.0000", "2.3311",
  };
  TwinScreens screens({48, 12});
  std::mt19937 random(11);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 48; ++x) screens.Put(x, y, static_cast<std::uint16_t>(random() % 16));
  }
  constexpr std::int16_t kX = 3;
  constexpr std::int16_t kY = 2;
  DeferredCells deferred;
  for (std::size_t i = 1; i < texts.size(); ++i) {
    screens.plain.SetColor(0);
    screens.plain.OutTextXY(kX, kY, texts[i - 1]);
    screens.plain.SetColor(15);
    screens.plain.OutTextXY(kX, kY, texts[i]);
    RedrawChangedCells(screens.fast, kX, kY, texts[i - 1].substr(0, 1), texts[i].substr(0, 1));
    deferred.Record(texts[i - 1], texts[i], 1);
    for (int hit = 0; hit < 6; ++hit) screens.Raise(kX + static_cast<int>(random() % 2), kY + hit);
  }
  deferred.Draw(screens.fast, kX, kY, texts.back());
  EXPECT_TRUE(screens.Same());
}

}  // namespace
}  // namespace pidemo
