/*
 * Repaints the panel's four changing numbers by drawing the old texts again in colour 0, then
 * formatting and drawing the new ones in white. The text members keep what was last drawn, which
 * is what the next refresh erases with. An observer, if set, is told last, once every slot shows
 * its new value.
 */
#include "estimator/statistics_panel.h"

#include "runtime/number_format.h"
#include "runtime/pi_approximation.h"

namespace pidemo {
namespace {

constexpr std::int16_t kFieldWidth = 20;
constexpr std::int16_t kFixedDecimals = 20;  // acts as 18, the most there are
constexpr std::int16_t kScientific = -1;

constexpr std::int16_t kInsideY = 40;
constexpr std::int16_t kTotalY = 70;
constexpr std::int16_t kPiY = 100;
constexpr std::int16_t kApproxY = 130;
constexpr std::int16_t kErrorY = 160;

}  // namespace

void StatisticsPanel::Draw(std::int16_t column, std::int16_t y, const PanelText& text) {
  surface_.OutTextXY(column, y, text.View());
}

// Refresh neither erases nor redraws this row. The text takes whatever colour the surface has at
// the time.
void StatisticsPanel::DrawPiConstant(std::int16_t column) {
  FormatReal(PiConstant, kFieldWidth, kFixedDecimals, pi_text_);
  Draw(column, kPiY, pi_text_);
}

void StatisticsPanel::Refresh(std::int16_t column, std::int64_t inside_count,
                              std::int64_t total_count) {
  // Erasing has to come before any formatting, which overwrites the old texts. It also relies on
  // the same column as the previous call, or the old digits would stay on the screen.
  surface_.SetColor(0);
  Draw(column, kInsideY, inside_text_);
  Draw(column, kTotalY, total_text_);
  Draw(column, kApproxY, approx_text_);
  Draw(column, kErrorY, error_text_);
  surface_.SetColor(GraphicsSurface::kWhite);

  FormatInteger(inside_count, kFieldWidth, inside_text_);
  Draw(column, kInsideY, inside_text_);
  FormatInteger(total_count, kFieldWidth, total_text_);
  Draw(column, kTotalY, total_text_);

  // A total of 0 would end the program here, with the counts drawn and the
  // other two slots blank; 64-bit counts never come back to 0.
  pi_approx_ = PanelApproximation(inside_count, total_count, floating_point_);
  FormatReal(UnpackReal48(pi_approx_), kFieldWidth, kFixedDecimals, approx_text_);
  Draw(column, kApproxY, approx_text_);
  // The error is worked out from the packed value, not from the digits drawn above.
  FormatReal(ApproximationError(pi_approx_, floating_point_), kFieldWidth, kScientific,
             error_text_);
  Draw(column, kErrorY, error_text_);

  if (observer_ != nullptr) {
    observer_->OnRefresh({.InsideCount = inside_count,
                          .TotalCount = total_count,
                          .InsideText = inside_text_.View(),
                          .TotalText = total_text_.View(),
                          .ApproxText = approx_text_.View(),
                          .ErrorText = error_text_.View(),
                          .Approximation = Real48ToDouble(pi_approx_)});
  }
}

}  // namespace pidemo
