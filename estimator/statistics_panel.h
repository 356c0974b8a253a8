#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "estimator/panel_text_cells.h"
#include "graphics/graphics_surface.h"
#include "runtime/bounded_text.h"
#include "runtime/real48.h"

namespace pidemo {

// What one refresh of the panel showed, for callers that keep a record of
// the run (pidemo-batch's series). The texts are exactly those drawn.
struct PanelRefresh {
  std::int64_t InsideCount;
  std::int64_t TotalCount;
  std::string_view InsideText;
  std::string_view TotalText;
  std::string_view ApproxText;
  std::string_view ErrorText;
  // The approximation as held (a 48-bit real), widened exactly to a double.
  double Approximation;
};

// Told of every refresh, after its texts are drawn. Called every 2500 points
// at most, so a virtual call is no cost worth counting.
class PanelObserver {
 public:
  virtual ~PanelObserver() = default;
  virtual void OnRefresh(const PanelRefresh& refresh) = 0;
};

// The column of values right of the square: the exact value of Pi, drawn
// once, and every RefreshInterval points the counts, the approximation and
// its error, each erased by overdrawing its old text in black and drawn anew
// in white. Erasing removes exactly the old strokes, whatever lay under them:
// where an old stroke crossed the square's right edge or a hit-map pixel,
// that pixel turns black until a new stroke covers it. Only the character
// cells whose character changes are touched (panel_text_cells.h), so a
// refresh costs its formatting and a few hundred stores.
class StatisticsPanel {
 public:
  static constexpr std::int64_t RefreshInterval = 2500;
  static constexpr std::size_t kTextCapacity = 20;
  using PanelText = BoundedText<kTextCapacity>;

  // What a refresh draws: the four value texts and the approximation.
  struct Values {
    PanelText Inside;
    PanelText Total;
    PanelText Approx;
    PanelText Error;
    Real48 Approximation;
  };

  explicit StatisticsPanel(GraphicsSurface& surface) : surface_(surface) {}

  void DrawPiConstant(std::int16_t column);
  // Draws the values for the counts as they stand; the caller calls it when
  // TotalCount is a multiple of RefreshInterval.
  void Refresh(std::int16_t column, std::int64_t inside_count, std::int64_t total_count);

  // A refresh in two halves, for callers that format ahead of drawing
  // (pidemo-batch on several threads). Format depends on the counts alone
  // and may run on any thread; a total of 0 ends the program in it. Show
  // draws the values and tells the observer exactly as Refresh would.
  static Values Format(std::int64_t inside_count, std::int64_t total_count);
  void Show(std::int16_t column, std::int64_t inside_count, std::int64_t total_count,
            const Values& values);
  // Show for a run of refreshes that nobody looks at until it is over
  // (threads sampling ahead, with no keyboard service in between): only the
  // first cell of each slot, which overlaps the square's edge and the hit
  // map, is drawn now, in its place among the hits; the other cells wait
  // for Settle (see DeferredCells), which must come before anything
  // else draws on the panel or looks at the picture. The observer is told
  // at once. Show and Refresh draw what is waiting first.
  void ShowDeferred(std::int16_t column, std::int64_t inside_count, std::int64_t total_count,
                    const Values& values);

  // A refresh that nobody can see before the next Settle (the sampling
  // loop between two keyboard services), formatted only when it must be.
  // Of its cells only the first of each slot has to be drawn in its place
  // among the hits, as it overlaps the square's edge and the hit map; the
  // others hold nothing but the strokes of the text last drawn there, so
  // only the last refresh before Settle decides them. And the first cells
  // stay as they are (blank, or the approximation's integer digit) unless
  // that digit changes, which the counts foretell without formatting
  // (estimator/first_cell_forecast.h). So a refresh that leaves them alone
  // only notes its counts; any other, and every refresh while an observer
  // listens, is shown deferred at once.
  void RefreshUnseen(std::int16_t column, std::int64_t inside_count, std::int64_t total_count);
  // Whether every refresh of RefreshUnseen in the next `points` points from
  // these counts only notes its counts, wherever the points land
  // (ForecastApproxFirstCellWithin): so that the loop may sample up to the
  // last of them in one block.
  bool RefreshesOnlyNoteWithin(std::int64_t inside_count, std::int64_t total_count,
                               std::int64_t points) const;
  // Brings the panel up to date: the last refresh formatted and shown, and
  // every waiting cell drawn. Before anyone looks at the picture or reads
  // the texts below.
  void Settle(std::int16_t column);

  void SetObserver(PanelObserver* observer) { observer_ = observer; }
  // Whether every refresh is told to an observer, so that each one has to
  // be formatted.
  bool Observed() const { return observer_ != nullptr; }

  // The texts as last drawn; the values are empty before the first refresh.
  std::string_view PiText() const { return pi_text_.View(); }
  std::string_view InsideText() const { return inside_text_.View(); }
  std::string_view TotalText() const { return total_text_.View(); }
  std::string_view ApproxText() const { return approx_text_.View(); }
  std::string_view ErrorText() const { return error_text_.View(); }
  // 16 x inside / total as of the last refresh; zero before the first.
  Real48 PiApprox() const { return pi_approx_; }

 private:
  void DrawDeferred(std::int16_t column);

  enum class Cells { kAll, kFirstNowOthersDeferred };
  static constexpr std::size_t kSlots = 4;

  // The four slots, each redrawn from its old text to the new one.
  void Draw(std::int16_t column, const Values& values, Cells cells);
  // Replaces a value text on the screen and in its member.
  void Redraw(std::int16_t column, std::size_t slot, PanelText& shown, const PanelText& text,
              Cells cells);
  void Notify(std::int64_t inside_count, std::int64_t total_count, const Values& values);
  // Format, or for a total of 0 the end of the program, after the counts
  // are drawn.
  Values FormatOrEnd(std::int16_t column, std::int64_t inside_count, std::int64_t total_count);
  // Format and ShowDeferred.
  void RefreshDeferred(std::int16_t column, std::int64_t inside_count, std::int64_t total_count);
  // Whether the refresh for these counts leaves every slot's first cell as
  // last drawn.
  bool FirstCellsStay(std::int64_t inside_count, std::int64_t total_count) const;

  struct Counts {
    std::int64_t Inside;
    std::int64_t Total;
  };

  GraphicsSurface& surface_;
  PanelObserver* observer_ = nullptr;
  PanelText pi_text_;
  PanelText inside_text_;
  PanelText total_text_;
  PanelText approx_text_;
  PanelText error_text_;
  Real48 pi_approx_;
  std::array<DeferredCells, kSlots> deferred_;
  // The last refresh, when RefreshUnseen has not shown it yet.
  std::optional<Counts> unshown_;
};

}  // namespace pidemo
