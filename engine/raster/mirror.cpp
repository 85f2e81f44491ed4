/*
 * Flips a rectangle of an image in place, left to right (Mirror) or top to bottom (UpsideDown),
 * for plain and tiled images of 32, 8 and 1 bit. Pixels are read and written only through
 * ImagePixelGet and ImagePixelSet. Each flip clips the rectangle to the image and copies one row
 * or column into a buffer. It then writes that line back reversed and reports progress once per
 * line. A null rectangle means the whole image. An empty clip or a buffer that cannot be allocated
 * leaves the image untouched.
 */
#include "engine/raster/mirror.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/raster/image_access.h"

namespace sarn {
namespace {

// The rectangle clipped to the image; false when nothing of it is inside.
template <class Img>
bool ClipToImage(const Img& image, const NRECT* rect, NRECT* out) {
  const int w = ImageWidth(image), h = ImageHeight(image);
  if (!rect) {
    *out = NRECT(0, 0, w, h);
    return w > 0 && h > 0;
  }
  // Bounds are compared in 64 bits. For an image 30 wide, x = -10 with Right() = 40 clips to x 0,
  // width 30.
  const int64_t x0 = std::max<int64_t>(rect->x, 0);
  const int64_t y0 = std::max<int64_t>(rect->y, 0);
  const int64_t x1 = std::min<int64_t>(rect->Right(), w);
  const int64_t y1 = std::min<int64_t>(rect->Bottom(), h);
  // With no overlap the caller does nothing, so a zero or negative size never reaches the flip.
  if (x1 <= x0 || y1 <= y0) return false;
  *out = NRECT(static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1 - x0),
               static_cast<int32_t>(y1 - y0));
  return true;
}

template <class Img>
using TPixelOf = std::remove_cvref_t<decltype(ImagePixelGet(std::declval<const Img&>(), 0, 0))>;

// A buffer of n pixels; empty when it cannot be had (the flip is then skipped).
template <class P>
std::vector<P> Buffer(int n) {
  // bad_alloc is caught so that a very large rectangle skips the flip instead of throwing.
  try {
    return std::vector<P>(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    return {};
  }
}

template <class Img>
void MirrorT(Img* image, const NRECT* rect, ProgressCallback progress) {
  NRECT r;
  if (!image || !ClipToImage(*image, rect, &r)) return;
  std::vector<TPixelOf<Img>> buf = Buffer<TPixelOf<Img>>(r.width);
  if (buf.empty()) return;
  for (int y = r.y; y < r.y + r.height; ++y) {
    // The whole row is copied first, because writing in place would overwrite pixels not yet read.
    for (int k = 0; k < r.width; ++k) buf[k] = ImagePixelGet(*image, r.x + k, y);
    // For width 4, buf[0] goes to r.x + 3 and buf[3] to r.x.
    for (int k = 0; k < r.width; ++k) ImagePixelSet(*image, r.x + r.width - 1 - k, y, buf[k]);
    // Progress is reported as the line index within the rectangle out of its height, starting at 0
    // after the first row.
    CallbackPercent(progress, y - r.y, r.height);
  }
}

template <class Img>
void UpsideDownT(Img* image, const NRECT* rect, ProgressCallback progress) {
  NRECT r;
  if (!image || !ClipToImage(*image, rect, &r)) return;
  std::vector<TPixelOf<Img>> buf = Buffer<TPixelOf<Img>>(r.height);
  if (buf.empty()) return;
  // The flip works column by column, using the same copy-then-reverse scheme over the height.
  for (int x = r.x; x < r.x + r.width; ++x) {
    for (int k = 0; k < r.height; ++k) buf[k] = ImagePixelGet(*image, x, r.y + k);
    for (int k = 0; k < r.height; ++k) ImagePixelSet(*image, x, r.y + r.height - 1 - k, buf[k]);
    CallbackPercent(progress, x - r.x, r.width);
  }
}

}  // namespace

void Mirror(CImage32* image, const NRECT* rect, ProgressCallback progress) { MirrorT(image, rect, progress); }
void Mirror(CImage8* image, const NRECT* rect, ProgressCallback progress) { MirrorT(image, rect, progress); }
void Mirror(CImageTile32* image, const NRECT* rect, ProgressCallback progress) {
  MirrorT(image, rect, progress);
}
void Mirror(CImageTile8* image, const NRECT* rect, ProgressCallback progress) {
  MirrorT(image, rect, progress);
}
void Mirror(CImageTile1* image, const NRECT* rect, ProgressCallback progress) {
  MirrorT(image, rect, progress);
}

void UpsideDown(CImage32* image, const NRECT* rect, ProgressCallback progress) {
  UpsideDownT(image, rect, progress);
}
void UpsideDown(CImage8* image, const NRECT* rect, ProgressCallback progress) {
  UpsideDownT(image, rect, progress);
}
void UpsideDown(CImageTile32* image, const NRECT* rect, ProgressCallback progress) {
  UpsideDownT(image, rect, progress);
}
void UpsideDown(CImageTile8* image, const NRECT* rect, ProgressCallback progress) {
  UpsideDownT(image, rect, progress);
}
void UpsideDown(CImageTile1* image, const NRECT* rect, ProgressCallback progress) {
  UpsideDownT(image, rect, progress);
}

}  // namespace sarn
