/*
 * Searches for the first free numbered name, then writes the picture through an OutputFile and
 * commits it, so the name appears only once the picture is complete. Each failure leaves by
 * exception, and the OutputFile's destructor clears away the temporary file.
 */
#include "platform/files/screenshot.h"

#include <system_error>

#include "graphics/palette.h"
#include "platform/files/output_file.h"
#include "platform/files/png_writer.h"
#include "platform/files/screenshot_name.h"
#include "platform/system/message_text.h"

namespace pidemo {
namespace {

constexpr unsigned kMostAttempts = 999;

// Anything by that name, a link that leads nowhere included.
bool IsTaken(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  // A status that cannot be read also counts as taken: only a name known to be absent is used.
  return status.type() != std::filesystem::file_type::not_found;
}

}  // namespace

std::string SaveScreenshot(const std::filesystem::path& folder, const IndexedImage& screen,
                           std::uint32_t seed, std::int64_t total) {
  for (unsigned attempt = 1; attempt <= kMostAttempts; ++attempt) {
    std::string name = ScreenshotName(seed, total, attempt);
    const std::filesystem::path path = folder / name;
    if (IsTaken(path)) continue;
    OutputFile file(path.string());
    try {
      WriteIndexedPng(file.Stream(), screen, kDefaultPalette);
    } catch (const PngWriteError& error) {
      // WriterFailed reads errno, so nothing that might change it should come before this call.
      throw file.WriterFailed(error);
    }
    OutputFile* const files[] = {&file};
    CommitOutputs(files);
    return name;
  }
  // Reached only when all 999 attempts were taken: the plain name and 998 more, "-2" to "-999".
  throw OutputFileError("cannot write a screenshot in " + QuotedName(folder.string()) + ": " +
                        ScreenshotName(seed, total, 1) + " and " +
                        std::to_string(kMostAttempts - 1) + " more names are taken");
}

}  // namespace pidemo
