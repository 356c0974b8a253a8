/*
 * Encodes an animation through giflib, storing for each frame only the rectangle that changed. The
 * constructor writes the header, colour table and loop extension, AddFrame appends a delay block
 * and then its image, and Finish ends the file and flushes it. previous_ holds a copy of the last
 * picture: ChangedArea compares against it, and Finish takes its being empty to mean that no frame
 * was written.
 */
#include "platform/files/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <string>

namespace pidemo {
namespace {

GifFileType* File(void* gif) { return static_cast<GifFileType*>(gif); }

// giflib hands back the stream given to EGifOpen as UserData, and learns of a failed write from a
// count smaller than it asked for.
int WriteToStream(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* stream = static_cast<std::FILE*>(gif->UserData);
  return static_cast<int>(std::fwrite(bytes, 1, static_cast<std::size_t>(count), stream));
}

// GifErrorString gives null for a code it does not know, and a std::string must not be built from
// null.
std::string ErrorText(int error) {
  const char* text = GifErrorString(error);
  return text != nullptr ? text : "error " + std::to_string(error);
}

}  // namespace

AnimatedGifWriter::AnimatedGifWriter(std::FILE* stream, int width, int height,
                                     std::span<const std::uint32_t> palette)
    : width_(width), height_(height), palette_size_(palette.size()) {
  // Tested before giflib sees the palette, because GifMakeMapObject also returns null for a size
  // that is not a power of two, which would be reported below as lack of memory.
  if (palette.size() < 2 || palette.size() > 256 || !std::has_single_bit(palette.size())) {
    throw GifWriteError("a GIF colour table has 2, 4, ..., 256 colours, not " +
                        std::to_string(palette.size()));
  }
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
    throw GifWriteError("a GIF is 1 to 65535 pixels a side, not " + std::to_string(width) + "x" +
                        std::to_string(height));
  }
  int error = 0;
  gif_ = EGifOpen(stream, WriteToStream, &error);
  if (gif_ == nullptr) throw GifWriteError("giflib: " + ErrorText(error));

  std::vector<GifColorType> colours;
  for (const std::uint32_t colour : palette) {
    // The casts keep the low 8 bits, so 0xAA5500 becomes AA, 55, 00.
    colours.push_back({static_cast<GifByteType>(colour >> 16),
                       static_cast<GifByteType>(colour >> 8), static_cast<GifByteType>(colour)});
  }
  ColorMapObject* colour_map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  if (colour_map == nullptr) throw GifWriteError("giflib: no memory for the colour table");
  // Frame delays and the loop need the 1989 version of the format.
  EGifSetGifVersion(File(gif_), true);
  const int described =
      EGifPutScreenDesc(File(gif_), width, height, colour_map->BitsPerPixel, 0, colour_map);
  // giflib has made its own copy of the table. It is freed before the result is checked because
  // Check may throw.
  GifFreeMapObject(colour_map);
  Check(described, "screen descriptor");

  // Loop count 0: for ever.
  constexpr std::array<GifByteType, 3> kLoopForEver = {1, 0, 0};
  Check(EGifPutExtensionLeader(File(gif_), APPLICATION_EXT_FUNC_CODE), "loop extension");
  Check(EGifPutExtensionBlock(File(gif_), 11, "NETSCAPE2.0"), "loop extension");
  Check(EGifPutExtensionBlock(File(gif_), kLoopForEver.size(), kLoopForEver.data()),
        "loop extension");
  Check(EGifPutExtensionTrailer(File(gif_)), "loop extension");
}

AnimatedGifWriter::~AnimatedGifWriter() {
  if (gif_ != nullptr) EGifCloseFile(File(gif_), nullptr);
}

// Reads the error from the open handle, so it cannot serve once gif_ is null; Finish collects its
// error separately.
void AnimatedGifWriter::Check(int result, const char* what) const {
  if (result != GIF_OK) {
    throw GifWriteError(std::string("giflib: ") + what + ": " + ErrorText(File(gif_)->Error));
  }
}

AnimatedGifWriter::Rectangle AnimatedGifWriter::ChangedArea(
    std::span<const std::uint8_t> pixels) const {
  if (previous_.empty()) return {0, 0, width_, height_};
  const auto width = static_cast<std::size_t>(width_);
  // The bounds start inside out, so the first difference replaces them all. If row 2 differs at
  // columns 3 and 7 and row 4 at column 5, the result is {3, 2, 5, 3}.
  int left = width_;
  int right = -1;
  int top = height_;
  int bottom = -1;
  for (int y = 0; y < height_; ++y) {
    const auto row = pixels.subspan(static_cast<std::size_t>(y) * width, width);
    const auto before = std::span(previous_).subspan(static_cast<std::size_t>(y) * width, width);
    const auto first = std::ranges::mismatch(row, before).in1;
    // Rows that get past this test hold a difference, which stops the leftward scan below before
    // it runs off the row.
    if (first == row.end()) continue;
    // The last difference: the first one found from the right.
    std::size_t last = width - 1;
    while (row[last] == before[last]) --last;
    left = std::min(left, static_cast<int>(first - row.begin()));
    right = std::max(right, static_cast<int>(last));
    top = std::min(top, y);
    bottom = y;
  }
  // An unchanged picture still needs a frame to carry its delay: one pixel.
  if (bottom < 0) return {0, 0, 1, 1};
  return {left, top, right - left + 1, bottom - top + 1};
}

// All the arguments are checked before anything is written, so a refused frame leaves the stream
// and previous_ untouched.
void AnimatedGifWriter::AddFrame(std::span<const std::uint8_t> pixels, int delay_centiseconds) {
  if (finished_) throw GifWriteError("a frame after the end of the animation");
  if (pixels.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
    throw GifWriteError("a frame of " + std::to_string(pixels.size()) + " pixels in a " +
                        std::to_string(width_) + "x" + std::to_string(height_) + " animation");
  }
  if (std::ranges::any_of(pixels, [&](std::uint8_t index) { return index >= palette_size_; })) {
    throw GifWriteError("a pixel is not an index into the colour table");
  }
  if (delay_centiseconds < 0 || delay_centiseconds > 65535) {
    throw GifWriteError("a frame delay is 0 to 65535 hundredths of a second");
  }

  // A control block applies to the image that follows it, so it is written first. Keeping the old
  // picture on display is what lets ChangedArea leave out unchanged pixels.
  const GraphicsControlBlock control{.DisposalMode = DISPOSE_DO_NOT,
                                     .UserInputFlag = false,
                                     .DelayTime = delay_centiseconds,
                                     .TransparentColor = NO_TRANSPARENT_COLOR};
  std::array<GifByteType, 4> extension{};
  const std::size_t length = EGifGCBToExtension(&control, extension.data());
  Check(EGifPutExtension(File(gif_), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length),
                         extension.data()),
        "frame delay");

  const Rectangle area = ChangedArea(pixels);
  Check(EGifPutImageDesc(File(gif_), area.Left, area.Top, area.Width, area.Height, false, nullptr),
        "frame");
  // EGifPutLine wants writable pixels, so each row is copied out of the caller's const span.
  std::vector<GifPixelType> line(static_cast<std::size_t>(area.Width));
  for (int y = area.Top; y < area.Top + area.Height; ++y) {
    const auto row = pixels.subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                        static_cast<std::size_t>(area.Left),
                                    line.size());
    std::ranges::copy(row, line.begin());
    Check(EGifPutLine(File(gif_), line.data(), area.Width), "frame");
  }
  // The whole picture is kept, not just the area, since the next comparison covers every pixel.
  previous_.assign(pixels.begin(), pixels.end());
}

void AnimatedGifWriter::Finish() {
  if (finished_ || previous_.empty()) {
    throw GifWriteError("an animation ends once, after at least one frame");
  }
  finished_ = true;
  int error = 0;
  GifFileType* gif = File(gif_);
  // Cleared before closing, so that the destructor does not close the handle again if this throws.
  // The stream is fetched first because closing frees the handle.
  gif_ = nullptr;
  auto* stream = static_cast<std::FILE*>(gif->UserData);
  if (EGifCloseFile(gif, &error) != GIF_OK) throw GifWriteError("giflib: " + ErrorText(error));
  // What is still in the stream's buffer has not met the disk yet.
  if (std::fflush(stream) != 0 || std::ferror(stream) != 0) {
    throw GifWriteError("the animation could not be written");
  }
}

}  // namespace pidemo
