#pragma once

namespace pidemo {

// The file formats the figure is drawn in.
enum class FigureFormat { kSvg, kPng, kPdf };

}  // namespace pidemo
