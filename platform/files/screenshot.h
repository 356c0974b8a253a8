#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "graphics/indexed_image.h"

namespace pidemo {

// Saves the screen as an indexed PNG with the 16-colour palette, as
// pidemo-batch --png does, in `folder` under the first name of
// ScreenshotName(seed, total, 1), (..., 2), ... that nothing has there yet,
// and returns that name. The file appears only when complete (OutputFile).
// Throws OutputFileError when the folder cannot be written (and after
// 999 names taken), PngWriteError when libpng fails.
std::string SaveScreenshot(const std::filesystem::path& folder, const IndexedImage& screen,
                           std::uint32_t seed, std::int64_t total);

}  // namespace pidemo
