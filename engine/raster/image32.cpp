/*
 * Implements CImage32, a row-major 32-bit image whose rows are exactly width pixels long. Its
 * storage is a buffer owned by buffer_, the inline pixel after a failed allocation, or nothing
 * after Free or the void* constructor. Checked accessors return null or a default pixel outside
 * the image or without storage. Every drawing method first clips, with ClipFillInfo, ClipBltInfo,
 * ClipBltStrInfo or its own bounds, and then works row by row through the shared kernels
 * sarn::Fill, sarn::Blt, sarn::BltStr, FillAA and the sarn::PixelSet family. Premultiplication,
 * flattening over a colour or checker, and whole-image tests complete the class.
 */
#include "engine/raster/image32.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/raster/blt32_fast.h"
#include "engine/raster/image1.h"
#include "engine/raster/image8.h"
#include "engine/raster/row_kernels.h"

namespace sarn {
namespace {

constexpr TBpp32 kOpaqueBlack(0xFF000000u);

// Keeps a span end far outside a row at a harmless distance, so that later integer
// conversions cannot overflow; ends beyond -1 or the width draw the same either way.
double ClampSpanEnd(double v, int limit) {
  // With a width of 100, an end of 1e12 becomes 102 and -5e9 becomes -2. Both still lie outside
  // the row, so the span draws the same.
  return std::clamp(v, -2.0, static_cast<double>(limit) + 2.0);
}

// The checker colour of pixel (px, py): c2 where exactly one axis is in the first
// half of its cell.
TBpp32 CheckerColor(int px, int py, TBpp32 c1, TBpp32 c2, int size, int ox, int oy) {
  // The & (size - 1) acts as a modulo only for a power-of-two size. With size 8, offsets 0 and
  // pixel (5, 2): inX is false (5 is not below 4) and inY is true, so the result is c2.
  const int half = size / 2;
  const bool inX = ((px - ox) & (size - 1)) < half;
  const bool inY = ((py - oy) & (size - 1)) < half;
  return inX != inY ? c2 : c1;
}

void FilterPixel(TBpp32* p, TFilterType t, TBpp32 v) {
  switch (t) {
    // Bitwise modes act on the whole packed word, so alpha is combined like any other channel.
    case kFilterAnd:
      p->SetWord(p->Word() & v.Word());
      break;
    case kFilterOr:
      p->SetWord(p->Word() | v.Word());
      break;
    case kFilterXor:
      p->SetWord(p->Word() ^ v.Word());
      break;
    case kFilterInvert:
      p->SetWord(~p->Word());
      break;
    // Blends the pixel onto a copy of v at full strength and stores that, so the pixel ends up
    // drawn over v.
    case kFilterOverColor: {
      TBpp32 c = v;
      PixelSet(&c, p, 255);
      *p = c;
      break;
    }
    case kFilterInk: {
      // Alpha follows darkness: an opaque black pixel (Y 0) gives (256 * 255) / 256 = 255, and an
      // opaque white one gives 0. The colour comes from v.
      const int a = (p->a + 1) * (255 - ARGB2Y(*p)) / 256;
      *p = TBpp32(v.b, v.g, v.r, static_cast<uint8_t>(a));
      break;
    }
    case kFilterGrey: {
      // Alpha is kept and the three colour channels take the pixel's Y.
      const auto y = static_cast<uint8_t>(ARGB2Y(*p));
      p->r = p->g = p->b = y;
      break;
    }
    default:
      break;
  }
}

void MergePixel(TBpp32* p, TBpp32 c) {
  // Flattens the pixel onto c. Opaque pixels are left alone.
  const int a = p->a;
  if (a == 255) return;
  // A clear pixel becomes c, including c's own alpha.
  if (a == 0) {
    *p = c;
    return;
  }
  // Alpha 128 with blue 200 over blue 0 gives about 25600 / 255, that is 100.
  p->b = static_cast<uint8_t>(Div255(p->b * a + c.b * (255 - a)));
  p->g = static_cast<uint8_t>(Div255(p->g * a + c.g * (255 - a)));
  p->r = static_cast<uint8_t>(Div255(p->r * a + c.r * (255 - a)));
  p->a = 255;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and size

CImage32::CImage32() { UseInlinePixel(); }

CImage32::CImage32(int w, int h) {
  UseInlinePixel();
  // A failed Resize leaves the image 1 x 1 on its inline pixel.
  Resize(w, h);
}

CImage32::CImage32(const CImage32& other) : CImageBase() {
  // Starting from the inline pixel gives Copy a valid image to resize from.
  UseInlinePixel();
  Copy(other);
}

CImage32& CImage32::operator=(const CImage32& other) {
  Copy(other);
  return *this;
}

// Leaves an image with no pixels at all: 0 x 0, pixels null and buffer_ empty. Every checked
// access then sees nothing to read or write.
CImage32::CImage32(void*) {
  width = 0;
  height = 0;
  stride = 0;
  pixels = nullptr;
}

CImage32::~CImage32() = default;

// Installs the 1 x 1 inline pixel, so a failed allocation still leaves an image with a valid
// pixel.
void CImage32::UseInlinePixel() {
  pixels = &inline_;
  SetWidthHeight(1, 1, 4.0);
}

void CImage32::Free() {
  buffer_.reset();
  pixels = nullptr;
}

bool CImage32::Resize(int w, int h) {
  if (w == width && h == height && pixels) return true;
  Free();
  w = std::max(w, 1);
  h = std::max(h, 1);
  // Row bytes are computed in 64 bits, so w * 4 cannot overflow int.
  void* p = NImageMalloc(ImageByteCount(static_cast<int64_t>(w) * 4, h));
  if (!p) {
    UseInlinePixel();
    return false;
  }
  buffer_.reset(p);
  pixels = static_cast<TBpp32*>(p);
  SetWidthHeight(w, h, 4.0);
  return true;
}

bool CImage32::Copy(const CImage32& src) {
  if (&src == this) return true;
  // The blit runs even after a failed resize. It is clipped to the 1 x 1 image, so only the
  // source's top-left pixel is copied, and false is returned.
  const bool sized = Resize(src.width, src.height);
  CBltInfo<TBpp32> info;
  const bool copied = Blt(&info, 0, 0, &src, 0, 0, src.width, src.height);
  return sized && copied;
}

bool CImage32::Copy(const CImage32* src) { return src ? Copy(*src) : false; }

bool CImage32::MoveFrom(CImage32& src) {
  if (&src == this) return true;
  // Storage can be handed over only when this image holds nothing foreign and src's pixels are its
  // own buffer. Otherwise, for example when src sits on its inline pixel, the pixels are copied.
  const bool ownsHere = pixels == buffer_.get() || pixels == &inline_;
  const bool ownsThere = src.buffer_ && src.pixels == src.buffer_.get();
  if (!ownsHere || !ownsThere) return Copy(src);
  // Moving into buffer_ releases this image's old buffer.
  buffer_ = std::move(src.buffer_);
  pixels = src.pixels;
  // Copies the size fields from CImageBase so they match the adopted buffer.
  static_cast<CImageBase&>(*this) = static_cast<const CImageBase&>(src);
  // src is left as a valid 1 x 1 image on its own inline pixel.
  src.UseInlinePixel();
  return true;
}

// ---------------------------------------------------------------------------
// Addresses

TBpp32* CImage32::PixelAddress(int x, int y) {
  if (!Inside(x, y) || !pixels) return nullptr;
  // Rows are indexed by width rather than stride, so pixel (3, 2) of a 10-wide image is element
  // 23.
  return pixels + static_cast<size_t>(y) * static_cast<size_t>(width) + x;
}

const TBpp32* CImage32::PixelAddress(int x, int y) const {
  if (!Inside(x, y) || !pixels) return nullptr;
  return pixels + static_cast<size_t>(y) * static_cast<size_t>(width) + x;
}

TBpp32* CImage32::PixelAddressNC(int x, int y) {
  // No checks: x and y must be inside and pixels must be set.
  return pixels + static_cast<size_t>(y) * static_cast<size_t>(width) + x;
}

const TBpp32* CImage32::PixelAddressNC(int x, int y) const {
  return pixels + static_cast<size_t>(y) * static_cast<size_t>(width) + x;
}

// ---------------------------------------------------------------------------
// Pixel writes

void CImage32::PixelSet(int x, int y, TBpp32 v) {
  if (TBpp32* p = PixelAddress(x, y)) *p = v;
}

void CImage32::PixelSet(int x, int y, TBpp32 v, uint8_t op) {
  // Blends v onto the existing pixel with strength op.
  if (TBpp32* p = PixelAddress(x, y)) sarn::PixelSet(p, &v, op);
}

void CImage32::PixelSetAdd(int x, int y, TBpp32 v, uint8_t op) {
  if (TBpp32* p = PixelAddress(x, y)) sarn::PixelSetAdd(p, &v, op);
}

void CImage32::PixelSetBlack(int x, int y, uint8_t op) {
  if (TBpp32* p = PixelAddress(x, y)) sarn::PixelSetDA(p, &kOpaqueBlack, op);
}

void CImage32::PixelSetDA(int x, int y, TBpp32 v, uint8_t op) {
  TBpp32* p = PixelAddress(x, y);
  if (!p) return;
  // The destination pixel decides the case. A clear one takes v, with alpha scaled by op: op 127
  // and v.a 255 give 128 * 255 / 256 = 127. An opaque v at full op replaces the pixel. An opaque
  // destination gets the ordinary blend. Two partly transparent pixels go through
  // sarn::PixelSetDA.
  if (p->a == 0) {
    *p = v;
    if (op != 255) p->a = static_cast<uint8_t>((op + 1) * v.a / 256);
  } else if (v.a == 255 && op == 255) {
    *p = v;
  } else if (p->a == 255) {
    sarn::PixelSet(p, &v, op);
  } else {
    sarn::PixelSetDA(p, &v, op);
  }
}

void CImage32::PixelSetPA(int x, int y, TBpp32 v, uint8_t op) {
  TBpp32* p = PixelAddress(x, y);
  // Only pixels that already have some alpha are drawn on, so clear areas stay clear.
  if (p && p->a != 0) sarn::PixelSet(p, &v, op);
}

void CImage32::PixelSetAA(int fx, int fy, TBpp32 v) {
  // fx and fy are 16.16 fixed point. u and w hold the top 8 bits of each fraction.
  const int x = fx >> 16;
  const int y = fy >> 16;
  const int u = (fx >> 8) & 255;
  const int w = (fy >> 8) & 255;
  // The four weights split the colour bilinearly. fx 0x18000 (1.5) with fy 0 gives u 128: pixel 1
  // gets 127 and pixel 2 gets 128.
  PixelSet(x, y, v, static_cast<uint8_t>(Div255((255 - u) * (255 - w))));
  // The neighbours of a pixel at the largest coordinate do not exist.
  if (x < std::numeric_limits<int>::max())
    PixelSet(x + 1, y, v, static_cast<uint8_t>(Div255(u * (255 - w))));
  if (y < std::numeric_limits<int>::max()) {
    PixelSet(x, y + 1, v, static_cast<uint8_t>(Div255((255 - u) * w)));
    if (x < std::numeric_limits<int>::max())
      PixelSet(x + 1, y + 1, v, static_cast<uint8_t>(Div255(u * w)));
  }
}

// ---------------------------------------------------------------------------
// Pixel reads

TBpp32 CImage32::PixelGet(int x, int y) const {
  const TBpp32* p = PixelAddress(x, y);
  return p ? *p : TBpp32();
}

int CImage32::PixelGetY(int x, int y) const {
  const TBpp32* p = PixelAddress(x, y);
  return p ? ARGB2Y(*p) : 0;
}

TBpp32 CImage32::PixelGetLoop(int x, int y) const {
  if (!pixels) return TBpp32();
  // Coordinates wrap into the image through IMod, so a tiled read never leaves it.
  const int lx = IMod(x, static_cast<unsigned long>(width));
  const int ly = IMod(y, static_cast<unsigned long>(height));
  return pixels[static_cast<size_t>(ly) * static_cast<size_t>(width) + lx];
}

TBpp32 CImage32::PixelGetAverage2x2(int x, int y) const {
  // The whole 2 x 2 block must fit. A block at the last column or row returns the default pixel
  // instead of a partial average.
  if (x < 0 || y < 0 || x >= width - 1 || y >= height - 1 || !pixels) return TBpp32();
  return PixelGetAverage2x2NC(x, y);
}

TBpp32 CImage32::PixelGetAverage2x2NC(int x, int y) const {
  return sarn::PixelGetAverage2x2(pixels + static_cast<size_t>(y) * static_cast<size_t>(width) + x,
                                  width);
}

bool CImage32::PixelGet2x2(int x, int y, TBpp32* p00, TBpp32* p10, TBpp32* p01, TBpp32* p11) const {
  if (x >= 0 && y >= 0 && x < width - 1 && y < height - 1 && pixels) {
    PixelGet2x2NC(x, y, p00, p10, p01, p11);
    return true;
  }
  // Blocks hanging one pixel over any edge, from x -1 to width - 1, are read pixel by pixel, with
  // default pixels where they fall outside, and return true. Anything further out returns false.
  // An image without pixels also ends here and returns four default pixels.
  if (x >= width || y >= height || x < -1 || y < -1) return false;
  *p00 = PixelGet(x, y);
  *p10 = PixelGet(x + 1, y);
  *p01 = PixelGet(x, y + 1);
  *p11 = PixelGet(x + 1, y + 1);
  return true;
}

void CImage32::PixelGet2x2NC(int x, int y, TBpp32* p00, TBpp32* p10, TBpp32* p01, TBpp32* p11) const {
  // p[width] is the same column one row down, because rows are exactly width pixels long.
  const TBpp32* p = PixelAddressNC(x, y);
  *p00 = p[0];
  *p10 = p[1];
  *p01 = p[width];
  *p11 = p[width + 1];
}

// ---------------------------------------------------------------------------
// Fills

bool CImage32::Fill(TBpp32 v) {
  // A value of four equal bytes (clear, white, black) is a byte fill, which the C
  // library does faster than a loop of words; the compositor clears its buffers
  // this way every pass.
  const uint32_t word = v.Word();
  // 0xFFFFFFFF has low byte 0xFF, and 0xFF * 0x01010101 reproduces the word, so it is filled with
  // memset. 0xFF404040 would need 0x40404040, so it takes the word loop.
  const bool bytes = word == (word & 0xFFu) * 0x01010101u;
  for (int y = 0; y < height; ++y) {
    TBpp32* row = PixelAddress(0, y);
    if (!row) continue;
    if (bytes) {
      std::memset(static_cast<void*>(row), static_cast<int>(word & 0xFFu), size_t(width) * sizeof(TBpp32));
    } else {
      std::fill_n(row, width, v);
    }
  }
  return true;
}

bool CImage32::Fill(int x, int y, int w, int h, TBpp32 v) {
  // kFillSet at 255 replaces the pixels. The op form below blends v with kFillBlend instead.
  CFillInfo<TBpp32> info{kFillSet, 255, v};
  return Fill(&info, x, y, w, h);
}

bool CImage32::Fill(int x, int y, int w, int h, TBpp32 v, uint8_t op) {
  CFillInfo<TBpp32> info{kFillBlend, op, v};
  return Fill(&info, x, y, w, h);
}

bool CImage32::Fill(TBpp32 v, uint8_t op) { return Fill(0, 0, width, height, v, op); }

bool CImage32::Fill(CFillInfo<TBpp32>* info, int x, int y, int w, int h) {
  const TClipSize size{width, height};
  TClipFillInfo r{x, y, w, h};
  // Returns false when the rectangle lies wholly outside. Each clipped row is then filled from its
  // column r.x.
  if (!ClipFillInfo(&size, &r)) return false;
  for (int i = 0; i < r.h; ++i) {
    if (TBpp32* row = PixelAddress(0, r.y + i)) sarn::Fill(info, row, r.x, r.w);
  }
  return true;
}

bool CImage32::Fill(CFillInfo<TBpp32>* info) { return Fill(info, 0, 0, width, height); }

bool CImage32::Fill(TBpp32 a, TBpp32 b) {
  for (int y = 0; y < height; ++y) {
    TBpp32 c = a;
    // Row y gets b blended over a with strength y * 255 / height. For a height of 4 the rows get
    // 0, 63, 127 and 191, so the last row never becomes pure b.
    sarn::PixelSet(&c, &b, static_cast<uint8_t>(static_cast<int64_t>(y) * 255 / height));
    if (TBpp32* row = PixelAddress(0, y)) std::fill_n(row, width, c);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Blits

template <class Src>
bool CImage32::BltFrom(CBltInfo<TBpp32>* info, int x, int y, const Src* src, int sx, int sy, int w,
                       int h) {
  if (!src) return false;
  const TClipSize ss{src->width, src->height};
  const TClipSize ds{width, height};
  TClipBltInfo r{sx, sy, w, h, x, y};
  // Returns false when nothing of the source rectangle lands inside this image.
  if (!ClipBltInfo(&ss, &ds, &r)) return false;
  if constexpr (std::is_same_v<Src, CImage32>) {
    // A blit within one image reads rows it has already written, and a block copy of
    // overlapping memory is undefined: go through a copy of the source block.
    if (src == this) {
      CImage32 block;
      // block is a different image, so filling it takes the row path. The second Blt then reads
      // only from block.
      if (!block.Resize(r.w, r.h)) return false;
      CBltInfo<TBpp32> copy;
      block.Blt(&copy, 0, 0, src, r.srcX, r.srcY, r.w, r.h);
      return Blt(info, r.dstX, r.dstY, &block, 0, 0, r.w, r.h);
    }
  }
  for (int i = 0; i < r.h; ++i) {
    // Rows are addressed from pixel 0, and the kernel gets srcX and dstX as offsets within them.
    sarn::Blt(info, src->PixelAddress(0, r.srcY + i), r.srcX, PixelAddress(0, r.dstY + i), r.dstX,
              r.w);
  }
  return true;
}

bool CImage32::Blt(CBltInfo<TBpp32>* info, int x, int y, const CImage32* src, int sx, int sy, int w,
                   int h) {
  return BltFrom(info, x, y, src, sx, sy, w, h);
}
bool CImage32::Blt(CBltInfo<TBpp32>* info, int x, int y, const CImage8* src, int sx, int sy, int w,
                   int h) {
  return BltFrom(info, x, y, src, sx, sy, w, h);
}
bool CImage32::Blt(CBltInfo<TBpp32>* info, int x, int y, const CImage1* src, int sx, int sy, int w,
                   int h) {
  return BltFrom(info, x, y, src, sx, sy, w, h);
}
bool CImage32::Blt(CBltInfo<TBpp32>* info, int x, int y, const CImage32* src) {
  return src && BltFrom(info, x, y, src, 0, 0, src->width, src->height);
}
bool CImage32::Blt(CBltInfo<TBpp32>* info, int x, int y, const CImage8* src) {
  return src && BltFrom(info, x, y, src, 0, 0, src->width, src->height);
}
bool CImage32::Blt(CBltInfo<TBpp32>* info, int x, int y, const CImage1* src) {
  return src && BltFrom(info, x, y, src, 0, 0, src->width, src->height);
}

bool CImage32::Blt(int x, int y, const CImage32* src) {
  CBltInfo<TBpp32> info;
  return Blt(&info, x, y, src);
}

bool CImage32::Blt(int x, int y, const CImage32* src, int sx, int sy, int w, int h) {
  CBltInfo<TBpp32> info;
  return Blt(&info, x, y, src, sx, sy, w, h);
}

bool CImage32::Blt(const NRECT* r, const CImage32* src) {
  if (!r) return false;
  CBltInfo<TBpp32> info;
  // The same rectangle is copied from src into the same place here.
  return Blt(&info, r->x, r->y, src, r->x, r->y, r->width, r->height);
}

bool CImage32::Blt(int x, int y, const CImage32* src, uint8_t op) {
  CBltInfo<TBpp32> info;
  // Sets a normal blit with opacity op.
  info.type = kBltNormal;
  info.opacity = op;
  return Blt(&info, x, y, src);
}

bool CImage32::Blt(int x, int y, const CImage32* src, int sx, int sy, int w, int h, uint8_t op) {
  CBltInfo<TBpp32> info;
  info.type = kBltNormal;
  info.opacity = op;
  return Blt(&info, x, y, src, sx, sy, w, h);
}

// ---------------------------------------------------------------------------
// Stretched blits

template <class Src>
bool CImage32::BltStrFrom(CBltInfo<TBpp32>* info, double dx, double dy, double dw, double dh,
                          const Src* src, double sx, double sy, double sw, double sh) {
  if (!src || !info) return false;
  // Non-finite input is refused before any clipping arithmetic.
  for (double v : {dx, dy, dw, dh, sx, sy, sw, sh}) {
    if (!std::isfinite(v)) return false;
  }
  const TClipSize ss{src->width, src->height};
  const TClipSize ds{width, height};
  TClipBltStrInfo r{sx, sy, sw, sh, dx, dy, dw, dh};
  // Clipping supplies the trimmed rectangles and ratioX and ratioY, the source distance covered
  // per destination pixel.
  if (!ClipBltStrInfo(&ss, &ds, &r)) return false;
  // The 16.16 positions below hold at most 32767 pixels; larger values are refused
  // rather than wrapped.
  constexpr double kFixedLimit = 2147483647.0;
  // A ratio of 2 gives a step of 131072: two source pixels per destination pixel in 16.16.
  // Negative values, NaN or values beyond the int range fail the check below and return false.
  const double stepXd = std::trunc(65536.0 * r.ratioX);
  const double stepYd = std::trunc(65536.0 * r.ratioY);
  const double posXd = std::trunc(65536.0 * r.srcX);
  const double posYd = std::trunc(65536.0 * r.srcY);
  for (double v : {stepXd, stepYd, posXd, posYd}) {
    if (!(v >= 0.0 && v <= kFixedLimit)) return false;
  }
  // With subStep set, every sample is shifted by 512 / 65536, a 128th of a pixel, on both axes.
  const int64_t sub = info->subStep ? 512 : 0;
  const int64_t stepX = static_cast<int64_t>(stepXd);
  const int64_t stepY = static_cast<int64_t>(stepYd);
  const int64_t posX = static_cast<int64_t>(posXd) + sub;
  int64_t posY = static_cast<int64_t>(posYd) + sub;

  const int64_t dstX = static_cast<int64_t>(std::trunc(r.dstX));
  // A start column outside the image draws nothing but still reports success.
  if (dstX < 0 || dstX >= width) return true;
  int64_t count = std::min(static_cast<int64_t>(std::trunc(std::min(r.dstW, kFixedLimit))),
                           static_cast<int64_t>(width) - dstX);
  if (count <= 0) return true;
  // Every sampled position must lie inside the source row and fit 16.16. Rounding
  // and the sub-step can push the last samples past the edge: those pixels sample
  // the last source pixel instead of reading beyond the row.
  const int64_t maxPos = std::min<int64_t>(static_cast<int64_t>(src->width) * 65536 - 1,
                                           std::numeric_limits<int32_t>::max());
  // maxPos is the last 16.16 position inside the source row, and inside counts the samples at or
  // below it. Source width 10 gives maxPos 655359. With posX 0 and step 131072 that is 655359 /
  // 131072 + 1 = 5 samples (columns 0, 2, 4, 6, 8), so a count of 6 leaves one sample for the
  // tail.
  int64_t inside = count;
  if (posX > maxPos) {
    inside = 0;
  } else if (stepX > 0) {
    // A step of 0 keeps every sample at posX, so all samples are inside once posX is.
    inside = std::min(count, (maxPos - posX) / stepX + 1);
  }
  const int64_t tail = count - inside;
  const int srcW = static_cast<int>(std::trunc(std::min(r.srcW, kFixedLimit)));

  const double yBegin = std::max(std::trunc(r.dstY), 0.0);
  const double yEnd = std::min(std::trunc(r.dstY + r.dstH), static_cast<double>(height));
  for (int64_t y = static_cast<int64_t>(yBegin); y < static_cast<int64_t>(yEnd); ++y) {
    // The row is taken before posY advances, so the first destination row samples the starting
    // position. Once the source height is reached, the remaining destination rows are left
    // untouched.
    const int64_t srcRow = posY >> 16;
    posY += stepY;
    if (srcRow >= src->height) break;
    const auto* srcLine = src->PixelAddress(0, static_cast<int>(srcRow));
    TBpp32* dstLine = PixelAddress(0, static_cast<int>(y));
    if (!srcLine || !dstLine) continue;
    if (inside > 0) {
      sarn::BltStr(info, srcLine, dstLine, static_cast<int>(dstX), static_cast<int>(inside),
                   static_cast<int>(posX), srcW, static_cast<int>(stepX));
    }
    // Tail pixels repeat the last source column: they start at maxPos with a step of 0.
    if (tail > 0) {
      sarn::BltStr(info, srcLine, dstLine, static_cast<int>(dstX + inside), static_cast<int>(tail),
                   static_cast<int>(maxPos), srcW, 0);
    }
  }
  return true;
}

bool CImage32::BltStr(CBltInfo<TBpp32>* info, double dx, double dy, double dw, double dh,
                      const CImage32* src, double sx, double sy, double sw, double sh) {
  return BltStrFrom(info, dx, dy, dw, dh, src, sx, sy, sw, sh);
}
bool CImage32::BltStr(CBltInfo<TBpp32>* info, double dx, double dy, double dw, double dh,
                      const CImage8* src, double sx, double sy, double sw, double sh) {
  return BltStrFrom(info, dx, dy, dw, dh, src, sx, sy, sw, sh);
}
bool CImage32::BltStr(CBltInfo<TBpp32>* info, double dx, double dy, double dw, double dh,
                      const CImage1* src, double sx, double sy, double sw, double sh) {
  return BltStrFrom(info, dx, dy, dw, dh, src, sx, sy, sw, sh);
}

bool CImage32::BltStr(CBltInfo<TBpp32>* info, double dx, double dy, double dw, double dh,
                      const CImage32* src) {
  // Stretches the whole source into the given destination rectangle.
  return src && BltStrFrom(info, dx, dy, dw, dh, src, 0.0, 0.0, src->width, src->height);
}

bool CImage32::BltStr(double dx, double dy, double dw, double dh, const CImage32* src) {
  CBltInfo<TBpp32> info;
  return BltStr(&info, dx, dy, dw, dh, src);
}

bool CImage32::BltStr(const CImage32* src) {
  CBltInfo<TBpp32> info;
  // Stretches src over this whole image.
  return BltStr(&info, 0.0, 0.0, width, height, src);
}

// ---------------------------------------------------------------------------
// Filters

bool CImage32::Filter(int x, int y, int w, int h, TFilterType t, TBpp32 v) {
  const TClipSize size{width, height};
  TClipFillInfo r{x, y, w, h};
  if (!ClipFillInfo(&size, &r)) return false;
  for (int i = 0; i < r.h; ++i) {
    TBpp32* row = PixelAddress(0, r.y + i);
    if (!row) continue;
    // The filter is applied to each pixel of the clipped rectangle, one at a time.
    for (int j = r.x; j < r.x + r.w; ++j) FilterPixel(&row[j], t, v);
  }
  return true;
}

bool CImage32::Filter(TFilterType t, TBpp32 v) { return Filter(0, 0, width, height, t, v); }

// ---------------------------------------------------------------------------
// Lines and shapes

bool CImage32::DrawXLine(int x0, int x1, int y, TBpp32 v, uint8_t op) {
  TBpp32* row = PixelAddress(0, y);
  if (!row) return false;
  // Both ends are inclusive and may come in either order. From 5 to -3 on a 4-wide image this
  // gives columns 0 to 3.
  const int lo = std::max(std::min(x0, x1), 0);
  const int hi = std::min(std::max(x0, x1), width - 1);
  if (lo > hi) return false;
  CFillInfo<TBpp32> info{kFillBlendDA, op, v};
  sarn::Fill(&info, row, lo, hi - lo + 1);
  return true;
}

bool CImage32::DrawYLine(int x, int y0, int y1, TBpp32 v, uint8_t op) {
  if (x < 0 || x >= width) return false;
  const int lo = std::max(std::min(y0, y1), 0);
  const int hi = std::min(std::max(y0, y1), height - 1);
  if (lo > hi) return false;
  for (int y = lo; y <= hi; ++y) {
    TBpp32* p = PixelAddress(x, y);
    if (!p) continue;
    // Opaque pixels take the plain blend, and pixels with any transparency take sarn::PixelSetDA.
    if (p->a == 255) {
      sarn::PixelSet(p, &v, op);
    } else {
      sarn::PixelSetDA(p, &v, op);
    }
  }
  return true;
}

bool CImage32::DrawXLineAA(double x0, double x1, int y, TBpp32 v, uint8_t op) {
  TBpp32* row = PixelAddress(0, y);
  if (!row || !std::isfinite(x0) || !std::isfinite(x1)) return false;
  CFillInfo<TBpp32> info{kFillSet, op, v};
  // The span ends are clamped first, so FillAA always receives ends within a few pixels of the
  // row.
  FillAA(&info, row, width, ClampSpanEnd(x0, width), ClampSpanEnd(x1, width));
  return true;
}

bool CImage32::DrawYLineAA(int x, double y0, double y1, TBpp32 v, uint8_t op) {
  if (x < 0 || x >= width || !std::isfinite(y0) || !std::isfinite(y1)) return false;
  double lo = std::min(y0, y1);
  double hi = std::max(y0, y1);
  // Returns false when the span misses every row.
  if (hi < 0.0 || lo >= height) return false;
  // A top end above the image covers row 0 from its top; clamping keeps the strength
  // of row 0 within 0..op.
  lo = std::max(lo, 0.0);
  // Clamping to height + 1 keeps the int conversions below in range for huge ends.
  hi = std::min(hi, height + 1.0);
  const int first = static_cast<int>(lo);
  const int hiRow = static_cast<int>(hi);
  const int last = std::min(hiRow, height - 1);
  // For lo 2.25 and hi 4.5 at op 255: first 2, hiRow 4, fracLo 63 and fracHi 127. Row 2 is drawn
  // at 192, row 3 at 255 and row 4 at 127.
  const int fracLo = static_cast<int>((lo - std::trunc(lo)) * 255.0);
  const int fracHi = static_cast<int>((hi - std::trunc(hi)) * 255.0);
  // A span such as 2.25 to 2.75 draws once, at 191 - 63 = 128. When hi is beyond the last row, the
  // row is covered from lo to its bottom, which gives 255 - fracLo.
  if (first == last) {
    // A span within one row draws with its coverage of that row.
    const int cover = hiRow == first ? fracHi - fracLo : 255 - fracLo;
    PixelSetDA(x, first, v, static_cast<uint8_t>(std::max(cover, 0) * op / 255));
    return true;
  }
  // When hiRow is past the last row, that last row keeps the full op.
  for (int i = first; i <= last; ++i) {
    int o = op;
    if (i == first) {
      o = (255 - fracLo) * op / 255;
    } else if (i == hiRow) {
      o = fracHi * op / 255;
    }
    PixelSetDA(x, i, v, static_cast<uint8_t>(o));
  }
  return true;
}

bool CImage32::FillCircle(double cx, double cy, double r, TBpp32 v, uint8_t op, bool aa) {
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r)) return false;
  if (r <= 0.0) return false;
  // Returns false for a radius of 0 or less, and for a circle wholly outside the image.
  if (cx + r < 0.0 || cy + r < 0.0 || cx - r > width || cy - r > height) return false;
  const double top = std::max(std::trunc(cy - r), 0.0);
  const double bottom = std::min(std::trunc(cy + r), height - 1.0);
  CFillInfo<TBpp32> info{aa ? kFillSet : kFillBlendDA, op, v};
  for (int y = static_cast<int>(top); y <= static_cast<int>(bottom); ++y) {
    // Each row is measured at its integer y, so the chord is 2 * sqrt(r * r - dy * dy). With the
    // centre at (10, 10) and radius 3, row 10 covers columns 7 to 13, while rows 7 and 13 have e =
    // 0 and are skipped.
    const double dy = y - cy;
    const double e = r * r - dy * dy;
    if (e <= 0.0) continue;
    const double s = std::sqrt(e);
    TBpp32* row = PixelAddress(0, y);
    if (!row) continue;
    // The anti-aliased path sets fractional coverage at the ends through FillAA. The plain path
    // blends whole pixels between the truncated ends.
    if (aa) {
      FillAA(&info, row, width, ClampSpanEnd(cx - s, width), ClampSpanEnd(cx + s, width));
    } else {
      const double l = std::max(std::trunc(cx - s), 0.0);
      const double rr = std::min(std::trunc(cx + s), width - 1.0);
      if (l > rr) continue;
      sarn::Fill(&info, row, static_cast<int>(l), static_cast<int>(rr) - static_cast<int>(l) + 1);
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// Checkers and flattening

bool CImage32::FillChecker(int x, int y, int w, int h, TBpp32 c1, TBpp32 c2, int size, int offsetX,
                           int offsetY) {
  // The size must be positive for the cell mask and the half width.
  if (size <= 0) return false;
  const TClipSize clip{width, height};
  TClipFillInfo r{x, y, w, h};
  if (!ClipFillInfo(&clip, &r)) return false;
  // IMod brings the offsets into 0..size - 1 before they reach the mask.
  const int ox = IMod(offsetX, static_cast<unsigned long>(size));
  const int oy = IMod(offsetY, static_cast<unsigned long>(size));
  for (int i = r.y; i < r.y + r.h; ++i) {
    TBpp32* row = PixelAddress(0, i);
    if (!row) continue;
    for (int j = r.x; j < r.x + r.w; ++j) row[j] = CheckerColor(j, i, c1, c2, size, ox, oy);
  }
  return true;
}

bool CImage32::FillChecker(TBpp32 c1, TBpp32 c2, int size) {
  return FillChecker(0, 0, width, height, c1, c2, size, 0, 0);
}

bool CImage32::FillChecker(TBpp32 c1, TBpp32 c2, int size, int offsetX, int offsetY) {
  return FillChecker(0, 0, width, height, c1, c2, size, offsetX, offsetY);
}

bool CImage32::MergeColor(int x, int y, int w, int h, TBpp32 c) {
  const TClipSize clip{width, height};
  TClipFillInfo r{x, y, w, h};
  if (!ClipFillInfo(&clip, &r)) return false;
  // Each pixel of the clipped rectangle is flattened onto c.
  for (int i = r.y; i < r.y + r.h; ++i) {
    TBpp32* row = PixelAddress(0, i);
    if (!row) continue;
    for (int j = r.x; j < r.x + r.w; ++j) MergePixel(&row[j], c);
  }
  return true;
}

bool CImage32::MergeColor(TBpp32 c) { return MergeColor(0, 0, width, height, c); }

bool CImage32::MergeChecker(int x, int y, int w, int h, TBpp32 c1, TBpp32 c2, int size, int offsetX,
                            int offsetY) {
  if (size <= 0) return false;
  const TClipSize clip{width, height};
  TClipFillInfo r{x, y, w, h};
  if (!ClipFillInfo(&clip, &r)) return false;
  const int ox = IMod(offsetX, static_cast<unsigned long>(size));
  const int oy = IMod(offsetY, static_cast<unsigned long>(size));
  // A row's checker colours depend only on whether its y is in the first half of a
  // cell: both kinds of row are laid out once and merged under each row.
  std::vector<TBpp32> patterns(static_cast<size_t>(r.w) * 2);
  // rowKinds[0] and rowKinds[1] hold the same columns with c1 and c2 swapped.
  TBpp32* const rowKinds[2] = {patterns.data(), patterns.data() + r.w};
  const int half = size / 2;
  for (int j = 0; j < r.w; ++j) {
    // As CheckerColor: c2 where exactly one axis is in the first half of its cell.
    const bool inX = ((r.x + j - ox) & (size - 1)) < half;
    rowKinds[0][j] = inX ? c2 : c1;
    rowKinds[1][j] = inX ? c1 : c2;
  }
  for (int i = r.y; i < r.y + r.h; ++i) {
    TBpp32* row = PixelAddress(0, i);
    if (!row) continue;
    // Rows in the first half of a cell take rowKinds[1]. This matches CheckerColor, which gives c2
    // only where exactly one axis is in its first half.
    const TBpp32* under = rowKinds[((i - oy) & (size - 1)) < half ? 1 : 0];
    TBpp32* d = row + r.x;
    // MergeUnderRowFast returns how many pixels it merged, and MergePixel finishes the rest from
    // that index.
    for (int j = MergeUnderRowFast(d, under, r.w); j < r.w; ++j) MergePixel(&d[j], under[j]);
  }
  return true;
}

bool CImage32::MergeChecker(TBpp32 c1, TBpp32 c2, int size) {
  return MergeChecker(0, 0, width, height, c1, c2, size, 0, 0);
}

bool CImage32::MergeChecker(TBpp32 c1, TBpp32 c2, int size, int offsetX, int offsetY) {
  return MergeChecker(0, 0, width, height, c1, c2, size, offsetX, offsetY);
}

void CImage32::DoPremultipliedAlpha() {
  for (int y = 0; y < height; ++y) {
    TBpp32* row = PixelAddress(0, y);
    if (!row) continue;
    for (int x = 0; x < width; ++x) {
      TBpp32& p = row[x];
      // Fully clear and fully opaque pixels are left as they are.
      if (p.a == 0 || p.a == 255) continue;
      // Alpha 128 with red 200 gives 25600 / 255, about 100.
      p.b = static_cast<uint8_t>(Div255(p.b * p.a));
      p.g = static_cast<uint8_t>(Div255(p.g * p.a));
      p.r = static_cast<uint8_t>(Div255(p.r * p.a));
    }
  }
}

void CImage32::RevertPremultipliedAlpha() {
  for (int y = 0; y < height; ++y) {
    TBpp32* row = PixelAddress(0, y);
    if (!row) continue;
    for (int x = 0; x < width; ++x) {
      TBpp32& p = row[x];
      if (p.a == 0 || p.a == 255) continue;
      // Divides by alpha / 255: alpha 128 with red 100 gives 100 / 0.502, about 199.2, which
      // becomes 199. The cap at 255 limits a channel that was larger than its alpha.
      const float f = static_cast<float>(p.a) / 255.0f;
      auto revert = [f](uint8_t c) {
        return static_cast<uint8_t>(std::min(255, static_cast<int>(static_cast<float>(c) / f)));
      };
      p.b = revert(p.b);
      p.g = revert(p.g);
      p.r = revert(p.r);
    }
  }
}

// ---------------------------------------------------------------------------
// Tests

bool CImage32::IsFlat(TBpp32 v) const {
  const uint32_t word = v.Word();
  for (int y = 0; y < height; ++y) {
    const TBpp32* row = PixelAddress(0, y);
    // A row without an address makes the test false, so an image without pixels is never flat.
    if (!row) return false;
    for (int x = 0; x < width; ++x) {
      if (row[x].Word() != word) return false;
    }
  }
  return true;
}

bool CImage32::IsFlat(TBpp32* v) const {
  const TBpp32* first = PixelAddress(0, 0);
  // v is written before the test and keeps the first pixel even when the test fails.
  if (!first) return false;
  *v = *first;
  return IsFlat(*v);
}

bool CImage32::IsNULL() const {
  for (int y = 0; y < height; ++y) {
    const TBpp32* row = PixelAddress(0, y);
    // Rows without an address are skipped, so an image without pixels counts as empty.
    if (!row) continue;
    for (int x = 0; x < width; ++x) {
      if (row[x].a != 0) return false;
    }
  }
  return true;
}

bool CImage32::IsSame(const CImage32* other) const {
  if (!other || other->width != width || other->height != height) return false;
  // Two images without pixels are the same; one with pixels and one without are not.
  if (!pixels || !other->pixels) return pixels == other->pixels;
  // Rows are exactly width pixels long, so the pixel data is one contiguous block.
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(TBpp32);
  return std::memcmp(pixels, other->pixels, bytes) == 0;
}

bool CImage32::IncludeTransparency() const {
  for (int y = 0; y < height; ++y) {
    const TBpp32* row = PixelAddress(0, y);
    if (!row) continue;
    for (int x = 0; x < width; ++x) {
      // Any alpha below 255 counts as transparency. An image without pixels has none.
      if (row[x].a != 255) return true;
    }
  }
  return false;
}

}  // namespace sarn
