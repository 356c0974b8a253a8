#include "estimator/panel/statistics_panel.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "graphics/font8x8.h"
#include "runtime/program_termination.h"
#include "tests/estimator/run/run_rig.h"

namespace pidemo {
namespace {

using testing::RunRig;

constexpr std::int16_t kColumn = 478;  // the panel's column on a 640x480 screen
constexpr std::int16_t kSlotRows[] = {40, 70, 130, 160};

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

// A panel on a bare 640x480 screen, to drive refreshes by hand.
struct PanelRig {
  PanelRig() : display(ScreenSize{640, 480}), surface(display), panel(surface) {
    std::int16_t driver = 0;
    std::int16_t mode = 0;
    surface.InitGraph(driver, mode, "");
  }
  std::uint8_t At(int x, int y) const {
    return surface.Pixels()[static_cast<std::size_t>(y * 640 + x)];
  }
  // A refresh drawn in full at once, as when the screen is shown right
  // after it.
  void RefreshSeen(std::int64_t inside, std::int64_t total) {
    panel.Refresh(kColumn, inside, total);
    panel.FinishDrawing(kColumn);
  }

  HeadlessDisplay display;
  GraphicsSurface surface;
  StatisticsPanel panel;
};

class RecordingObserver final : public PanelObserver {
 public:
  void OnRefresh(const PanelRefresh& refresh) override {
    totals.push_back(refresh.TotalCount);
    approx_texts.emplace_back(refresh.ApproxText);
    approximations.push_back(refresh.Approximation);
  }
  std::vector<std::int64_t> totals;
  std::vector<std::string> approx_texts;
  std::vector<double> approximations;
};

TEST(StatisticsPanelTest, BeforeTheFirstRefreshOnlyPiShows) {
  RunRig rig;
  rig.StopAfter(2499);
  rig.run.Execute();
  EXPECT_EQ(rig.run.Panel.PiText(), "3.141592653589793240");
  EXPECT_EQ(rig.run.Panel.InsideText(), "");
  // Right of the hit map's last column, every slot's rows are black.
  const auto picture = rig.Picture();
  for (const std::int16_t slot : kSlotRows) {
    for (int y = slot; y < slot + 8; ++y) {
      for (int x = kColumn + 2; x < 640; ++x) {
        EXPECT_EQ(picture[static_cast<std::size_t>(y * 640 + x)], 0) << x << "," << y;
      }
    }
  }
  // And Pi's row holds exactly its text, as drawn on an empty screen.
  PanelRig reference;
  reference.surface.OutTextXY(kColumn, 100, "3.141592653589793240");
  for (int y = 100; y < 108; ++y) {
    for (int x = kColumn + 2; x < 640; ++x) {
      EXPECT_EQ(picture[static_cast<std::size_t>(y * 640 + x)], reference.At(x, y));
    }
  }
}

TEST(StatisticsPanelTest, FirstRefreshFromSeedZeroAndARunStoppedBeforeTheSecond) {
  for (const std::uint64_t points : {2500u, 4999u}) {
    RunRig rig;
    RecordingObserver observer;
    rig.run.Panel.SetObserver(&observer);
    rig.StopAfter(points);
    rig.run.Execute();
    EXPECT_EQ(rig.run.Panel.InsideText(), Blanks(17) + "364");
    EXPECT_EQ(rig.run.Panel.TotalText(), Blanks(16) + "2500");
    EXPECT_EQ(rig.run.Panel.ApproxText(), "2.329600000000937140");
    EXPECT_EQ(rig.run.Panel.ErrorText(), " 8.11992653589E-0001");
    EXPECT_EQ(observer.totals, std::vector<std::int64_t>{2500});
    EXPECT_EQ(observer.approx_texts, std::vector<std::string>{"2.329600000000937140"});
    EXPECT_NEAR(observer.approximations.at(0), 2.3296, 1e-11);
  }
}

// Refreshes that nobody sees only note their counts while the leading digit
// cannot change, whatever the points hit: with 16 x inside / total at
// 3.2 after 10^8 points, 5 x 10^6 more points keep it within 3.05 to 3.81,
// 10^7 more reach below 3, and a refresh to come that an observer sees, or
// a panel not refreshed yet, is never one that only notes.
TEST(StatisticsPanelTest, RefreshesOnlyNoteWhileTheLeadingDigitCannotChange) {
  PanelRig rig;
  constexpr std::int64_t kTotal = 100'000'000;
  constexpr std::int64_t kInside = kTotal / 5;
  EXPECT_FALSE(rig.panel.RefreshesOnlyNoteWithin(kInside, kTotal, 2500));
  rig.panel.Refresh(kColumn, kInside, kTotal);
  ASSERT_EQ(rig.panel.ApproxText().front(), '3');
  EXPECT_TRUE(rig.panel.RefreshesOnlyNoteWithin(kInside, kTotal, 2500));
  EXPECT_TRUE(rig.panel.RefreshesOnlyNoteWithin(kInside, kTotal, 5'000'000));
  EXPECT_FALSE(rig.panel.RefreshesOnlyNoteWithin(kInside, kTotal, 10'000'000));
  // Counts whose digit is another than the one drawn.
  EXPECT_FALSE(rig.panel.RefreshesOnlyNoteWithin(kTotal / 4, kTotal, 2500));
  RecordingObserver observer;
  rig.panel.SetObserver(&observer);
  EXPECT_FALSE(rig.panel.RefreshesOnlyNoteWithin(kInside, kTotal, 2500));
}

TEST(StatisticsPanelTest, CountsBeyondThirtyTwoBitsShowTheirTrueValues) {
  struct Case {
    std::int64_t inside, total;
    const char *inside_text, *total_text, *approx_text, *error_text;
  };
  const Case cases[] = {
      // 16 x inside passes 2^31; the original would show a negative value.
      {134217728, 268435456, "           134217728", "           268435456", "8.000000000000000000",
       " 4.85840734641E+0000"},
      {std::int64_t{1} << 31, std::int64_t{1} << 33, "          2147483648", "          8589934592",
       "4.000000000000000000", " 8.58407346410E-0001"},
      {491, 2500, "                 491", "                2500", "3.142400000000634460",
       " 8.07346410841E-0004"},
  };
  for (const Case& c : cases) {
    PanelRig rig;
    rig.RefreshSeen(c.inside, c.total);
    EXPECT_EQ(rig.panel.InsideText(), c.inside_text);
    EXPECT_EQ(rig.panel.TotalText(), c.total_text);
    EXPECT_EQ(rig.panel.ApproxText(), c.approx_text);
    EXPECT_EQ(rig.panel.ErrorText(), c.error_text);
  }
}

// Erase-then-draw, pixel by pixel: a pixel under a new stroke is white; one
// under an old stroke only is black; every other pixel keeps its colour.
TEST(StatisticsPanelTest, RefreshErasesExactlyTheOldStrokesWhateverLayUnderThem) {
  PanelRig rig;
  // A hit map reaching into the panel's first cells, and the square's edge.
  std::mt19937 noise(7);
  for (int y = 0; y < 480; ++y) {
    for (int x = kColumn; x < kColumn + 24; ++x) {
      const auto colour = static_cast<std::uint16_t>(x == kColumn ? 15 : noise() % 16);
      rig.surface.PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), colour);
    }
  }
  const std::pair<std::int64_t, std::int64_t> refreshes[] = {
      {364, 2500}, {730, 5000}, {1100, 7500}, {1100, 10000}, {9999999, 12500000}};
  std::vector<std::string> old_texts(4);
  for (const auto& [inside, total] : refreshes) {
    std::vector<std::uint8_t> before(rig.surface.Pixels().begin(), rig.surface.Pixels().end());
    rig.RefreshSeen(inside, total);
    const std::string new_texts[] = {
        std::string(rig.panel.InsideText()), std::string(rig.panel.TotalText()),
        std::string(rig.panel.ApproxText()), std::string(rig.panel.ErrorText())};
    const auto stroke = [](const std::string& text, int dx, int dy) {
      const auto cell = static_cast<std::size_t>(dx / 8);
      if (cell >= text.size()) return false;
      const auto rows = GlyphRows(static_cast<unsigned char>(text[cell]));
      return ((rows[static_cast<std::size_t>(dy)] << (dx % 8)) & 0x80) != 0;
    };
    for (std::size_t slot = 0; slot < 4; ++slot) {
      for (int dy = 0; dy < 8; ++dy) {
        for (int dx = 0; kColumn + dx < 640; ++dx) {
          const int x = kColumn + dx;
          const int y = kSlotRows[slot] + dy;
          const std::uint8_t expected = stroke(new_texts[slot], dx, dy) ? 15
                                        : stroke(old_texts[slot], dx, dy)
                                            ? 0
                                            : before[static_cast<std::size_t>(y * 640 + x)];
          ASSERT_EQ(rig.At(x, y), expected) << "total " << total << " at " << x << "," << y;
        }
      }
    }
    for (std::size_t slot = 0; slot < 4; ++slot) old_texts[slot] = new_texts[slot];
  }
  // Somewhere an old stroke crossed the square's edge and left it black.
  bool edge_broken = false;
  for (int y = 0; y < 480; ++y) edge_broken = edge_broken || rig.At(kColumn, y) == 0;
  EXPECT_TRUE(edge_broken);
}

// Refreshes that nobody sees, at the counts where the forecast of the first
// cells must hold back (estimator/panel/first_cell_forecast.h). Each case starts
// from a refresh drawn in full whose approximation starts with the digit
// that the division of doubles alone would give; then come refreshes
// nobody sees, each followed by a hit on every pixel of every slot's first
// cell, and the settle. Every pixel must be as plain refreshes with the
// same hits leave it: a first cell left for the settle would meet the hits
// in the wrong order.
TEST(StatisticsPanelTest, UnseenRefreshesAtTheForecastsEdgesEndAsPlainOnes) {
  using Counts = std::pair<std::int64_t, std::int64_t>;
  constexpr std::int64_t kTwoTo40 = std::int64_t{1} << 40;
  constexpr std::int64_t kTwoTo60 = std::int64_t{1} << 60;
  constexpr std::int64_t k16e12 = 16'000'000'000'000;
  constexpr Counts k2_3296{364, 2500};
  constexpr Counts kBelow3By1e12{2'999'999'999'999, k16e12};  // packs to exactly 3.0
  constexpr Counts kWraps{(std::int64_t{1} << 59) + 1000, 3 * kTwoTo60};
  struct Case {
    const char* what;
    Counts drawn;
    std::vector<Counts> unseen;
  };
  const Case cases[] = {
      {"3 - 1e-12 after 2.3296", k2_3296, {kBelow3By1e12}},
      {"3 - 2^-40 after 2.3296", k2_3296, {{3 * kTwoTo40 - 1, 16 * kTwoTo40}}},
      {"exactly 3 after 2.3296", k2_3296, {{3'000'000'000'000, k16e12}}},
      {"exactly 3 after 3.1424", {491, 2500}, {{3'000'000'000'000, k16e12}}},
      {"3 + 1e-12 after 2.3296", k2_3296, {{3'000'000'000'001, k16e12}}},
      {"10 - 1e-12 after 9.6", {1500, 2500}, {{9'999'999'999'999, k16e12}}},
      {"16 x inside beyond 2^63 after 2.3296", k2_3296, {kWraps}},
      {"the edges in a row",
       k2_3296,
       {{730, 5000}, kBelow3By1e12, {1100, 7500}, kWraps, {1100, 7500}, {1500, 2500}}},
  };
  const auto hit_first_cells = [](PanelRig& rig) {
    for (const std::int16_t slot : kSlotRows) {
      for (int y = slot; y < slot + 8; ++y) {
        for (int x = kColumn; x < kColumn + 8; ++x) {
          const std::uint8_t colour = rig.At(x, y);
          if (colour < 15) {
            rig.surface.PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                 static_cast<std::uint16_t>(colour + 1));
          }
        }
      }
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PanelRig plain;
    PanelRig unseen;
    // The square's edge and a hit map under the first cells.
    std::mt19937 noise(3);
    for (int y = 0; y < 480; ++y) {
      for (int x = kColumn; x < kColumn + 8; ++x) {
        const auto colour = static_cast<std::uint16_t>(x == kColumn ? 15 : noise() % 16);
        plain.surface.PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), colour);
        unseen.surface.PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), colour);
      }
    }
    plain.RefreshSeen(c.drawn.first, c.drawn.second);
    unseen.RefreshSeen(c.drawn.first, c.drawn.second);
    for (const auto& [inside, total] : c.unseen) {
      plain.RefreshSeen(inside, total);
      unseen.panel.Refresh(kColumn, inside, total);
      hit_first_cells(plain);
      hit_first_cells(unseen);
    }
    unseen.panel.FinishDrawing(kColumn);
    EXPECT_EQ(unseen.panel.ApproxText(), plain.panel.ApproxText());
    int differing = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (unseen.At(x, y) != plain.At(x, y) && differing++ < 5) {
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << int{unseen.At(x, y)}
                        << ", plainly " << int{plain.At(x, y)};
        }
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

TEST(StatisticsPanelTest, TotalOfZeroEndsWithDivisionByZeroAfterTheCounts) {
  PanelRig rig;
  rig.RefreshSeen(1, 2500);
  for (const auto& [inside, status] : {std::pair{std::int64_t{5}, 200}, {0, 207}}) {
    try {
      rig.RefreshSeen(inside, 0);
      FAIL() << "a total of 0 must end the program";
    } catch (const ProgramTermination& termination) {
      EXPECT_EQ(termination.ExitStatus(), status);
    }
    EXPECT_EQ(rig.panel.TotalText(), Blanks(19) + "0");
  }
}

}  // namespace
}  // namespace pidemo
