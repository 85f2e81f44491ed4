#pragma once
// The description of one round dab or disc, filled field by field by the caller (the
// brush engine, previews, halftone cells). The same record serves the dab fills on
// tiled images and the disc fills on flat images; each fill ignores the fields that
// do not apply to its pixel type.

#include <cstdint>

#include "engine/raster/pixel.h"

namespace sarn {

template <class T>
struct CCircleInfo {
  // What is painted: a straight-alpha colour, a value 0..255, or a bit in bit 0.
  T colour{};
  uint8_t opacity = 255;
  // 8-bit dabs: raise each pixel to the dab's density instead of blending.
  bool maxMode = false;
  // Keep the fractional coverage of edge pixels; otherwise an edge pixel is either
  // covered (coverage 128 or more) or left alone.
  bool antialias = true;
  // Edge supersampling grid: subsample units per pixel and the distance between
  // samples in those units. They come from brush files; the fills clamp them to
  // 1..kMaxSubsample, so a zero never divides or loops forever.
  int32_t subsample = 1;
  int32_t stepX = 1;
  int32_t stepY = 1;
  // 32-bit fills: compose onto the destination's own alpha.
  bool destinationAlpha = false;
  // 8-bit fills: a + b - a * b instead of a linear blend.
  bool unionBlend = false;
  // Weight pixels by the bell-shaped fade table instead of the hard edge.
  bool softEdge = false;
  // Exponent of the fade profile (the table clamps it to 1..100).
  double power = 1.0;
  // All-or-nothing weights by comparison with the random dither table.
  bool dither = false;
};

}  // namespace sarn
