#include "estimator/statistics_panel.h"

namespace pidemo {

// The values arrive with the number formatting; until then the panel shows
// only its labels.
void StatisticsPanel::DrawPiConstant(std::int16_t) {}

void StatisticsPanel::Refresh(std::int16_t, std::int64_t, std::int64_t) {}

std::string_view StatisticsPanel::PiText() const { return {}; }
std::string_view StatisticsPanel::InsideText() const { return {}; }
std::string_view StatisticsPanel::TotalText() const { return {}; }
std::string_view StatisticsPanel::ApproxText() const { return {}; }
std::string_view StatisticsPanel::ErrorText() const { return {}; }

}  // namespace pidemo
