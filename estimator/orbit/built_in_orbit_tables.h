#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "estimator/orbit/fair_orbit_table.h"
#include "estimator/orbit/orbit_table.h"

namespace pidemo {

// The orbit tables of the original source computed when the program was built, for the screens
// people run: 640x480 (Side 478) and 640x350 (Side 348). Other screens have
// none here (see OrbitTables).
std::optional<OrbitTable> BuiltInOrbitTable(std::int32_t side);
std::vector<std::int32_t> BuiltInOrbitTableSides();
// The fair source's, for the same screens.
std::optional<FairOrbitTable> BuiltInFairOrbitTable(std::int32_t side);

}  // namespace pidemo
