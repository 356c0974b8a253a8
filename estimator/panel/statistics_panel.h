#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "estimator/panel/panel_text_cells.h"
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
// refresh costs its formatting and a few hundred stores, and most of those
// that nobody sees (between two keyboard services) not even that.
//
//   panel.Refresh(478, 364, 2500);  // the first cells drawn; the rest waits
//   panel.FinishDrawing(478);       // all drawn; ApproxText() is
//                                   // "2.329600000000937140"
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

  // The refresh for the counts as they stand, whether or not anyone sees
  // the picture before the next one; the caller calls it when TotalCount
  // is a multiple of RefreshInterval. It draws at once only what has to be
  // drawn in its place among the hits: the first cell of each slot, which
  // overlaps the square's edge and the hit map. The other cells hold
  // nothing but the strokes of the text last drawn there, so only the last
  // refresh before FinishDrawing decides them, and they wait for it. Most
  // refreshes only note their counts, not even formatted: the first cells
  // change only when the approximation's integer digit does, which the
  // counts foretell (estimator/panel/first_cell_forecast.h). While an observer
  // listens, every refresh is formatted and the observer told at once.
  //
  // `formatted_ahead`, when given, is Format(inside_count, total_count),
  // made on another thread; the refresh then draws it as above. A total of
  // 0 ends the program here, with the counts drawn.
  void Refresh(std::int16_t column, std::int64_t inside_count, std::int64_t total_count,
               const Values* formatted_ahead = nullptr);
  // Whether every refresh in the next `points` points from these counts
  // would only note its counts, wherever the points land
  // (ForecastApproxFirstCellWithin): the loop may then sample up to the
  // last of them in one block and make that refresh alone.
  bool RefreshesOnlyNoteWithin(std::int64_t inside_count, std::int64_t total_count,
                               std::int64_t points) const;
  // Draws what the refreshes left waiting, so that every pixel of the panel
  // and the texts below are as if each refresh had been drawn in full in
  // its turn. Call it before the screen is shown (a keyboard service may
  // show it), and before anything else draws on the panel or reads its
  // texts.
  void FinishDrawing(std::int16_t column);

  // The values of a refresh, from the counts alone: may run on any thread.
  // A total of 0 ends the program in it.
  static Values Format(std::int64_t inside_count, std::int64_t total_count);

  void SetObserver(PanelObserver* observer) { observer_ = observer; }
  // Whether every refresh is told to an observer, so that each one has to
  // be formatted.
  bool Observed() const { return observer_ != nullptr; }

  // The texts as last drawn (see FinishDrawing); the values are empty
  // before the first refresh.
  std::string_view PiText() const { return pi_text_.View(); }
  std::string_view InsideText() const { return inside_text_.View(); }
  std::string_view TotalText() const { return total_text_.View(); }
  std::string_view ApproxText() const { return approx_text_.View(); }
  std::string_view ErrorText() const { return error_text_.View(); }

 private:
  enum class Cells { kAll, kFirstNowOthersDeferred };
  static constexpr std::size_t kSlots = 4;

  // The four slots, each redrawn from its old text to the new one.
  void Draw(std::int16_t column, const Values& values, Cells cells);
  // Replaces a value text on the screen and in its member.
  void Redraw(std::int16_t column, std::size_t slot, PanelText& shown, const PanelText& text,
              Cells cells);
  // Draws the values (the first cells now, the others deferred) and tells
  // the observer.
  void Show(std::int16_t column, std::int64_t inside_count, std::int64_t total_count,
            const Values& values);
  // Format, or for a total of 0 the end of the program, after the counts
  // are drawn.
  Values FormatOrEnd(std::int16_t column, std::int64_t inside_count, std::int64_t total_count);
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
  // Per slot, the cells beyond the first that refreshes left waiting.
  std::array<DeferredCells, kSlots> deferred_;
  // The last refresh, when it is not drawn at all yet: its first cells
  // stay as they are.
  std::optional<Counts> undrawn_;
};

}  // namespace pidemo
