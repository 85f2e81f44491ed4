/*
 * Implements an 8-bit image whose TBpp8 bytes sit in one block, rows stride bytes apart, either in
 * an owned buffer from NImageMalloc or in a single inline byte used as a 1 x 1 image when
 * allocation fails. Resize is the only place that allocates; the constructors, Copy and the
 * fallback of MoveFrom all go through it. Rectangle operations first clip with ClipFillInfo or
 * ClipBltInfo, then fetch each row through PixelAddress and pass it to the shared row kernels
 * (sarn::Fill, sarn::Blt, FillAA). MoveFrom hands the buffer over only when both images own their
 * pixels and copies them otherwise.
 */
#include "engine/raster/image8.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/row_kernels.h"

namespace sarn {
namespace {

// Applies a bitwise operation of v to one byte; for example And with 0x0F turns 0xAB into 0x0B.
// Filter types not listed leave the byte as it is.
void FilterPixel(TBpp8* p, TFilterType t, TBpp8 v) {
  switch (t) {
    case kFilterAnd:
      p->v &= v.v;
      break;
    case kFilterOr:
      p->v |= v.v;
      break;
    case kFilterXor:
      p->v ^= v.v;
      break;
    case kFilterInvert:
      p->v = static_cast<uint8_t>(~p->v);
      break;
    default:
      break;
  }
}

// As the whole-image tests of the other depths: every byte equals b.
bool AllBytesAre(const TBpp8* p, size_t count, uint8_t b) {
  for (size_t i = 0; i < count; ++i) {
    if (p[i].v != b) return false;
  }
  return true;
}

}  // namespace

CImage8::CImage8() { UseInlinePixel(); }

CImage8::CImage8(int w, int h) {
  // The inline pixel is set first so the image holds valid pixels even if Resize fails; Resize(1,
  // 1) then returns early and keeps it.
  UseInlinePixel();
  Resize(w, h);
}

// The base is default-constructed and Copy then takes other's size; a self-copy cannot happen
// here.
CImage8::CImage8(const CImage8& other) : CImageBase() {
  UseInlinePixel();
  Copy(other);
}

CImage8& CImage8::operator=(const CImage8& other) {
  // Self-assignment is handled by Copy's early return.
  Copy(other);
  return *this;
}

CImage8::~CImage8() = default;

void CImage8::UseInlinePixel() {
  pixels = &inline_;
  SetWidthHeight(1, 1, 1.0);
}

void CImage8::Free() {
  // Only an owned buffer is released. Width and height keep their values, but the null pointer
  // makes Resize's early return fail, so it allocates again.
  buffer_.reset();
  pixels = nullptr;
}

bool CImage8::Resize(int w, int h) {
  // Same size with pixels present keeps the buffer and its contents.
  if (w == width && h == height && pixels) return true;
  // The old buffer is released before the new one is allocated, so on failure the old pixels are
  // gone as well.
  Free();
  w = std::max(w, 1);
  h = std::max(h, 1);
  void* p = NImageMalloc(ImageByteCount(w, h));
  if (!p) {
    UseInlinePixel();
    return false;
  }
  buffer_.reset(p);
  pixels = static_cast<TBpp8*>(p);
  SetWidthHeight(w, h, 1.0);
  return true;
}

bool CImage8::Copy(const CImage8& src) {
  if (&src == this) return true;
  const bool sized = Resize(src.width, src.height);
  CBltInfo<TBpp8> info;
  // The blit runs even when the resize failed; clipped to the 1 x 1 inline image it copies src's
  // top-left pixel, and the result is still false.
  const bool copied = Blt(&info, 0, 0, &src, 0, 0, src.width, src.height);
  return sized && copied;
}

bool CImage8::Copy(const CImage8* src) { return src ? Copy(*src) : false; }

bool CImage8::MoveFrom(CImage8& src) {
  if (&src == this) return true;
  // ownsHere is false when a subclass placed the pixels elsewhere; ownsThere requires src's pixels
  // to be its own buffer. In any other case the pixels are copied by Copy.
  const bool ownsHere = pixels == buffer_.get() || pixels == &inline_;
  const bool ownsThere = src.buffer_ && src.pixels == src.buffer_.get();
  if (!ownsHere || !ownsThere) return Copy(src);
  // Move-assigning releases this image's previous buffer.
  buffer_ = std::move(src.buffer_);
  pixels = src.pixels;
  // Takes src's width, height and the rest of the base state.
  static_cast<CImageBase&>(*this) = static_cast<const CImageBase&>(src);
  // src's buffer_ is already empty after the move; pointing it at its inline pixel keeps it a
  // usable 1 x 1 image.
  src.UseInlinePixel();
  return true;
}

TBpp8* CImage8::PixelAddress(int x, int y) {
  if (!Inside(x, y) || !pixels) return nullptr;
  // The offset is computed in size_t: with y = 40000 and stride = 60000 the product, 2.4e9, would
  // not fit in an int.
  return pixels + static_cast<size_t>(y) * static_cast<size_t>(stride) + x;
}

const TBpp8* CImage8::PixelAddress(int x, int y) const {
  if (!Inside(x, y) || !pixels) return nullptr;
  return pixels + static_cast<size_t>(y) * static_cast<size_t>(stride) + x;
}

TBpp8* CImage8::CachePush(int /*x*/, int y, int /*w*/) {
  // An image with no width gives no row; otherwise rows outside the image give null through
  // PixelAddress.
  if (width <= 0) return nullptr;
  return PixelAddress(0, y);
}

// ---------------------------------------------------------------------------
// Pixel writes

void CImage8::PixelSet(int x, int y, TBpp8 v) {
  if (TBpp8* p = PixelAddress(x, y)) *p = v;
}

void CImage8::PixelSet(int x, int y, TBpp8 v, uint8_t op) {
  TBpp8* p = PixelAddress(x, y);
  if (!p) return;
  // At opacity 255 v is written directly; any other op mixes v with the current byte through
  // MixChannel.
  p->v = op == 255 ? v.v : static_cast<uint8_t>(MixChannel(v.v, p->v, op));
}

void CImage8::PixelSetAbove(int x, int y, TBpp8 v, uint8_t op) {
  const TBpp8* p = PixelAddress(x, y);
  // Writes only where v is at least the current byte; equal values are written too.
  if (p && v.v >= p->v) PixelSet(x, y, v, op);
}

void CImage8::PixelSetBlack(int x, int y, uint8_t op) {
  // The value 255 serves as black in this depth.
  const TBpp8 black(255);
  if (TBpp8* p = PixelAddress(x, y)) sarn::PixelSet(p, &black, op);
}

void CImage8::PixelSetDA(int x, int y, TBpp8 v, uint8_t op) {
  if (TBpp8* p = PixelAddress(x, y)) sarn::PixelSet(p, &v, op);
}

// ---------------------------------------------------------------------------
// Pixel reads

TBpp8 CImage8::PixelGet(int x, int y) const {
  const TBpp8* p = PixelAddress(x, y);
  return p ? *p : TBpp8();
}

TBpp8 CImage8::PixelGetLoop(int x, int y) const {
  if (!pixels) return TBpp8();
  // IMod brings each coordinate back into the image, so any x and y read a pixel inside the
  // buffer.
  const int lx = IMod(x, static_cast<unsigned long>(width));
  const int ly = IMod(y, static_cast<unsigned long>(height));
  return pixels[static_cast<size_t>(ly) * static_cast<size_t>(stride) + lx];
}

TBpp8 CImage8::PixelGetAverage2x2(int x, int y) const {
  // The block needs x + 1 and y + 1 inside as well, so an image 1 pixel wide or high always reads
  // 0.
  if (x < 0 || y < 0 || x >= width - 1 || y >= height - 1 || !pixels) return TBpp8();
  return PixelGetAverage2x2NC(x, y);
}

TBpp8 CImage8::PixelGetAverage2x2NC(int x, int y) const {
  return sarn::PixelGetAverage2x2(pixels + static_cast<size_t>(y) * static_cast<size_t>(stride) + x,
                                  stride);
}

// ---------------------------------------------------------------------------
// Fills

bool CImage8::Fill(TBpp8 v) {
  // One call sets height x stride bytes, including any bytes between width and stride.
  if (pixels) NMemSet(pixels, v.v, static_cast<size_t>(height) * static_cast<size_t>(stride));
  return true;
}

bool CImage8::Fill(int x, int y, int w, int h, TBpp8 v) {
  // kFillSet at opacity 255 overwrites the rectangle.
  CFillInfo<TBpp8> info{kFillSet, 255, v};
  return Fill(&info, x, y, w, h);
}

bool CImage8::Fill(int x, int y, int w, int h, TBpp8 v, uint8_t op) {
  CFillInfo<TBpp8> info{kFillBlend, op, v};
  return Fill(&info, x, y, w, h);
}

bool CImage8::Fill(TBpp8 v, uint8_t op) { return Fill(0, 0, width, height, v, op); }

bool CImage8::Fill(CFillInfo<TBpp8>* info, int x, int y, int w, int h) {
  const TClipSize size{width, height};
  TClipFillInfo r{x, y, w, h};
  // r is trimmed to the image; false means no part of it was inside.
  if (!ClipFillInfo(&size, &r)) return false;
  for (int i = 0; i < r.h; ++i) {
    if (TBpp8* row = PixelAddress(0, r.y + i)) sarn::Fill(info, row, r.x, r.w);
  }
  return true;
}

bool CImage8::Fill(CFillInfo<TBpp8>* info) { return Fill(info, 0, 0, width, height); }

// ---------------------------------------------------------------------------
// Blits

template <class Src>
bool CImage8::BltFrom(CBltInfo<TBpp8>* info, int x, int y, const Src* src, int sx, int sy, int w, int h) {
  if (!src) return false;
  const TClipSize ss{src->width, src->height};
  const TClipSize ds{width, height};
  TClipBltInfo r{sx, sy, w, h, x, y};
  if (!ClipBltInfo(&ss, &ds, &r)) return false;
  // Only a source of the same type can be this image, so the aliasing test exists only for
  // CImage8.
  if constexpr (std::is_same_v<Src, CImage8>) {
    // Overlapping rows of one image: go through a copy of the source block.
    if (src == this) {
      // Without this copy, a blit that moves down or right would read rows it had already
      // overwritten. If the block cannot be allocated, nothing is drawn.
      CImage8 block;
      if (!block.Resize(r.w, r.h)) return false;
      CBltInfo<TBpp8> copy;
      block.Blt(&copy, 0, 0, src, r.srcX, r.srcY, r.w, r.h);
      // The caller's info is applied only on this second blit; the first one copies plainly.
      return Blt(info, r.dstX, r.dstY, &block, 0, 0, r.w, r.h);
    }
  }
  for (int i = 0; i < r.h; ++i) {
    // Whole-row pointers are passed together with column offsets, and the kernel converts from
    // Src's pixel type.
    sarn::Blt(info, src->PixelAddress(0, r.srcY + i), r.srcX, PixelAddress(0, r.dstY + i), r.dstX, r.w);
  }
  return true;
}

bool CImage8::Blt(CBltInfo<TBpp8>* info, int x, int y, const CImage8* src, int sx, int sy, int w, int h) {
  return BltFrom(info, x, y, src, sx, sy, w, h);
}
bool CImage8::Blt(CBltInfo<TBpp8>* info, int x, int y, const CImage32* src, int sx, int sy, int w, int h) {
  return BltFrom(info, x, y, src, sx, sy, w, h);
}
bool CImage8::Blt(CBltInfo<TBpp8>* info, int x, int y, const CImage1* src, int sx, int sy, int w, int h) {
  return BltFrom(info, x, y, src, sx, sy, w, h);
}
bool CImage8::Blt(CBltInfo<TBpp8>* info, int x, int y, const CImage8* src) {
  // src is tested before its size is read.
  return src && BltFrom(info, x, y, src, 0, 0, src->width, src->height);
}
bool CImage8::Blt(CBltInfo<TBpp8>* info, int x, int y, const CImage32* src) {
  return src && BltFrom(info, x, y, src, 0, 0, src->width, src->height);
}
bool CImage8::Blt(CBltInfo<TBpp8>* info, int x, int y, const CImage1* src) {
  return src && BltFrom(info, x, y, src, 0, 0, src->width, src->height);
}

bool CImage8::Blt(int x, int y, const CImage8* src) {
  CBltInfo<TBpp8> info;
  return Blt(&info, x, y, src);
}

bool CImage8::Blt(int x, int y, const CImage8* src, int sx, int sy, int w, int h) {
  CBltInfo<TBpp8> info;
  return Blt(&info, x, y, src, sx, sy, w, h);
}

bool CImage8::Blt(const NRECT* r, const CImage8* src) {
  if (!r) return false;
  CBltInfo<TBpp8> info;
  // The same rectangle gives both the source position and the destination position.
  return Blt(&info, r->x, r->y, src, r->x, r->y, r->width, r->height);
}

// ---------------------------------------------------------------------------
// Filters and lines

bool CImage8::Filter(int x, int y, int w, int h, TFilterType t, TBpp8 v) {
  const TClipSize size{width, height};
  TClipFillInfo r{x, y, w, h};
  if (!ClipFillInfo(&size, &r)) return false;
  for (int i = 0; i < r.h; ++i) {
    TBpp8* row = PixelAddress(0, r.y + i);
    if (!row) continue;
    for (int j = r.x; j < r.x + r.w; ++j) FilterPixel(&row[j], t, v);
  }
  return true;
}

bool CImage8::Filter(TFilterType t, TBpp8 v) { return Filter(0, 0, width, height, t, v); }

bool CImage8::DrawXLine(int x0, int x1, int y, TBpp8 v, uint8_t op) {
  TBpp8* row = PixelAddress(0, y);
  if (!row) return false;
  // Order is normalised and both ends clamped to the row: x0 = 12, x1 = -3, width 10 gives lo 0,
  // hi 9, so 10 pixels are blended.
  const int lo = std::max(std::min(x0, x1), 0);
  const int hi = std::min(std::max(x0, x1), width - 1);
  if (lo > hi) return false;
  CFillInfo<TBpp8> info{kFillBlend, op, v};
  sarn::Fill(&info, row, lo, hi - lo + 1);
  return true;
}

bool CImage8::DrawXLineAA(double x0, double x1, int y, TBpp8 v, uint8_t op) {
  TBpp8* row = PixelAddress(0, y);
  if (!row || !std::isfinite(x0) || !std::isfinite(x1)) return false;
  // Ends far outside the row are brought near it; they draw the same from there.
  const double limit = width + 2.0;
  CFillInfo<TBpp8> info{kFillSet, op, v};
  // Both ends are clamped to [-2, width + 2] before FillAA.
  FillAA(&info, row, width, std::clamp(x0, -2.0, limit), std::clamp(x1, -2.0, limit));
  return true;
}

// ---------------------------------------------------------------------------
// Tests

bool CImage8::IsFlat(TBpp8 v) const {
  if (!pixels) return false;
  // Padding bytes between width and stride take part in the comparison.
  return AllBytesAre(pixels, static_cast<size_t>(height) * static_cast<size_t>(stride), v.v);
}

bool CImage8::IsFlat(TBpp8* v) const {
  if (!pixels) return false;
  *v = pixels[0];
  return IsFlat(*v);
}

bool CImage8::IsFlat() const {
  TBpp8 v;
  return IsFlat(&v);
}

// True when every byte, padding included, is 0.
bool CImage8::IsNULL() const { return IsFlat(TBpp8(0)); }

NRECT CImage8::MinRect() const {
  NRECT r;
  // When there are no pixels, or every pixel is zero, the default-constructed rectangle is
  // returned.
  if (!pixels) return r;
  for (int y = 0; y < height; ++y) {
    const TBpp8* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(stride);
    // The outermost non-zero pixels of a row bound all of its others.
    int left = 0;
    while (left < width && row[left].v == 0) ++left;
    // A row of only zeros adds nothing.
    if (left == width) continue;
    int right = width - 1;
    while (row[right].v == 0) --right;
    // Adding both ends of the span grows r over the whole row: non-zero pixels from 2 to 7 on row
    // 3 add (2, 3) and (7, 3).
    r.Add(left, y);
    r.Add(right, y);
  }
  return r;
}

}  // namespace sarn
