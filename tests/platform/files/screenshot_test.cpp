/*
 * Checks how screenshots are named and saved, against a real scratch folder. Each test prepares
 * names or permissions in the folder, calls SaveScreenshot, then compares the name it returns with
 * what the folder holds. The PNG is read back through ReadIndexedPng, so size, indices and palette
 * are checked as decoded values and not as file bytes.
 */
#include "platform/files/screenshot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "graphics/palette.h"
#include "platform/files/output_target.h"
#include "platform/files/screenshot_name.h"
#include "tests/platform/files/png_reading.h"
#include "tests/platform/files/scratch_folder.h"

namespace pidemo {
namespace {

using testing::ScratchFolder;

TEST(ScreenshotNameTest, SeedAndTotalThenASuffixForEachFurtherAttempt) {
  EXPECT_EQ(ScreenshotName(0, 2500, 1), "pidemo-0-2500.png");
  // The seed is the largest 32-bit unsigned number, and the total needs more than 32 bits.
  EXPECT_EQ(ScreenshotName(4294967295, 9'000'000'000, 1), "pidemo-4294967295-9000000000.png");
  EXPECT_EQ(ScreenshotName(0, 2500, 2), "pidemo-0-2500-2.png");
  EXPECT_EQ(ScreenshotName(0, 2500, 10), "pidemo-0-2500-10.png");
}

// A 3x2 screen using the first and last colours.
const std::vector<std::uint8_t> kPixels = {0, 15, 7, 1, 14, 0};
const IndexedImage kScreen{.Width = 3, .Height = 2, .Pixels = kPixels};

TEST(ScreenshotTest, WritesTheScreenWithThePaletteUnderAFreshName) {
  ScratchFolder folder;
  testing::WriteWholeFile(folder.File("pidemo-5-100.png"), "someone else's");
  // Attempt 1 meets the planted file, so attempt 2 gives the name; the next save finds both taken
  // and gets -3. A total of 101 has its first name free and needs no suffix.
  EXPECT_EQ(SaveScreenshot(folder.Path(), kScreen, 5, 100), "pidemo-5-100-2.png");
  EXPECT_EQ(SaveScreenshot(folder.Path(), kScreen, 5, 100), "pidemo-5-100-3.png");
  EXPECT_EQ(SaveScreenshot(folder.Path(), kScreen, 5, 101), "pidemo-5-101.png");
  EXPECT_EQ(testing::ReadWholeFile(folder.File("pidemo-5-100.png")), "someone else's");

  const testing::IndexedPngContents png =
      testing::ReadIndexedPng(folder.File("pidemo-5-100-2.png"));
  EXPECT_EQ(png.Width, 3);
  EXPECT_EQ(png.Height, 2);
  EXPECT_EQ(png.Indices, kPixels);
  EXPECT_EQ(png.Palette,
            std::vector<std::uint32_t>(kDefaultPalette.begin(), kDefaultPalette.end()));
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"pidemo-5-100.png", "pidemo-5-100-2.png",
                                                   "pidemo-5-100-3.png", "pidemo-5-101.png"}));
}

TEST(ScreenshotTest, AFolderThatCannotBeWrittenIsAnErrorThatLeavesNothing) {
  ScratchFolder folder;
  EXPECT_THROW(SaveScreenshot(folder.File("missing"), kScreen, 0, 1), OutputFileError);
  // A link by the first name that leads nowhere is taken too.
  ASSERT_EQ(::symlink("nowhere", folder.File("pidemo-0-1.png").c_str()), 0);
  EXPECT_EQ(SaveScreenshot(folder.Path(), kScreen, 0, 1), "pidemo-0-1-2.png");
  // Root may write whatever the mode bits say, so the save would succeed and the expectation fail.
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0555), 0);
    EXPECT_THROW(SaveScreenshot(folder.Path(), kScreen, 0, 2), OutputFileError);
    // The destructor gives permissions back to subfolders only, so the folder itself must be
    // writable again before the test ends.
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
  }
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"pidemo-0-1.png", "pidemo-0-1-2.png"}));
}

}  // namespace
}  // namespace pidemo
