#pragma once
// Rotate-and-scale blits with the destination centre rounded to whole pixels: BltRot
// for brush bitmaps and text balloons, BltRotSlow for the free-rotation preview and
// the rotation of a layer by any angle. The conventions of angle, scale, axis
// factors and rectangle are those of BltRot32 (blt_rot32.h); here the destination
// centre is (width / 2, height / 2) in integers, and positions are rounded to the
// nearest source pixel, so the centre shows source pixel (cx, cy).
//
// BltRot copies: without antialias a sample outside the source leaves the pixel as
// it was; with antialias the bilinear sample (transparent black outside) is stored.
// BltRotSlow lays every non-zero sample over the destination (the onto-alpha blend
// for 32 bits, a store for 8 and 1 bits) and leaves the destination where the
// sample is zero, so transparent parts of the source erase nothing.

#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/util/progress.h"

namespace sarn {

template <class T>
struct CVector2;

void BltRot(CImage32* dst, const CImage32* src, double angle, double scale, bool antialias,
            const CVector2<double>* axis, int x, int y, int width, int height, int cx, int cy);
void BltRot(CImage8* dst, const CImage8* src, double angle, double scale, bool antialias,
            const CVector2<double>* axis, int x, int y, int width, int height, int cx, int cy);

// The window-backed image passes as a CImage32. The 1-bit instance always samples
// the nearest pixel. Progress is reported once per row and cannot cancel.
void BltRotSlow(CImage32* dst, const CImage32* src, double angle, double scale, bool antialias,
                const CVector2<double>* axis, int x, int y, int width, int height, int cx, int cy,
                ProgressCallback progress);
void BltRotSlow(CImageTile32* dst, const CImageTile32* src, double angle, double scale, bool antialias,
                const CVector2<double>* axis, int x, int y, int width, int height, int cx, int cy,
                ProgressCallback progress);
void BltRotSlow(CImageTile8* dst, const CImageTile8* src, double angle, double scale, bool antialias,
                const CVector2<double>* axis, int x, int y, int width, int height, int cx, int cy,
                ProgressCallback progress);
void BltRotSlow(CImageTile1* dst, const CImageTile1* src, double angle, double scale, bool antialias,
                const CVector2<double>* axis, int x, int y, int width, int height, int cx, int cy,
                ProgressCallback progress);

}  // namespace sarn
