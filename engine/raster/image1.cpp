/*
 * Implements CImage1's packed storage, bit-level pixel access, fills, blits and whole-byte tests.
 * Storage is either a buffer from NImageMalloc owned by buffer_ or the single inline byte
 * installed by UseInlinePixel, so pixels is null only after Free. Checked accessors test Inside
 * and pixels before indexing y * stride + x / 8. Blits clip once with ClipBltInfo and hand each
 * row, with its pixel offsets, to the row kernel sarn::Blt. Whole-image fills and tests cover
 * ByteCount bytes, so the spare bits of every row take part.
 */
#include "engine/raster/image1.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "engine/raster/bit_flags.h"
#include "engine/raster/bit_row.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/row_kernels.h"

namespace sarn {
namespace {

// Only the low bit of v decides: 1 or 3 give 0xFF, 0 or 2 give 0x00.
uint8_t FillByte(TBpp1 v) { return (v.v & 1) ? 0xFF : 0x00; }

// Coverage of the bit pair starting at bit of the two bytes c and e.
TBpp8 PairCoverage(uint8_t c, uint8_t e, int bit) {
  // All-clear and all-set byte pairs return without the table. Otherwise the two bits at bit of
  // each row are counted through BitFlagTable, and the sum times 64 is capped at 255, so a count
  // of 4 gives 255 rather than 256.
  if (c == 0 && e == 0) return TBpp8(0);
  if (c == 0xFF && e == 0xFF) return TBpp8(255);
  const CBITFLAGS& flags = BitFlagTable();
  const int n = static_cast<int>(flags.Count2((c >> bit) & 3) + flags.Count2((e >> bit) & 3));
  return TBpp8(static_cast<uint8_t>(std::min(n * 64, 255)));
}

}  // namespace

CImage1::CImage1() { UseInlinePixel(); }

CImage1::CImage1(int w, int h) {
  UseInlinePixel();
  Resize(w, h);
}

CImage1::CImage1(const CImage1& other) : CImageBase() {
  UseInlinePixel();
  Copy(other);
}

CImage1& CImage1::operator=(const CImage1& other) {
  Copy(other);
  return *this;
}

CImage1::~CImage1() = default;

// Makes the image 1 x 1 on the inline byte, so every method still has a pixel after a failed
// allocation.
void CImage1::UseInlinePixel() {
  pixels = &inline_;
  SetWidthHeight(1, 1, 0.125);
}

// Width and height are kept. With pixels null, checked reads return 0 and writes do nothing, and
// the next Resize reallocates even at the same size.
void CImage1::Free() {
  buffer_.reset();
  pixels = nullptr;
}

bool CImage1::Resize(int w, int h) {
  if (w == width && h == height && pixels) return true;
  // The old buffer is released before the new one is allocated, so the two never exist together.
  Free();
  w = std::max(w, 1);
  h = std::max(h, 1);
  // Rows are (w + 7) / 8 bytes, counted in 64 bits so a width near the int limit cannot overflow;
  // a width of 13 needs 2 bytes per row.
  void* p = NImageMalloc(ImageByteCount((static_cast<int64_t>(w) + 7) / 8, h));
  if (!p) {
    UseInlinePixel();
    return false;
  }
  buffer_.reset(p);
  pixels = static_cast<TBpp1*>(p);
  SetWidthHeight(w, h, 0.125);
  return true;
}

bool CImage1::Copy(const CImage1& src) {
  if (&src == this) return true;
  const bool sized = Resize(src.width, src.height);
  // After a failed resize the image is 1 x 1, and the clipped blit below copies only the source's
  // top-left pixel before false is returned.
  if (sized && src.pixels) {
    // Whole rows, spare bits included, so that the copy IsSame as its source.
    std::memcpy(pixels, src.pixels, ByteCount());
    return true;
  }
  CBltInfo<TBpp1> info;
  const bool copied = Blt(&info, 0, 0, &src, 0, 0, src.width, src.height);
  return sized && copied;
}

bool CImage1::Copy(const CImage1* src) { return src ? Copy(*src) : false; }

// ---------------------------------------------------------------------------
// Addresses

TBpp1* CImage1::PixelAddress(int x, int y) {
  // x >> 3 picks the byte: pixel 13 of row 2 is byte 1 of that row, bit 5.
  if (!Inside(x, y) || !pixels) return nullptr;
  return pixels + static_cast<size_t>(y) * static_cast<size_t>(stride) + (x >> 3);
}

const TBpp1* CImage1::PixelAddress(int x, int y) const {
  if (!Inside(x, y) || !pixels) return nullptr;
  return pixels + static_cast<size_t>(y) * static_cast<size_t>(stride) + (x >> 3);
}

TBpp1* CImage1::PixelAddress(int x, int y, int* bit) {
  TBpp1* p = PixelAddress(x, y);
  if (p && bit) *bit = x & 7;
  return p;
}

TBpp1* CImage1::PixelAddressY(int y) { return PixelAddress(0, y); }

const TBpp1* CImage1::PixelAddressY(int y) const { return PixelAddress(0, y); }

// ---------------------------------------------------------------------------
// Pixel access

void CImage1::PixelSet(int x, int y, TBpp1 v) {
  if (Inside(x, y) && pixels) PixelSetNC(x, y, v);
}

void CImage1::PixelSetNC(int x, int y, TBpp1 v) {
  TBpp1& b = pixels[static_cast<size_t>(y) * static_cast<size_t>(stride) + (x >> 3)];
  // No bounds check: the caller guarantees (x, y) is inside and pixels exist. The mask must select
  // bit x & 7, the bit PixelGet reads.
  const auto mask = static_cast<uint8_t>(BitFlags()[kBitFlagsBit + (x & 7)]);
  b.v = static_cast<uint8_t>((v.v & 1) ? (b.v | mask) : (b.v & ~mask));
}

void CImage1::PixelSetDA(int x, int y, TBpp1 v, uint8_t op) {
  // A 1-bit pixel has no partial coverage: op 0..127 leaves it unchanged, and op 128..255 writes
  // it.
  if (op >= 128) PixelSet(x, y, v);
}

void CImage1::PixelSet8(int x, int y, uint8_t v) {
  if (TBpp1* p = PixelAddress(x, y)) p->v = v;
}

TBpp1 CImage1::PixelGet(int x, int y) const {
  const TBpp1* p = PixelAddress(x, y);
  return TBpp1(p ? static_cast<uint8_t>((p->v >> (x & 7)) & 1) : 0);
}

uint8_t CImage1::PixelGet8(int x, int y) const {
  const TBpp1* p = PixelAddress(x, y);
  return p ? p->v : 0;
}

TBpp1 CImage1::PixelGetLoop(int x, int y) const {
  return PixelGet(IMod(x, static_cast<unsigned long>(width)), IMod(y, static_cast<unsigned long>(height)));
}

TBpp8 CImage1::PixelGetAverage2x2(int x, int y) const {
  uint8_t c = 0;
  uint8_t e = 0;
  // Outside the columns both bytes stay 0, so the result is 0. On the last row e stays 0, so only
  // row y counts.
  if (x >= 0 && x < width) {
    c = PixelGet8(x, y);
    if (y < height - 1) e = PixelGet8(x, y + 1);
  }
  return PairCoverage(c, e, x & 7);
}

TBpp8 CImage1::PixelGetAverage2x2NC(int x, int y) const {
  // Reads the byte one stride further on, so y must be below height - 1 and x inside the row.
  const TBpp1* p = pixels + static_cast<size_t>(y) * static_cast<size_t>(stride) + (x >> 3);
  return PairCoverage(p[0].v, p[stride].v, x & 7);
}

// ---------------------------------------------------------------------------
// Fills

bool CImage1::Fill(TBpp1 v) {
  if (pixels) NMemSet(pixels, FillByte(v), ByteCount());
  return true;
}

bool CImage1::Fill(int x, int y, int w, int h, TBpp1 v) {
  const TClipSize size{width, height};
  TClipFillInfo r{x, y, w, h};
  if (!ClipFillInfo(&size, &r)) return false;
  for (int i = 0; i < r.h; ++i) {
    if (TBpp1* row = PixelAddressY(r.y + i)) {
      // v.v is compared with 1 exactly, so a v of 3 clears the rectangle.
      BitFill(reinterpret_cast<unsigned char*>(row), r.x, r.w, v.v == 1, ropCopy);
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// Blits

template <class Src>
bool CImage1::BltFrom(CBltInfo<TBpp1>* info, int x, int y, const Src* src, int sx, int sy, int w, int h) {
  if (!src) return false;
  const TClipSize ss{src->width, src->height};
  const TClipSize ds{width, height};
  TClipBltInfo r{sx, sy, w, h, x, y};
  if (!ClipBltInfo(&ss, &ds, &r)) return false;
  if constexpr (std::is_same_v<Src, CImage1>) {
    // Overlapping runs of one image: go through a copy of the source block.
    if (src == this) {
      // block is a separate image, so its own Blt takes the row path. The second Blt then reads
      // from block and never from this image.
      CImage1 block;
      if (!block.Resize(r.w, r.h)) return false;
      CBltInfo<TBpp1> copy;
      block.Blt(&copy, 0, 0, src, r.srcX, r.srcY, r.w, r.h);
      return Blt(info, r.dstX, r.dstY, &block, 0, 0, r.w, r.h);
    }
  }
  for (int i = 0; i < r.h; ++i) {
    // Each source row is addressed from pixel 0, and the kernel receives srcX and dstX as pixel
    // offsets within the rows.
    sarn::Blt(info, src->PixelAddress(0, r.srcY + i), r.srcX, PixelAddressY(r.dstY + i), r.dstX, r.w);
  }
  return true;
}

bool CImage1::Blt(CBltInfo<TBpp1>* info, int x, int y, const CImage1* src, int sx, int sy, int w, int h) {
  return BltFrom(info, x, y, src, sx, sy, w, h);
}
bool CImage1::Blt(CBltInfo<TBpp1>* info, int x, int y, const CImage8* src, int sx, int sy, int w, int h) {
  return BltFrom(info, x, y, src, sx, sy, w, h);
}
bool CImage1::Blt(CBltInfo<TBpp1>* info, int x, int y, const CImage32* src, int sx, int sy, int w, int h) {
  return BltFrom(info, x, y, src, sx, sy, w, h);
}
bool CImage1::Blt(CBltInfo<TBpp1>* info, int x, int y, const CImage1* src) {
  return src && BltFrom(info, x, y, src, 0, 0, src->width, src->height);
}
bool CImage1::Blt(CBltInfo<TBpp1>* info, int x, int y, const CImage8* src) {
  return src && BltFrom(info, x, y, src, 0, 0, src->width, src->height);
}
bool CImage1::Blt(CBltInfo<TBpp1>* info, int x, int y, const CImage32* src) {
  return src && BltFrom(info, x, y, src, 0, 0, src->width, src->height);
}

bool CImage1::Blt(int x, int y, const CImage1* src) {
  CBltInfo<TBpp1> info;
  return Blt(&info, x, y, src);
}

bool CImage1::Blt(int x, int y, const CImage1* src, int sx, int sy, int w, int h) {
  CBltInfo<TBpp1> info;
  return Blt(&info, x, y, src, sx, sy, w, h);
}

// ---------------------------------------------------------------------------
// Tests

bool CImage1::IsFlat(TBpp1 v) const {
  // Spare bits must match as well. For an image with pixels, Fill(v) followed by IsFlat(v) returns
  // true.
  if (!pixels) return false;
  const uint8_t b = FillByte(v);
  const size_t n = ByteCount();
  for (size_t i = 0; i < n; ++i) {
    if (pixels[i].v != b) return false;
  }
  return true;
}

bool CImage1::IsFlat(TBpp1* v) const {
  // v takes bit 0 of the first byte and is written even when the test that follows fails.
  if (!pixels) return false;
  *v = TBpp1(static_cast<uint8_t>(pixels[0].v & 1));
  return IsFlat(*v);
}

bool CImage1::IsFlat() const {
  TBpp1 v;
  return IsFlat(&v);
}

bool CImage1::IsNULL() const { return IsFlat(TBpp1(0)); }

bool CImage1::IsSame(const CImage1* other) const {
  if (!other || other->width != width || other->height != height) return false;
  // Two freed images count as the same; a freed image and one with pixels do not.
  if (!pixels || !other->pixels) return pixels == other->pixels;
  return std::memcmp(pixels, other->pixels, ByteCount()) == 0;
}

}  // namespace sarn
