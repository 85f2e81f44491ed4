#pragma once
// An engine image seen by Qt without a copy, to paint an engine-drawn view.

#include <QImage>

#include "engine/raster/image32.h"

namespace sarn {

// Valid while the engine image keeps its size; its bytes are blue, green, red, alpha.
inline QImage ImageOf(CImage32& image) {
  return QImage(reinterpret_cast<uchar*>(image.PixelAddress(0, 0)), image.width, image.height,
                image.width * 4, QImage::Format_ARGB32);
}

}  // namespace sarn
