/*
 * Renders a laid-out figure with cairo and sends the encoded bytes to a C stream. DrawFigure picks
 * a surface for the format, lets Draw paint the same picture whatever that surface is, then
 * finishes it and flushes the stream. Positions come ready from the layout; only text widths are
 * measured here, since they depend on cairo's font. Cairo keeps errors inside its objects, so
 * Check is called at a few points instead of after each call, and turns a bad status into
 * FigureWriteError.
 */
#include "figure/figure_drawing.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace pidemo {
namespace {

constexpr const char* kFontFamily = "DejaVu Sans";
constexpr double kTitleSize = 17;
constexpr double kTextSize = 13;
constexpr double kLevelWidth = 1;
constexpr std::uint32_t kInk = 0x222222;
constexpr std::uint32_t kGrid = 0xE4E4E4;

// One deleter serves both handle types: overload resolution on the pointer type picks the matching
// cairo destroy call.
struct CairoDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using Surface = std::unique_ptr<cairo_surface_t, CairoDeleter>;
using Context = std::unique_ptr<cairo_t, CairoDeleter>;

// Cairo's write callback, with the FILE passed as the closure. A short fwrite counts as failure;
// cairo then keeps the error as a status, so nothing is thrown through cairo's C frames.
cairo_status_t WriteToStream(void* closure, const unsigned char* data, unsigned int length) {
  auto* stream = static_cast<std::FILE*>(closure);
  return std::fwrite(data, 1, length, stream) == length ? CAIRO_STATUS_SUCCESS
                                                        : CAIRO_STATUS_WRITE_ERROR;
}

void Check(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw FigureWriteError(std::string("cairo: ") + cairo_status_to_string(status));
  }
}

// Each channel is shifted down, masked to 0..255 and scaled to cairo's 0..1: 0xE4E4E4 gives 228 /
// 255, about 0.894, three times.
void SetColour(cairo_t* cr, std::uint32_t colour) {
  cairo_set_source_rgb(cr, (colour >> 16 & 0xFF) / 255.0, (colour >> 8 & 0xFF) / 255.0,
                       (colour & 0xFF) / 255.0);
}

// The middle of the pixel row or column a coordinate falls in: a line one
// unit wide there covers exactly one row of pixels, crisp in the PNG.
double Crisp(double coordinate) { return std::floor(coordinate) + 0.5; }

enum class Anchor { kLeft, kCentre, kRight };

// Text with its baseline at y, anchored at x.
void Text(cairo_t* cr, double x, double y, const std::string& text, Anchor anchor) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  // The advance, not the inked width, so side bearings count as part of the text. With an advance
  // of 40 and x = 100, the text starts at 100, 80 or 60 for left, centre and right.
  const double width = extents.x_advance;
  const double left = anchor == Anchor::kLeft     ? x
                      : anchor == Anchor::kCentre ? x - width / 2
                                                  : x - width;
  cairo_move_to(cr, left, y);
  cairo_show_text(cr, text.c_str());
}

// Dashes of 6 units with gaps of 4; a dash count of 0 makes cairo draw solid lines again.
void SetDash(cairo_t* cr, bool dashed) {
  static constexpr double kDash[] = {6, 4};
  cairo_set_dash(cr, kDash, dashed ? 2 : 0, 0);
}

// Later strokes cover earlier ones, so the order of the steps decides what stays visible: ground,
// grid, curves, levels, level labels, frame, titles, legend.
void Draw(cairo_t* cr, const FigureLayout& figure) {
  cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  SetColour(cr, 0xFFFFFF);
  cairo_paint(cr);

  // Grid and ticks.
  cairo_set_font_size(cr, kTextSize);
  cairo_set_line_width(cr, 1);
  for (const auto& tick : figure.XTicks) {
    SetColour(cr, kGrid);
    cairo_move_to(cr, Crisp(tick.Position), figure.Top);
    cairo_line_to(cr, Crisp(tick.Position), figure.Bottom);
    cairo_stroke(cr);
    SetColour(cr, kInk);
    Text(cr, tick.Position, figure.Bottom + 20, tick.Label, Anchor::kCentre);
  }
  for (const auto& tick : figure.YTicks) {
    SetColour(cr, kGrid);
    cairo_move_to(cr, figure.Left, Crisp(tick.Position));
    cairo_line_to(cr, figure.Right, Crisp(tick.Position));
    cairo_stroke(cr);
    SetColour(cr, kInk);
    Text(cr, figure.Left - 8, tick.Position + 4.5, tick.Label, Anchor::kRight);
  }

  // Everything inside the frame is clipped to it.
  cairo_save(cr);
  cairo_rectangle(cr, figure.Left, figure.Top, figure.Right - figure.Left,
                  figure.Bottom - figure.Top);
  cairo_clip(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The wider curves first, under the others.
  std::vector<const FigureLayout::Path*> widest_first;
  // Pointers into figure.Paths, which stays unchanged while they are used. The stable sort keeps
  // curves of equal width in their given order, the later one on top.
  for (const auto& path : figure.Paths) widest_first.push_back(&path);
  std::ranges::stable_sort(widest_first,
                           [](const auto* a, const auto* b) { return a->Width > b->Width; });
  for (const FigureLayout::Path* path : widest_first) {
    // A curve without samples has no front point to move to.
    if (path->Points.empty()) continue;
    SetColour(cr, path->Colour);
    cairo_set_line_width(cr, path->Width);
    cairo_move_to(cr, path->Points.front().X, path->Points.front().Y);
    for (const FigurePoint& point : path->Points) cairo_line_to(cr, point.X, point.Y);
    cairo_stroke(cr);
  }
  // The lines over the curves, which run along them; the first (Pi) last,
  // over the one a fraction of a pixel away.
  SetDash(cr, true);
  cairo_set_line_width(cr, kLevelWidth);
  for (auto level = figure.Levels.rbegin(); level != figure.Levels.rend(); ++level) {
    SetColour(cr, level->Colour);
    cairo_move_to(cr, figure.Left, Crisp(level->Y));
    cairo_line_to(cr, figure.Right, Crisp(level->Y));
    cairo_stroke(cr);
  }
  SetDash(cr, false);
  // Level labels last, above their lines, on a white ground to stay readable.
  for (const auto& level : figure.Levels) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, level.Label.c_str(), &extents);
    // The label ends 6 units inside the frame, and its ground reaches 2 units past it on either
    // side. With Right = 930 and an advance of 50, the text starts at 874 and the ground spans 872
    // to 926.
    const double x = figure.Right - 6 - extents.x_advance;
    SetColour(cr, 0xFFFFFF);
    cairo_rectangle(cr, x - 2, level.LabelY - 12, extents.x_advance + 4, 15);
    cairo_fill(cr);
    SetColour(cr, level.Colour);
    Text(cr, figure.Right - 6, level.LabelY, level.Label, Anchor::kRight);
  }
  // Lifts the clip, which would otherwise cut off the outer half of the frame's line and hide the
  // titles and the legend.
  cairo_restore(cr);

  // Frame, titles.
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, figure.Left, figure.Top, figure.Right - figure.Left,
                  figure.Bottom - figure.Top);
  cairo_stroke(cr);
  Text(cr, (figure.Left + figure.Right) / 2, figure.Height - 14, figure.XLabel, Anchor::kCentre);
  cairo_save(cr);
  // Moving the origin before rotating by minus a quarter turn lets the label be centred at (0, 0);
  // it then reads upwards, centred on the frame's height.
  cairo_translate(cr, 22, (figure.Top + figure.Bottom) / 2);
  cairo_rotate(cr, -1.5707963267948966);
  Text(cr, 0, 0, figure.YLabel, Anchor::kCentre);
  cairo_restore(cr);
  cairo_set_font_size(cr, kTitleSize);
  Text(cr, figure.Width / 2, 24, figure.Title, Anchor::kCentre);

  // The legend, in one row between the title and the frame: a short line
  // in each path's colour. The levels are labelled where they are.
  cairo_set_font_size(cr, kTextSize);
  constexpr double kSwatch = 26;
  constexpr double kSwatchGap = 6;
  constexpr double kEntryGap = 18;
  // Measures in the context's current font size, so the legend's size has to be set before the
  // first call.
  const auto label_width = [cr](const std::string& label) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, label.c_str(), &extents);
    return extents.x_advance;
  };
  // The row is measured first so that it can be centred, and each entry's width here must match
  // the step of x in the drawing loop. Labels of 50 and 70 take 100 and 120, so in a width of 960
  // the entries start at 370 and 470.
  double width = 0;
  for (const auto& path : figure.Paths) {
    width += kSwatch + kSwatchGap + label_width(path.Label) + kEntryGap;
  }
  double x = (figure.Width - width) / 2;
  const double y = figure.Top - 12;
  for (const auto& path : figure.Paths) {
    SetColour(cr, path.Colour);
    cairo_set_line_width(cr, path.Width);
    cairo_move_to(cr, x, y - 4);
    cairo_line_to(cr, x + kSwatch, y - 4);
    cairo_stroke(cr);
    SetColour(cr, kInk);
    Text(cr, x + kSwatch + kSwatchGap, y, path.Label, Anchor::kLeft);
    x += kSwatch + kSwatchGap + label_width(path.Label) + kEntryGap;
  }
}

}  // namespace

void DrawFigure(const FigureLayout& figure, FigureFormat format, std::FILE* stream) {
  Surface surface;
  switch (format) {
    case FigureFormat::kSvg:
      surface.reset(
          cairo_svg_surface_create_for_stream(WriteToStream, stream, figure.Width, figure.Height));
      break;
    case FigureFormat::kPdf:
      surface.reset(
          cairo_pdf_surface_create_for_stream(WriteToStream, stream, figure.Width, figure.Height));
      break;
    case FigureFormat::kPng:
      surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(figure.Width),
                                               static_cast<int>(figure.Height)));
      break;
  }
  // Cairo's create functions return an error object, not null, on failure, so the status tells
  // whether there is a usable surface.
  Check(cairo_surface_status(surface.get()));
  {
    // The inner scope releases the context before the surface is finished.
    const Context cr(cairo_create(surface.get()));
    Draw(cr.get(), figure);
    // A context's first error sticks and turns later calls into no-ops, so one check covers all of
    // Draw.
    Check(cairo_status(cr.get()));
  }
  // An image surface lives in memory only, so its PNG must be encoded before the surface is
  // finished.
  if (format == FigureFormat::kPng) {
    Check(cairo_surface_write_to_png_stream(surface.get(), WriteToStream, stream));
  }
  // SVG and PDF are written out when the surface is finished.
  cairo_surface_finish(surface.get());
  // For SVG and PDF, a failed write during finishing shows up here.
  Check(cairo_surface_status(surface.get()));
  // The stream may still hold buffered bytes, so a full disk can first show at the flush; ferror
  // also catches an error left by an earlier write.
  if (std::fflush(stream) != 0 || std::ferror(stream) != 0) {
    throw FigureWriteError("the figure could not be written");
  }
}

}  // namespace pidemo
