/*
 * Writes indexed pictures with WriteIndexedPng and reads them back with ReadIndexedPng, comparing
 * size, bit depth, palette and every index. PatternedIndices makes the pixels and WriteFile
 * handles the stream, which the writer leaves open for its caller to close. The last two tests
 * expect PngWriteError, for pictures that do not fit their size or palette and for a stream that
 * takes no writing.
 */
#include "platform/files/png_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>
#include <vector>

#include "graphics/palette.h"
#include "tests/platform/files/png_reading.h"
#include "tests/platform/files/scratch_folder.h"

namespace pidemo {
namespace {

using testing::ReadIndexedPng;
using testing::ScratchFolder;

// Every index of the palette somewhere, in a pattern that differs from row
// to row, so a packing or row-stride mistake shows.
std::vector<std::uint8_t> PatternedIndices(int width, int height, std::size_t colours) {
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width * height));
  for (std::size_t i = 0; i < indices.size(); ++i) {
    // The added row number shifts the pattern: with width 5 and 16 colours, i = 5 gives (35 + 1) %
    // 16 = 4, where the row above started with 0.
    indices[i] = static_cast<std::uint8_t>((i * 7 + i / static_cast<std::size_t>(width)) % colours);
  }
  return indices;
}

void WriteFile(const std::string& path, const IndexedImage& image,
               std::span<const std::uint32_t> palette) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  WriteIndexedPng(file, image, palette);
  std::fclose(file);
}

TEST(PngWriterTest, IndicesAndPaletteReadBackExactly) {
  ScratchFolder folder;
  // Odd widths: two 4-bit pixels share a byte, the last one of a row alone.
  for (const auto& [width, height] : {std::pair{1, 1}, {5, 3}, {641, 4}}) {
    const std::vector<std::uint8_t> indices = PatternedIndices(width, height, 16);
    const std::string path = folder.File("picture.png");
    WriteFile(path, {width, height, indices}, kDefaultPalette);

    const auto png = ReadIndexedPng(path);
    EXPECT_EQ(png.Width, width);
    EXPECT_EQ(png.Height, height);
    EXPECT_EQ(png.BitDepth, 4);
    EXPECT_EQ(png.Palette,
              std::vector<std::uint32_t>(kDefaultPalette.begin(), kDefaultPalette.end()));
    EXPECT_EQ(png.Indices, indices) << width << "x" << height;
  }
}

TEST(PngWriterTest, BitDepthIsTheSmallestThatHoldsThePalette) {
  ScratchFolder folder;
  // A palette PNG has 1, 2, 4 or 8 bits a pixel. 16 colours just fit into 4 bits; with 17 the next
  // step is 8.
  for (const auto& [colours, depth] : {std::pair{std::size_t{2}, 1},
                                       {std::size_t{16}, 4},
                                       {std::size_t{17}, 8},
                                       {std::size_t{256}, 8}}) {
    std::vector<std::uint32_t> palette(colours);
    // Gives every entry its own colour, from 0x102030 upwards, so entries that are swapped or
    // missing show.
    std::iota(palette.begin(), palette.end(), 0x102030u);
    // Nine pixels a row do not fill whole bytes at 1 or 4 bits, so the padding is tested here too.
    const std::vector<std::uint8_t> indices = PatternedIndices(9, 2, colours);
    const std::string path = folder.File("picture.png");
    WriteFile(path, {9, 2, indices}, palette);

    const auto png = ReadIndexedPng(path);
    EXPECT_EQ(png.BitDepth, depth) << colours << " colours";
    EXPECT_EQ(png.Palette, palette);
    EXPECT_EQ(png.Indices, indices);
  }
}

TEST(PngWriterTest, RefusesWhatWouldNotReadBackAsGiven) {
  ScratchFolder folder;
  std::FILE* file = std::fopen(folder.File("picture.png").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  // The third pixel is one past the last index, 15, of the default palette.
  const std::vector<std::uint8_t> beyond_palette = {0, 15, 16, 1};
  EXPECT_THROW(WriteIndexedPng(file, {2, 2, beyond_palette}, kDefaultPalette), PngWriteError);
  const std::vector<std::uint8_t> too_few = {0, 1, 2};
  EXPECT_THROW(WriteIndexedPng(file, {2, 2, too_few}, kDefaultPalette), PngWriteError);
  EXPECT_THROW(WriteIndexedPng(file, {0, 0, {}}, kDefaultPalette), PngWriteError);
  std::fclose(file);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"picture.png"});
  // The stream is closed by now, so anything written before a refusal would be in the file. Empty
  // means that the input was checked before the first byte went out.
  EXPECT_EQ(testing::ReadWholeFile(folder.File("picture.png")), "");
}

TEST(PngWriterTest, AStreamThatCannotBeWrittenIsAnError) {
  ScratchFolder folder;
  testing::WriteWholeFile(folder.File("read-only"), "");
  // Opening succeeds, but a stream opened for reading fails on the first write.
  std::FILE* file = std::fopen(folder.File("read-only").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  // The picture itself is valid, 16 pixels for 4 x 4, so the error can only come from the stream.
  const std::vector<std::uint8_t> indices(16, 1);
  EXPECT_THROW(WriteIndexedPng(file, {4, 4, indices}, kDefaultPalette), PngWriteError);
  std::fclose(file);
}

}  // namespace
}  // namespace pidemo
