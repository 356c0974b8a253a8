#pragma once

namespace pidemo {

// The file formats the figure is drawn in.
enum class PlotFormat { kSvg, kPng, kPdf };

}  // namespace pidemo
