// pidemo-batch --plot run as a process: each format read back by a reader
// of its own, and the PNG's line at Pi where the data's range puts it.

#include <expat.h>
#include <gtest/gtest.h>
#include <png.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "figure/figure_layout.h"
#include "tests/apps/batch_process.h"
#include "tests/platform/files/scratch_folder.h"

namespace pidemo {
namespace {

using namespace std::chrono_literals;
using testing::BatchProcess;
using testing::Field;
using testing::ProcessEnd;
using testing::ReadWholeFile;
using testing::RunBatch;
using testing::ScratchFolder;

struct RgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;  // R, G, B row by row

  std::uint32_t At(int x, int y) const {
    const auto i = static_cast<std::size_t>(3 * (y * Width + x));
    return std::uint32_t{Pixels[i]} << 16 | std::uint32_t{Pixels[i + 1]} << 8 | Pixels[i + 2];
  }
};

// libpng's own reader, to 8-bit RGB.
RgbImage ReadRgbPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    ADD_FAILURE() << image.message;
    return {};
  }
  image.format = PNG_FORMAT_RGB;
  RgbImage rgb{static_cast<int>(image.width), static_cast<int>(image.height),
               std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
  if (png_image_finish_read(&image, nullptr, rgb.Pixels.data(), 0, nullptr) == 0) {
    ADD_FAILURE() << image.message;
    return {};
  }
  return rgb;
}

// Whether expat reads the text as well-formed XML, and its root element.
std::string XmlRoot(const std::string& text) {
  struct Reading {
    std::string root;
  } reading;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &reading);
  XML_SetStartElementHandler(parser, [](void* data, const XML_Char* name, const XML_Char**) {
    auto* r = static_cast<Reading*>(data);
    if (r->root.empty()) r->root = name;
  });
  const bool well_formed =
      XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return well_formed ? reading.root : "(not well-formed)";
}

TEST(PidemoBatchPlotTest, EachFormatIsReadBackByItsOwnReader) {
  ScratchFolder folder;
  for (const char* name : {"figure.svg", "figure.pdf", "figure.png", "FIGURE.PNG"}) {
    const ProcessEnd end = RunBatch(folder, {"--seed", "0", "--points", "1e5", "--plot", name});
    ASSERT_EQ(end.ExitStatus, 0) << end.Error;
    EXPECT_EQ(Field(end.Output, "total_count"), "100000");
  }
  const std::string svg = ReadWholeFile(folder.File("figure.svg"));
  EXPECT_EQ(XmlRoot(svg), "svg");
  EXPECT_NE(svg.find("width=\"960pt\""), std::string::npos) << svg.substr(0, 300);
  const std::string pdf = ReadWholeFile(folder.File("figure.pdf"));
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.find("%%EOF", pdf.size() - 16), std::string::npos);
  for (const char* name : {"figure.png", "FIGURE.PNG"}) {
    const RgbImage png = ReadRgbPng(folder.File(name));
    EXPECT_EQ(png.Width, 960);
    EXPECT_EQ(png.Height, 600);
  }
}

// The estimates of every refresh of a source's run, from its series.
std::vector<double> Estimates(const std::vector<std::string>& run, const char* source) {
  ScratchFolder folder;
  std::vector<std::string> arguments = run;
  arguments.insert(arguments.end(), {"--source", source, "--series", "series.csv"});
  const ProcessEnd end = RunBatch(folder, arguments);
  EXPECT_EQ(end.ExitStatus, 0) << end.Error;
  std::istringstream rows(ReadWholeFile(folder.File("series.csv")));
  std::string row;
  std::getline(rows, row);  // the header
  std::vector<double> estimates;
  while (std::getline(rows, row)) {
    // approximation is the field before the last.
    const std::size_t end_of_number = row.rfind(',');
    const std::size_t start = row.rfind(',', end_of_number - 1) + 1;
    estimates.push_back(std::stod(row.substr(start, end_of_number - start)));
  }
  return estimates;
}

double LongRunValue(const std::string& report, const std::string& name) {
  return std::stod(Field(report, "long_run_" + name));
}

// The y range holds every estimate of the three sources and every line
// with a margin of 6 % either way; the line at Pi is drawn one pixel high
// in the row its value falls in, in black, over everything else, and the
// Halton curve beside it stays in view.
TEST(PidemoBatchPlotTest, PngShowsTheLineAtPiWhereTheDataPutItAndTheHaltonCurveBesideIt) {
  struct Case {
    std::vector<std::string> run;
  };
  const Case cases[] = {
      {{"--seed", "0", "--points", "2e6"}},
      {{"--seed", "305419896", "--screen", "640x350", "--points", "300000"}},
  };
  const FigureLayout frame = LayOutFigure({});
  for (const Case& c : cases) {
    ScratchFolder folder;
    std::vector<std::string> arguments = c.run;
    arguments.insert(arguments.end(), {"--plot", "figure.png"});
    const ProcessEnd end = RunBatch(folder, arguments);
    ASSERT_EQ(end.ExitStatus, 0) << end.Error;

    double lowest = std::numbers::pi;
    double highest = std::numbers::pi;
    for (const char* source : {"original", "fair", "halton"}) {
      for (const double estimate : Estimates(c.run, source)) {
        lowest = std::min(lowest, estimate);
        highest = std::max(highest, estimate);
      }
    }
    for (const char* name : {"original_period", "fair_expectation"}) {
      lowest = std::min(lowest, LongRunValue(end.Output, name));
      highest = std::max(highest, LongRunValue(end.Output, name));
    }
    const double y_min = lowest - 0.06 * (highest - lowest);
    const double y_max = highest + 0.06 * (highest - lowest);
    const auto pi_row = static_cast<int>(std::floor(
        frame.Bottom - (std::numbers::pi - y_min) / (y_max - y_min) * (frame.Bottom - frame.Top)));

    const RgbImage png = ReadRgbPng(folder.File("figure.png"));
    ASSERT_EQ(png.Height, 600);
    int blackest_row = -1;
    int most = 0;
    for (int y = 0; y < png.Height; ++y) {
      int black = 0;
      for (int x = static_cast<int>(frame.Left) + 2; x < static_cast<int>(frame.Right) - 1; ++x) {
        black += png.At(x, y) == 0 ? 1 : 0;
      }
      if (black > most) {
        most = black;
        blackest_row = y;
      }
    }
    EXPECT_EQ(blackest_row, pi_row) << c.run[1];
    // Dashes of 6 on and 4 off, a label on a white ground over some.
    EXPECT_GT(most, (frame.Right - frame.Left) * 0.3) << c.run[1];

    // The Halton points settle within a pixel of Pi from the first
    // refreshes on: their curve shows above and below the line at Pi, over
    // the middle of the axis (the labels at the right end are on a white
    // ground).
    constexpr std::uint32_t kHaltonColour = 0x1E8449;
    const auto from = static_cast<int>(frame.Left + 0.2 * (frame.Right - frame.Left));
    const auto to = static_cast<int>(frame.Left + 0.5 * (frame.Right - frame.Left));
    for (const int row : {pi_row - 1, pi_row + 1}) {
      int halton = 0;
      for (int x = from; x < to; ++x) halton += png.At(x, row) == kHaltonColour ? 1 : 0;
      EXPECT_GT(halton, (to - from) / 2)
          << c.run[1] << ", row " << row << " (Pi's " << pi_row << ")";
    }
  }
}

// Ctrl+C while the three runs go, and once the run's own has ended and the
// others still go: all of them end at once, and no file is written.
TEST(PidemoBatchPlotTest, InterruptEndsEveryRunAndWritesNothing) {
  for (const char* points : {"5e17", "2e10"}) {
    ScratchFolder folder;
    BatchProcess process(folder, {"--seed", "0", "--points", points, "--plot", "figure.svg"});
    std::this_thread::sleep_for(1500ms);
    process.Interrupt();
    const std::optional<ProcessEnd> end = process.Wait(5s);
    ASSERT_TRUE(end) << "an interrupt should end every run, " << points;
    EXPECT_EQ(end->ExitStatus, 255) << points;
    EXPECT_EQ(testing::WithoutLongRunNotice(end->Error), "^C\n");
    EXPECT_EQ(end->Output, "");
    EXPECT_TRUE(folder.Names().empty()) << points;
  }
}

// On a terminal the bar counts the three sources, the other two running
// on long after the run's own is done, and is whole only when the last one
// ends: it was erased then, and never showed the end.
TEST(PidemoBatchPlotTest, ProgressBarCountsEverySourceToTheEnd) {
  ScratchFolder folder;
  int terminal = -1;
  int program_side = -1;
  ASSERT_EQ(::openpty(&terminal, &program_side, nullptr, nullptr, nullptr), 0);
  // On one thread each, so that the run lasts some seconds.
  BatchProcess process(folder,
                       {"--seed", "0", "--points", "1e9", "--threads", "1", "--plot", "figure.svg"},
                       {.ErrorDescriptor = program_side});
  ::close(program_side);
  // Everything the program writes there, until its last descriptor on the
  // terminal closes.
  std::string screen;
  for (;;) {
    char buffer[4096];
    const ssize_t count = ::read(terminal, buffer, sizeof buffer);
    if (count > 0) {
      screen.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(terminal);
  const std::optional<ProcessEnd> end = process.Wait(10s);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->ExitStatus, 0) << screen;

  std::vector<std::uint64_t> done;
  for (std::size_t bar = screen.find("\r["); bar != std::string::npos;
       bar = screen.find("\r[", bar + 1)) {
    const std::string line = screen.substr(bar + 1, screen.find('\r', bar + 1) - bar - 1);
    EXPECT_NE(line.find(" of 3000000000 points"), std::string::npos) << line;
    EXPECT_EQ(line.find("100%"), std::string::npos) << line;
    done.push_back(std::stoull(line.substr(line.find("%  ") + 3)));
  }
  ASSERT_FALSE(done.empty()) << "no bar: " << screen;
  EXPECT_TRUE(std::ranges::is_sorted(done));
  EXPECT_GT(done.back(), 1'000'000'000u) << "the other sources were not counted";
  // The last bar is erased, and nothing else was written.
  const std::size_t last_bar = screen.rfind("\r[");
  const std::size_t bar_end = screen.find('\r', last_bar + 1);
  ASSERT_NE(bar_end, std::string::npos);
  EXPECT_EQ(screen.substr(bar_end), "\r" + std::string(bar_end - last_bar - 1, ' ') + "\r");
}

}  // namespace
}  // namespace pidemo
