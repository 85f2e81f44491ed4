#pragma once
// Blits between flat and tiled images: the road of every stroke from the brush buffer
// to the layer, of every canvas redraw and of every layer merge.
//
// Each template clips the rectangle against both images, walks it row by row, brings
// the rows of tiled images into a row buffer (CachePush / CachePop) and hands the two
// rows to a row kernel. They differ in which side is tiled, in which row buffer they
// use, in which source rows they skip, and in whether they record the changed area:
//
//   BltT       flat -> tiled    shared row buffer; no row is skipped
//   BltP       tiled -> flat    reads the tiles in place; grows changed
//   BltTT      tiled -> tiled   shared buffers or line cache cacheIndex of both
//   BltPP      flat -> flat     row addresses only
//   BltAnyway  flat or tiled -> flat, written against the row protocol; skips rows
//              without storage only for the two normal blends (6 and 28)
//   BltStrP    stretched tiled -> flat, shared row buffer
//   BltMask    8-bit tiled source through an 8-bit tiled mask -> tiled
//
// The source-row skip rule (BltP, BltTT, BltStrP, BltMask): a row of a tiled source
// without any tile under the span reads as zero, so it is skipped whenever the blend
// code leaves a destination unchanged under a zero source (SkipableOp). Copy and the
// other codes for which that does not hold process every row.
//
// Worker threads: a caller that splits a blit over n workers gives each a copy of the
// descriptor with cacheIndex set to its number and its own band of destination rows,
// and allocates every destination tile first (TileAllocPosRect), because CachePop
// creates tiles without a lock. BltTT then touches only line cache i of each tiled
// image, and BltP no row buffer at all; for both, a worker number without a line
// cache draws nothing.
//
// Every template returns false when the clipping leaves nothing (BltMask also when
// the mask and the source differ in size), true otherwise, also when every row was
// skipped. No template reads or writes outside an image, whatever rectangle it is
// given, and a blit from an image onto itself reads each source row before any write
// reaches it.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/raster/blt_info.h"
#include "engine/raster/blt_type.h"
#include "engine/raster/clip.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/image_view_win32.h"
#include "engine/raster/rect.h"
#include "engine/raster/row_kernels.h"

namespace sarn {

template <class T>
struct TIsImageTile : std::false_type {};
template <class I, int S, class P, class P2>
struct TIsImageTile<CImageTile<I, S, P, P2>> : std::true_type {};
template <class T>
inline constexpr bool kIsImageTile = TIsImageTile<std::remove_cv_t<T>>::value;

namespace tile_blt_detail {

template <class T>
int WidthOf(const T& img) {
  if constexpr (kIsImageTile<T>) {
    return img.Width();
  } else {
    return img.width;
  }
}

template <class T>
int HeightOf(const T& img) {
  if constexpr (kIsImageTile<T>) {
    return img.Height();
  } else {
    return img.height;
  }
}

// The blit rectangle clipped against both images; false when nothing is left.
template <class TDst, class TSrc>
bool Clip(const TDst& dst, int dx, int dy, const TSrc& src, int sx, int sy, int w, int h, TClipBltInfo* r) {
  const TClipSize srcSize{WidthOf(src), HeightOf(src)};
  const TClipSize dstSize{WidthOf(dst), HeightOf(dst)};
  *r = TClipBltInfo{sx, sy, w, h, dx, dy};
  return ClipBltInfo(&srcSize, &dstSize, r);
}

// Whether two tiled images are one object (they then share their row buffers).
template <class A, class B>
bool SameTile(const A& a, const B& b) {
  if constexpr (std::is_same_v<std::remove_cv_t<A>, std::remove_cv_t<B>>) {
    return &a == &b;
  } else {
    return false;
  }
}

// Whether two flat images share their pixels (one image, possibly seen through a
// base class).
template <class A, class B>
bool SameFlat(const A& a, const B& b) {
  return a.pixels != nullptr && static_cast<const void*>(a.pixels) == static_cast<const void*>(b.pixels);
}

// Row order of a blit within one image: a block moved downward is walked bottom to
// top, so that every source row is read before the blit writes over it.
inline int RowAt(int k, int h, bool bottomUp) { return bottomUp ? h - 1 - k : k; }

// A private row buffer as wide as a tiled image's own, for a source that would
// otherwise share its row buffer with the destination.
template <class TTile>
std::vector<typename TTile::PixelType> PrivateRow(const TTile& img) {
  using P = typename TTile::PixelType;
  const size_t bytes = static_cast<size_t>(img.Cols()) * TTile::kRowBytes;
  return std::vector<P>((bytes + sizeof(P) - 1) / sizeof(P));
}

// The row buffer a tiled image lends to a blit: its shared buffer for -1, else its
// line cache of that number (null when there is none).
template <class TTile>
typename TTile::PixelType* RowBuffer(const TTile& img, int32_t cacheIndex) {
  return cacheIndex == -1 ? img.SharedBuffer() : img.LineCache(cacheIndex);
}

// The row kernel run straight on the tile rows under the span, one 128-pixel
// segment at a time, with a zero segment standing in for a missing tile. The kernel
// sees the pixels a push into the row buffer would have given it, and the pixels are
// read once instead of being copied first; a row kernel is per pixel, so splitting
// the span at tile edges changes no result.
template <class P, class TTile, class DP>
void BltFromTileRow(const CBltInfo<P>* info, const TTile& src, int sx, int y, int w, DP* d, int dx) {
  using SP = typename TTile::PixelType;
  static constexpr int kTile = TTile::kTileSize;
  alignas(16) static constexpr unsigned char kZeroSegment[TTile::kRowBytes] = {};
  const int row = y / kTile;
  const size_t offset = static_cast<size_t>(y % kTile) * TTile::kRowBytes;
  const int end = sx + w;
  for (int x = sx; x < end;) {
    const int col = x / kTile;
    const int segEnd = std::min(end, (col + 1) * kTile);
    const unsigned char* bits = src.TileBits(col, row);
    const auto* seg = reinterpret_cast<const SP*>(bits != nullptr ? bits + offset : kZeroSegment);
    // The same tile's next row is read by the next row of the walk, after the other
    // tiles of this one: a segment is too short for the processor's own prefetch to
    // get ahead of it, and the first loads of each segment otherwise wait on memory.
    if (bits != nullptr && y % kTile + 1 < kTile) {
      for (size_t b = 0; b < TTile::kRowBytes; b += 64) __builtin_prefetch(bits + offset + TTile::kRowBytes + b);
    }
    Blt(info, seg, x - col * kTile, d, dx + (x - sx), segEnd - x);
    x = segEnd;
  }
}

}  // namespace tile_blt_detail

// Tiled source onto a flat destination, the canvas composite. For each row drawn,
// changed grows by the points (dx, y) and (dx + w + 1, y): two columns more than were
// written. The source rows are read from the tiles in place, so no row buffer is
// written; cacheIndex still decides which blits draw (-1, or a line cache that
// exists), as for the blits that do use it.
template <class TDst, class TSrc>
bool BltP(CBltInfo<typename TDst::PixelType>* info, TDst* dst, int dx, int dy, const TSrc& src, int sx,
          int sy, int w, int h) {
  static_assert(!kIsImageTile<TDst> && kIsImageTile<TSrc>, "BltP draws a tiled image onto a flat one");
  if (info == nullptr || dst == nullptr) return false;
  TClipBltInfo r;
  if (!tile_blt_detail::Clip(*dst, dx, dy, src, sx, sy, w, h, &r)) return false;
  if (r.h <= 0) return true;

  // A negative cache index other than -1, or one without a line cache, draws nothing.
  if (tile_blt_detail::RowBuffer(src, info->cacheIndex) == nullptr) return true;
  const bool skipable = SkipableOp(info->type);
  for (int i = 0; i < r.h; ++i) {
    const int srcRow = r.srcY + i;
    const int y = r.dstY + i;
    if (skipable && !src.IsLineAllocated(r.srcX, srcRow, r.w)) continue;
    auto* d = dst->PixelAddress(0, y);
    if (d == nullptr) continue;
    tile_blt_detail::BltFromTileRow(info, src, r.srcX, srcRow, r.w, d, r.dstX);
    info->changed.Add(r.dstX, y);
    info->changed.Add(r.dstX + r.w + 1, y);
  }
  return true;
}

// Tiled onto tiled, any depth pair. The destination row is written back with
// CachePop, which creates tiles only for segments that end up non-zero.
template <class TDst, class TSrc>
bool BltTT(CBltInfo<typename TDst::PixelType>* info, TDst& dst, int dx, int dy, const TSrc& src, int sx,
           int sy, int w, int h) {
  static_assert(kIsImageTile<TDst> && kIsImageTile<TSrc>, "BltTT blits between tiled images");
  if (info == nullptr) return false;
  TClipBltInfo r;
  if (!tile_blt_detail::Clip(dst, dx, dy, src, sx, sy, w, h, &r)) return false;
  if (r.h <= 0) return true;

  typename TDst::PixelType* dbuf = tile_blt_detail::RowBuffer(dst, info->cacheIndex);
  typename TSrc::PixelType* sbuf = tile_blt_detail::RowBuffer(src, info->cacheIndex);
  if (dbuf == nullptr || sbuf == nullptr) return true;

  // Within one image the source row needs a buffer of its own.
  std::vector<typename TSrc::PixelType> own;
  bool bottomUp = false;
  if (tile_blt_detail::SameTile(dst, src)) {
    own = tile_blt_detail::PrivateRow(src);
    sbuf = own.data();
    bottomUp = r.dstY > r.srcY;
  }
  const bool skipable = SkipableOp(info->type);
  for (int k = 0; k < r.h; ++k) {
    const int i = tile_blt_detail::RowAt(k, r.h, bottomUp);
    const int srcRow = r.srcY + i;
    const int y = r.dstY + i;
    if (skipable && !src.IsLineAllocated(r.srcX, srcRow, r.w)) continue;
    const auto* s = src.CachePush(sbuf, r.srcX, srcRow, r.w);
    if (s == nullptr) continue;
    auto* d = dst.CachePush(dbuf, r.dstX, y, r.w);
    if (d == nullptr) continue;
    Blt(info, s, r.srcX, d, r.dstX, r.w);
    dst.CachePop(d, r.dstX, y, r.w);
  }
  return true;
}

// Flat source onto a tiled destination through its shared row buffer. No row is
// skipped; cacheIndex is not read and changed not touched.
template <class TDst, class TSrc>
bool BltT(CBltInfo<typename TDst::PixelType>* info, TDst& dst, int dx, int dy, const TSrc* src, int sx,
          int sy, int w, int h) {
  static_assert(kIsImageTile<TDst> && !kIsImageTile<TSrc>, "BltT draws a flat image onto a tiled one");
  if (info == nullptr || src == nullptr) return false;
  TClipBltInfo r;
  if (!tile_blt_detail::Clip(dst, dx, dy, *src, sx, sy, w, h, &r)) return false;
  if (r.h <= 0) return true;

  typename TDst::PixelType* buf = dst.SharedBuffer();
  if (buf == nullptr) return true;
  for (int i = 0; i < r.h; ++i) {
    const int y = r.dstY + i;
    const auto* s = src->PixelAddress(0, r.srcY + i);
    if (s == nullptr) continue;
    auto* d = dst.CachePush(buf, r.dstX, y, r.w);
    if (d == nullptr) continue;
    Blt(info, s, r.srcX, d, r.dstX, r.w);
    dst.CachePop(d, r.dstX, y, r.w);
  }
  return true;
}

// Flat onto flat on the row addresses alone.
template <class TDst, class TSrc>
bool BltPP(CBltInfo<typename TDst::PixelType>* info, TDst* dst, int dx, int dy, const TSrc* src, int sx,
           int sy, int w, int h) {
  static_assert(!kIsImageTile<TDst> && !kIsImageTile<TSrc>, "BltPP blits between flat images");
  if (info == nullptr || dst == nullptr || src == nullptr) return false;
  TClipBltInfo r;
  if (!tile_blt_detail::Clip(*dst, dx, dy, *src, sx, sy, w, h, &r)) return false;
  if (r.h <= 0) return true;

  using SrcPixel = std::remove_cv_t<std::remove_pointer_t<decltype(src->PixelAddress(0, 0))>>;
  // Within one image each source row is read from a copy, in an order that reads it
  // before it is overwritten.
  std::vector<SrcPixel> own;
  bool bottomUp = false;
  if (tile_blt_detail::SameFlat(*dst, *src)) {
    own.resize((static_cast<size_t>(src->stride) + sizeof(SrcPixel) - 1) / sizeof(SrcPixel));
    bottomUp = r.dstY > r.srcY;
  }
  for (int k = 0; k < r.h; ++k) {
    const int i = tile_blt_detail::RowAt(k, r.h, bottomUp);
    const SrcPixel* s = src->PixelAddress(0, r.srcY + i);
    auto* d = dst->PixelAddress(0, r.dstY + i);
    if (s == nullptr || d == nullptr) continue;
    if (!own.empty()) {
      std::memcpy(own.data(), s, static_cast<size_t>(src->stride));
      s = own.data();
    }
    Blt(info, s, r.srcX, d, r.dstX, r.w);
  }
  return true;
}

// Flat destination, flat or tiled source, written against the row protocol. Rows of
// a tiled source without storage are skipped only for the normal blends 6 and 28, so
// every other code processes them (an AND clears the destination there). Line caches
// and changed are not used.
template <class TDst, class TSrc>
bool BltAnyway(CBltInfo<typename TDst::PixelType>* info, TDst& dst, int dx, int dy, TSrc& src, int sx, int sy,
               int w, int h) {
  static_assert(!kIsImageTile<TDst>, "BltAnyway draws onto a flat image");
  if (info == nullptr) return false;
  TClipBltInfo r;
  if (!tile_blt_detail::Clip(dst, dx, dy, src, sx, sy, w, h, &r)) return false;
  if (r.h <= 0) return true;

  const bool normal = info->type == kBltNormal || info->type == kBltNormalDA;
  if constexpr (kIsImageTile<TSrc>) {
    typename TSrc::PixelType* buf = src.SharedBuffer();
    if (buf == nullptr) return true;
    for (int i = 0; i < r.h; ++i) {
      const int srcRow = r.srcY + i;
      const int y = r.dstY + i;
      if (normal && !src.IsLineAllocated(r.srcX, srcRow, r.w)) continue;
      const auto* s = src.CachePush(buf, r.srcX, srcRow, r.w);
      if (s == nullptr) continue;
      auto* d = dst.CachePush(r.dstX, y, r.w);
      if (d == nullptr) continue;
      Blt(info, s, r.srcX, d, r.dstX, r.w);
      dst.CachePop(d, r.dstX, y, r.w);
    }
  } else {
    using SrcPixel = std::remove_cv_t<std::remove_pointer_t<decltype(src.CachePush(0, 0, 0))>>;
    std::vector<SrcPixel> own;
    bool bottomUp = false;
    if (tile_blt_detail::SameFlat(dst, src)) {
      own.resize((static_cast<size_t>(src.stride) + sizeof(SrcPixel) - 1) / sizeof(SrcPixel));
      bottomUp = r.dstY > r.srcY;
    }
    for (int k = 0; k < r.h; ++k) {
      const int i = tile_blt_detail::RowAt(k, r.h, bottomUp);
      const int y = r.dstY + i;
      const SrcPixel* s = src.CachePush(r.srcX, r.srcY + i, r.w);
      if (s == nullptr) continue;
      if (!own.empty()) {
        std::memcpy(own.data(), s, static_cast<size_t>(src.stride));
        s = own.data();
      }
      auto* d = dst.CachePush(r.dstX, y, r.w);
      if (d == nullptr) continue;
      Blt(info, s, r.srcX, d, r.dstX, r.w);
      dst.CachePop(d, r.dstX, y, r.w);
    }
  }
  return true;
}

// Stretched blit of the source rectangle (sx, sy, sw, sh) onto (dx, dy, dw, dh) of a
// 32-bit flat image, through the source's shared row buffer. Positions are 16.16
// fixed point, started 512 (1/128 pixel) further on when subStep is set. Only codes
// 0, 6 and 28 have stretched kernels. changed is not touched.
template <class TDst, class TSrc>
bool BltStrP(CBltInfo<TBpp32>* info, TDst* dst, double dx, double dy, double dw, double dh, const TSrc& src,
             double sx, double sy, double sw, double sh) {
  static_assert(!kIsImageTile<TDst> && kIsImageTile<TSrc>, "BltStrP draws a tiled image onto a flat one");
  static_assert(std::is_same_v<typename TDst::PixelType, TBpp32>, "stretched kernels write 32-bit rows");
  if (info == nullptr || dst == nullptr) return false;
  const TClipSize srcSize{src.Width(), src.Height()};
  const TClipSize dstSize{dst->width, dst->height};
  TClipBltStrInfo r{sx, sy, sw, sh, dx, dy, dw, dh, 0.0, 0.0};
  if (!ClipBltStrInfo(&srcSize, &dstSize, &r)) return false;
  // Values that no pixel position can come from (not a number, infinite) leave
  // nothing to draw.
  for (double v : {r.srcX, r.srcY, r.srcW, r.dstX, r.dstY, r.dstW, r.dstH, r.ratioX, r.ratioY}) {
    if (!std::isfinite(v)) return false;
  }
  // The clipped destination lies inside the image; the clamps only guard the
  // conversions to integers.
  const auto toInt = [](double v, int64_t lo, int64_t hi) {
    return std::clamp<int64_t>(static_cast<int64_t>(std::clamp<double>(std::trunc(v), -9.0e15, 9.0e15)), lo,
                               hi);
  };
  const int64_t y0 = toInt(r.dstY, 0, dst->height);
  const int64_t y1 = toInt(r.dstY + r.dstH, 0, dst->height);
  if (y0 >= y1) return true;
  const int64_t x0 = toInt(r.dstX, 0, dst->width);
  int64_t count = std::min<int64_t>(toInt(r.dstW, 0, dst->width), dst->width - x0);

  const int64_t sub = info->subStep ? 512 : 0;
  const int64_t maxFixed = INT32_MAX;
  const int64_t xStart = toInt(r.srcX * 65536.0, 0, maxFixed) + sub;
  const int64_t xStep = toInt(r.ratioX * 65536.0, 0, maxFixed);
  int64_t yPos = toInt(r.srcY * 65536.0, 0, maxFixed) + sub;
  const int64_t yStep = toInt(r.ratioY * 65536.0, 0, maxFixed);
  // Every sample stays inside the source row, and every position inside the 32-bit
  // fixed-point range the kernels count in.
  const int64_t lastFixed = std::min<int64_t>((static_cast<int64_t>(src.Width()) << 16) - 1, maxFixed);
  if (xStart > lastFixed) return true;
  if (xStep > 0) count = std::min<int64_t>(count, (lastFixed - xStart) / xStep + 1);
  if (count <= 0) return true;

  // The span brought in: the clipped source span, widened to every pixel sampled.
  const int64_t spanX = toInt(r.srcX, 0, src.Width());
  const int64_t spanW = toInt(r.srcW, 0, src.Width());
  const int64_t firstPixel = xStart >> 16;
  const int64_t lastPixel = (xStart + (count - 1) * xStep) >> 16;
  const int64_t pushX = std::min(spanX, firstPixel);
  const int64_t pushEnd = std::min<int64_t>(std::max(spanX + spanW, lastPixel + 1), src.Width());
  const int pushW = static_cast<int>(pushEnd - pushX);

  typename TSrc::PixelType* buf = src.SharedBuffer();
  if (buf == nullptr) return true;
  const bool skipable = SkipableOp(info->type);
  for (int64_t y = y0; y < y1; ++y, yPos += yStep) {
    const int64_t srcRow = yPos >> 16;
    if (srcRow >= src.Height()) break;
    const int row = static_cast<int>(srcRow);
    if (skipable && !src.IsLineAllocated(static_cast<int>(pushX), row, pushW)) continue;
    const auto* s = src.CachePush(buf, static_cast<int>(pushX), row, pushW);
    TBpp32* d = dst->PixelAddress(0, static_cast<int>(y));
    if (s == nullptr || d == nullptr) continue;
    BltStr(info, s, d, static_cast<int>(x0), static_cast<int>(count), static_cast<int>(xStart),
           static_cast<int>(spanW), static_cast<int>(xStep));
  }
  return true;
}

// An 8-bit tiled source drawn through an 8-bit tiled mask of the same size onto a
// tiled destination. Rows without mask tiles are never drawn.
template <class TDst>
bool BltMask(CBltInfo<typename TDst::PixelType>* info, TDst& dst, int dx, int dy, const CImageTile8& src,
             int sx, int sy, int w, int h, const CImageTile8& mask) {
  static_assert(kIsImageTile<TDst>, "BltMask draws onto a tiled image");
  if (info == nullptr) return false;
  if (mask.Width() != src.Width() || mask.Height() != src.Height()) return false;
  TClipBltInfo r;
  if (!tile_blt_detail::Clip(dst, dx, dy, src, sx, sy, w, h, &r)) return false;
  if (r.h <= 0) return true;

  typename TDst::PixelType* dbuf = dst.SharedBuffer();
  TBpp8* sbuf = src.SharedBuffer();
  TBpp8* mbuf = mask.SharedBuffer();
  if (dbuf == nullptr || sbuf == nullptr || mbuf == nullptr) return true;
  // A source or mask that is the destination itself reads through a buffer of its own.
  std::vector<TBpp8> ownSrc;
  std::vector<TBpp8> ownMask;
  bool bottomUp = false;
  if (tile_blt_detail::SameTile(dst, src)) {
    ownSrc = tile_blt_detail::PrivateRow(src);
    sbuf = ownSrc.data();
    bottomUp = r.dstY > r.srcY;
  }
  if (tile_blt_detail::SameTile(dst, mask)) {
    ownMask = tile_blt_detail::PrivateRow(mask);
    mbuf = ownMask.data();
    bottomUp = r.dstY > r.srcY;
  }
  const bool skipable = SkipableOp(info->type);
  for (int k = 0; k < r.h; ++k) {
    const int i = tile_blt_detail::RowAt(k, r.h, bottomUp);
    const int srcRow = r.srcY + i;
    const int y = r.dstY + i;
    if (skipable && !src.IsLineAllocated(r.srcX, srcRow, r.w)) continue;
    if (!mask.IsLineAllocated(r.srcX, srcRow, r.w)) continue;
    const TBpp8* s = src.CachePush(sbuf, r.srcX, srcRow, r.w);
    const TBpp8* m = mask.CachePush(mbuf, r.srcX, srcRow, r.w);
    if (s == nullptr || m == nullptr) continue;
    auto* d = dst.CachePush(dbuf, r.dstX, y, r.w);
    if (d == nullptr) continue;
    BltMask(info, s, r.srcX, d, r.dstX, r.w, m);
    dst.CachePop(d, r.dstX, y, r.w);
  }
  return true;
}

// The instances the program uses, compiled once in tile_blt.cpp.
extern template bool BltP(CBltInfo<TBpp32>*, CImageViewWin32*, int, int, const CImageTile32&, int, int, int,
                          int);
extern template bool BltP(CBltInfo<TBpp32>*, CImageViewWin32*, int, int, const CImageTile8&, int, int, int,
                          int);
extern template bool BltP(CBltInfo<TBpp32>*, CImageViewWin32*, int, int, const CImageTile1&, int, int, int,
                          int);
extern template bool BltP(CBltInfo<TBpp32>*, CImage32*, int, int, const CImageTile32&, int, int, int, int);
extern template bool BltP(CBltInfo<TBpp32>*, CImage32*, int, int, const CImageTile8&, int, int, int, int);
extern template bool BltP(CBltInfo<TBpp32>*, CImage32*, int, int, const CImageTile1&, int, int, int, int);
extern template bool BltP(CBltInfo<TBpp8>*, CImage8*, int, int, const CImageTile8&, int, int, int, int);

extern template bool BltT(CBltInfo<TBpp32>*, CImageTile32&, int, int, const CImage32*, int, int, int, int);
extern template bool BltT(CBltInfo<TBpp32>*, CImageTile32&, int, int, const CImage8*, int, int, int, int);
extern template bool BltT(CBltInfo<TBpp8>*, CImageTile8&, int, int, const CImage8*, int, int, int, int);
extern template bool BltT(CBltInfo<TBpp8>*, CImageTile8&, int, int, const CImage32*, int, int, int, int);
extern template bool BltT(CBltInfo<TBpp1>*, CImageTile1&, int, int, const CImage1*, int, int, int, int);
extern template bool BltT(CBltInfo<TBpp1>*, CImageTile1&, int, int, const CImage8*, int, int, int, int);
extern template bool BltT(CBltInfo<TBpp1>*, CImageTile1&, int, int, const CImage32*, int, int, int, int);

extern template bool BltTT(CBltInfo<TBpp32>*, CImageTile32&, int, int, const CImageTile32&, int, int, int,
                           int);
extern template bool BltTT(CBltInfo<TBpp32>*, CImageTile32&, int, int, const CImageTile8&, int, int, int,
                           int);
extern template bool BltTT(CBltInfo<TBpp32>*, CImageTile32&, int, int, const CImageTile1&, int, int, int,
                           int);
extern template bool BltTT(CBltInfo<TBpp8>*, CImageTile8&, int, int, const CImageTile8&, int, int, int, int);
extern template bool BltTT(CBltInfo<TBpp8>*, CImageTile8&, int, int, const CImageTile32&, int, int, int, int);
extern template bool BltTT(CBltInfo<TBpp8>*, CImageTile8&, int, int, const CImageTile1&, int, int, int, int);
extern template bool BltTT(CBltInfo<TBpp1>*, CImageTile1&, int, int, const CImageTile1&, int, int, int, int);
extern template bool BltTT(CBltInfo<TBpp1>*, CImageTile1&, int, int, const CImageTile8&, int, int, int, int);
extern template bool BltTT(CBltInfo<TBpp1>*, CImageTile1&, int, int, const CImageTile32&, int, int, int, int);

extern template bool BltPP(CBltInfo<TBpp32>*, CImage32*, int, int, const CImage8*, int, int, int, int);
extern template bool BltPP(CBltInfo<TBpp32>*, CImageViewWin32*, int, int, const CImage8*, int, int, int, int);
extern template bool BltPP(CBltInfo<TBpp8>*, CImage8*, int, int, const CImage1*, int, int, int, int);

extern template bool BltAnyway(CBltInfo<TBpp32>*, CImage32&, int, int, CImageTile32&, int, int, int, int);
extern template bool BltAnyway(CBltInfo<TBpp32>*, CImage32&, int, int, CImageTile8&, int, int, int, int);
extern template bool BltAnyway(CBltInfo<TBpp32>*, CImage32&, int, int, CImageTile1&, int, int, int, int);
extern template bool BltAnyway(CBltInfo<TBpp32>*, CImageViewWin32&, int, int, CImageTile8&, int, int, int,
                               int);
extern template bool BltAnyway(CBltInfo<TBpp32>*, CImageViewWin32&, int, int, CImage8&, int, int, int, int);
extern template bool BltAnyway(CBltInfo<TBpp32>*, CImageViewWin32&, int, int, CImage32&, int, int, int, int);

extern template bool BltStrP(CBltInfo<TBpp32>*, CImageViewWin32*, double, double, double, double,
                             const CImageTile32&, double, double, double, double);
extern template bool BltStrP(CBltInfo<TBpp32>*, CImage32*, double, double, double, double,
                             const CImageTile32&, double, double, double, double);
extern template bool BltStrP(CBltInfo<TBpp32>*, CImage32*, double, double, double, double, const CImageTile8&,
                             double, double, double, double);
extern template bool BltStrP(CBltInfo<TBpp32>*, CImage32*, double, double, double, double, const CImageTile1&,
                             double, double, double, double);

extern template bool BltMask(CBltInfo<TBpp32>*, CImageTile32&, int, int, const CImageTile8&, int, int, int,
                             int, const CImageTile8&);
extern template bool BltMask(CBltInfo<TBpp8>*, CImageTile8&, int, int, const CImageTile8&, int, int, int, int,
                             const CImageTile8&);
extern template bool BltMask(CBltInfo<TBpp1>*, CImageTile1&, int, int, const CImageTile8&, int, int, int, int,
                             const CImageTile8&);

}  // namespace sarn
