#include "estimator/panel/statistics_panel.h"

#include "estimator/panel/first_cell_forecast.h"
#include "estimator/panel/panel_text_cells.h"
#include "runtime/floating_point_environment.h"
#include "runtime/number_format.h"
#include "runtime/pi_approximation.h"
#include "runtime/program_termination.h"

namespace pidemo {
namespace {

constexpr std::int16_t kFieldWidth = 20;
constexpr std::int16_t kFixedDecimals = 20;  // acts as 18, the most there are
constexpr std::int16_t kScientific = -1;

constexpr std::int16_t kPiY = 100;

// Inside, total, approximation, error.
constexpr std::array<std::int16_t, 4> kSlotY = {40, 70, 130, 160};

}  // namespace

void StatisticsPanel::Redraw(std::int16_t column, std::size_t slot, PanelText& shown,
                             const PanelText& text, Cells cells) {
  const std::int16_t y = kSlotY[slot];
  if (cells == Cells::kAll) {
    deferred_[slot].Draw(surface_, column, y, shown.View());
    RedrawChangedCells(surface_, column, y, shown.View(), text.View());
  } else {
    // Hits land up to column + 1: only the first cell shares pixels with
    // them, so only its redraw has to keep its place among them.
    RedrawChangedCells(surface_, column, y, shown.View().substr(0, 1), text.View().substr(0, 1));
    deferred_[slot].Record(shown.View(), text.View(), 1);
  }
  shown = text;
}

void StatisticsPanel::DrawPiConstant(std::int16_t column) {
  FormatReal(PiConstant, kFieldWidth, kFixedDecimals, pi_text_);
  surface_.OutTextXY(column, kPiY, pi_text_.View());
}

StatisticsPanel::Values StatisticsPanel::Format(std::int64_t inside_count,
                                                std::int64_t total_count) {
  // The program's setting: invalid operation, division by zero and overflow
  // end the program. No flag of it is read afterwards, so each refresh may
  // start from it afresh.
  FloatingPointEnvironment floating_point = FloatingPointEnvironment::ProgramSetting();
  Values values;
  FormatInteger(inside_count, kFieldWidth, values.Inside);
  FormatInteger(total_count, kFieldWidth, values.Total);
  values.Approximation = PanelApproximation(inside_count, total_count, floating_point);
  FormatReal(UnpackReal48(values.Approximation), kFieldWidth, kFixedDecimals, values.Approx);
  FormatReal(ApproximationError(values.Approximation, floating_point), kFieldWidth, kScientific,
             values.Error);
  return values;
}

StatisticsPanel::Values StatisticsPanel::FormatOrEnd(std::int16_t column, std::int64_t inside_count,
                                                     std::int64_t total_count) {
  try {
    return Format(inside_count, total_count);
  } catch (const ProgramTermination&) {
    // A total of 0 ends the program with the counts drawn and the other two
    // slots erased, as the division comes after drawing the counts.
    Values counts;
    FormatInteger(inside_count, kFieldWidth, counts.Inside);
    FormatInteger(total_count, kFieldWidth, counts.Total);
    Draw(column, counts, Cells::kAll);
    throw;
  }
}

bool StatisticsPanel::FirstCellsStay(std::int64_t inside_count, std::int64_t total_count) const {
  // Before the first refresh there is no text to compare with.
  if (approx_text_.Empty()) return false;
  const std::optional<char> first = ForecastApproxFirstCell(inside_count, total_count);
  return first && *first == approx_text_.View().front();
}

void StatisticsPanel::Refresh(std::int16_t column, std::int64_t inside_count,
                              std::int64_t total_count, const Values* formatted_ahead) {
  if (formatted_ahead != nullptr) {
    Show(column, inside_count, total_count, *formatted_ahead);
  } else if (observer_ == nullptr && FirstCellsStay(inside_count, total_count)) {
    undrawn_ = Counts{inside_count, total_count};
  } else {
    Show(column, inside_count, total_count, FormatOrEnd(column, inside_count, total_count));
  }
}

void StatisticsPanel::FinishDrawing(std::int16_t column) {
  if (undrawn_) {
    // Its total is not 0: the forecast never lets such a refresh wait.
    const Counts counts = *undrawn_;
    undrawn_.reset();
    Draw(column, Format(counts.Inside, counts.Total), Cells::kAll);
    return;
  }
  const PanelText* const shown[kSlots] = {&inside_text_, &total_text_, &approx_text_, &error_text_};
  for (std::size_t slot = 0; slot < kSlots; ++slot) {
    deferred_[slot].Draw(surface_, column, kSlotY[slot], shown[slot]->View());
  }
}

bool StatisticsPanel::RefreshesOnlyNoteWithin(std::int64_t inside_count, std::int64_t total_count,
                                              std::int64_t points) const {
  if (observer_ != nullptr || approx_text_.Empty()) return false;
  const std::optional<char> first =
      ForecastApproxFirstCellWithin(inside_count, total_count, points);
  return first && *first == approx_text_.View().front();
}

void StatisticsPanel::Show(std::int16_t column, std::int64_t inside_count, std::int64_t total_count,
                           const Values& values) {
  // A later refresh makes an undrawn earlier one moot: its first cells are
  // those already drawn, and its others are decided by the later texts.
  undrawn_.reset();
  Draw(column, values, Cells::kFirstNowOthersDeferred);
  if (observer_ == nullptr) return;
  observer_->OnRefresh({.InsideCount = inside_count,
                        .TotalCount = total_count,
                        .InsideText = inside_text_.View(),
                        .TotalText = total_text_.View(),
                        .ApproxText = approx_text_.View(),
                        .ErrorText = error_text_.View(),
                        .Approximation = Real48ToDouble(values.Approximation)});
}

void StatisticsPanel::Draw(std::int16_t column, const Values& values, Cells cells) {
  // Erasing in black comes first: with graphics off it ends the program
  // before anything is drawn. Drawing leaves the colour white.
  surface_.SetColor(0);
  surface_.SetColor(kWhite);
  Redraw(column, 0, inside_text_, values.Inside, cells);
  Redraw(column, 1, total_text_, values.Total, cells);
  Redraw(column, 2, approx_text_, values.Approx, cells);
  Redraw(column, 3, error_text_, values.Error, cells);
}

}  // namespace pidemo
