#pragma once
// The rotate-and-scale blit of the live canvas view: a 32-bit source turned by an
// angle, scaled and drawn into a 32-bit destination, with direct pixel access and
// integer 16.16 stepping. BltRot32MT draws exactly the same pixels on 16 bands of
// rows in parallel.
//
// Conventions (shared with BltRot): the angle is in radians and a positive angle
// turns the picture counter-clockwise on the screen (y grows downwards); scale 2
// draws the source twice as large; the axis factors (null: (1, 1)) multiply the
// destination offsets before the rotation, (-1, 1) shows the picture mirrored; the
// rectangle (x, y, width, height) is the part of the destination written, a negative
// width or height counting from the other side; source pixel (cx, cy) is shown at
// the exact centre of the destination.
//
// Without antialias a destination pixel whose sample falls outside the source keeps
// its value; with antialias the 2 x 2 block around the sample must lie inside, and
// its colours are blended by the bilinear weights into an opaque pixel (alpha does
// not weight the colours; a uniform block is copied whole, alpha included).

#include <cstdint>

#include "engine/raster/image32.h"
#include "engine/raster/rect.h"

namespace sarn {

template <class T>
struct CVector2;

void BltRot32(CImage32* dst, const CImage32* src, double angle, double scale, bool antialias,
              const CVector2<double>* axis, int x, int y, int width, int height, int cx, int cy);
// The whole destination.
void BltRot32(CImage32* dst, const CImage32* src, double angle, double scale, bool antialias,
              const CVector2<double>* axis, int cx, int cy);

void BltRot32MT(CImage32* dst, const CImage32* src, double angle, double scale, bool antialias,
                const CVector2<double>* axis, int x, int y, int width, int height, int cx, int cy);
void BltRot32MT(CImage32* dst, const CImage32* src, double angle, double scale, bool antialias,
                const CVector2<double>* axis, int cx, int cy);

// The rectangle of a rotate-and-scale blit on a w x h destination: a negative width
// or height is first turned round (x += width, width = -width), then the rectangle
// is clipped to the destination. False when nothing is left.
bool BltRotClip(int w, int h, int x, int y, int width, int height, NRECT* out);

// The record of one worker of BltRot32MT. The worker normalises and clips the
// rectangle in its own record.
struct TBltRot32ThreadInfo {
  int32_t index = 0;  // 0 .. count - 1
  int32_t count = 16;
  CImage32* dst = nullptr;
  const CImage32* src = nullptr;
  double angle = 0.0;
  double scale = 1.0;
  bool antialias = false;
  const CVector2<double>* axis = nullptr;
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t cx = 0, cy = 0;
};

// Draws the band of rows [y + index * b, y + (index + 1) * b), b = ceil(height /
// count), of the record's blit. Returns 0.
uint32_t BltRot32ThreadProc(void* record);

}  // namespace sarn
