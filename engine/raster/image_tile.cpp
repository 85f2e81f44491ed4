#include "engine/raster/image_tile.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "engine/raster/blt1.h"
#include "engine/raster/blt32.h"
#include "engine/raster/blt8.h"
#include "engine/raster/clip.h"
#include "engine/raster/fill.h"
#include "engine/util/memory_shortage.h"
#include "platform/worker_pool.h"

namespace sarn {

bool AnyByteNonZero(const unsigned char* p, size_t count) {
  // OR whole words together first: the loop has no early exit, so it vectorises, and
  // the row segments it sees are short (16 to 512 bytes).
  size_t i = 0;
  uint64_t acc = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    acc |= w;
  }
  for (; i < count; ++i) acc |= p[i];
  return acc != 0;
}

namespace {

constexpr int kTileShift = 7;
constexpr int kTileMask = 127;

// The packed row of a flat image, whatever its depth.
inline const TBpp32* FlatRow(const CImage32* img, int y) { return img->PixelAddress(0, y); }
inline const TBpp8* FlatRow(const CImage8* img, int y) { return img->PixelAddress(0, y); }
inline const TBpp1* FlatRow(const CImage1* img, int y) { return img->PixelAddressY(y); }

// A tile's image, its pixels still to come; null with the shortage noted, as a
// refused pixel buffer is, so that a command whose tile could not be made says so.
template <class TImage>
TImage* NewTileImage() {
  TImage* img = new (std::nothrow) TImage();
  if (!img) NoteMemoryShortage(sizeof(TImage));
  return img;
}

// Resizes a new tile image to 128 x 128 and hands back its pixels; the 32-bit tile
// resizes through its virtual Resize like any other CImage32.
template <class TImage>
unsigned char* SizeTile(TImage& img) {
  if (!img.Resize(128, 128) || img.width != 128 || img.height != 128 || !img.pixels) return nullptr;
  return reinterpret_cast<unsigned char*>(img.pixels);
}

}  // namespace

#define TILE_TEMPLATE template <class TImage, int TileSize, class TPixel, class TPixel2>
#define TILE CImageTile<TImage, TileSize, TPixel, TPixel2>

TILE_TEMPLATE
bool TILE::IsTileEmpty(const unsigned char* bits) {
  if constexpr (kIs32) {
    // Only the alphas count: transparent pixels with colour bytes are still empty.
    // Checked a row at a time, so that a tile with content is known at once; the
    // pixels of a row are ORed whole (which vectorises) and the alpha byte, the
    // highest of each little-endian pixel, read from the result.
    static_assert(std::endian::native == std::endian::little, "the alpha is the pixel's highest byte");
    for (int row = 0; row < kTileBytes; row += kRowBytes) {
      uint32_t acc = 0;
      for (int i = row; i < row + kRowBytes; i += 4) {
        uint32_t pixel;
        std::memcpy(&pixel, bits + i, 4);
        acc |= pixel;
      }
      if ((acc >> 24) != 0) return false;
    }
    return true;
  } else {
    return !AnyByteNonZero(bits, kTileBytes);
  }
}

TILE_TEMPLATE
void TILE::ReleaseAll() {
  Clear();
  ready_ = false;
  shared_.Reset();
  caches_.reset();
  cacheCount_ = 0;
  serial_.reset();
}

TILE_TEMPLATE
typename TILE::TTileSlot* TILE::MakeRowSlots(int row) {
  if (!ready_ || row < 0 || row >= rows_) return nullptr;
  // Threads creating their first tiles at once keep one list and one row each.
  TRowTable* table = table_.load(std::memory_order_acquire);
  if (!table) {
    TRowTable* made = new (std::nothrow) TRowTable[static_cast<size_t>(rows_)];
    if (!made) {
      NoteMemoryShortage(sizeof(TRowTable) * static_cast<size_t>(rows_));
      return nullptr;
    }
    for (int r = 0; r < rows_; ++r) made[r].store(nullptr, std::memory_order_relaxed);
    if (table_.compare_exchange_strong(table, made, std::memory_order_acq_rel)) {
      table = made;
    } else {
      delete[] made;
    }
  }
  TTileSlot* cells = table[row].load(std::memory_order_acquire);
  if (cells) return cells;
  TTileSlot* made = new (std::nothrow) TTileSlot[static_cast<size_t>(cols_)];
  if (!made) {
    NoteMemoryShortage(sizeof(TTileSlot) * static_cast<size_t>(cols_));
    return nullptr;
  }
  if (table[row].compare_exchange_strong(cells, made, std::memory_order_acq_rel)) return made;
  delete[] made;
  return cells;
}

TILE_TEMPLATE
int64_t TILE::StorageBytes() const {
  int64_t bytes = 0;
  if (table_.load(std::memory_order_acquire)) {
    bytes += int64_t(rows_) * int64_t(sizeof(TRowTable));
    for (int r = 0; r < rows_; ++r) bytes += RowSlots(r) ? int64_t(cols_) * int64_t(sizeof(TTileSlot)) : 0;
  }
  const int64_t row = static_cast<int64_t>(RowBufferBytes());
  if (shared_.Held()) bytes += row;
  for (int i = 0; i < cacheCount_; ++i) bytes += caches_[i].Held() ? row : 0;
  if (caches_) bytes += int64_t(cacheCount_) * int64_t(sizeof(CLazyBuffer));
  return bytes;
}

TILE_TEMPLATE
bool TILE::Resize(int width, int height) {
  Clear();
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_ && ready_) return true;

  ReleaseAll();
  width_ = height_ = cols_ = rows_ = tileCount_ = 0;

  const int64_t cols = (int64_t(width) + TileSize - 1) / TileSize;
  const int64_t rows = (int64_t(height) + TileSize - 1) / TileSize;
  const int64_t tiles = cols * rows;
  const int64_t rowBytes = cols * kRowBytes;
  if (tiles > kMaxTileCount || rowBytes > kMaxRowBufferBytes) return false;

  width_ = width;
  height_ = height;
  cols_ = static_cast<int>(cols);
  rows_ = static_cast<int>(rows);
  tileCount_ = static_cast<int>(tiles);
  ready_ = true;
  if (AllocateCacheOmp(kLineCacheCount)) return true;

  ReleaseAll();
  width_ = height_ = cols_ = rows_ = tileCount_ = 0;
  return false;
}

TILE_TEMPLATE
bool TILE::AllocateCacheOmp(int n) {
  caches_.reset();
  cacheCount_ = 0;
  // More caches than any worker pool would use is a caller's mistake, not a request
  // to honour.
  if (n < 0 || n > 1024) return false;
  std::unique_ptr<CLazyBuffer[]> caches(new (std::nothrow) CLazyBuffer[static_cast<size_t>(n)]);
  if (!caches) {
    // An image that cannot be sized for this counts as a shortage, as its tiles do.
    NoteMemoryShortage(sizeof(CLazyBuffer) * static_cast<size_t>(n));
    return false;
  }
  caches_ = std::move(caches);
  cacheCount_ = n;
  return true;
}

TILE_TEMPLATE
void TILE::DeleteSlot(TTileSlot& slot) {
  if (!slot.image) return;
  slot.image.reset();
  // A cursor may point into the tile just deleted.
  ResetSerial();
}

TILE_TEMPLATE
void TILE::Clear() {
  TRowTable* table = table_.exchange(nullptr, std::memory_order_acq_rel);
  if (!table) return;
  for (int r = 0; r < rows_; ++r) delete[] table[r].load(std::memory_order_relaxed);
  delete[] table;
  // The cursors may point into the tiles just deleted.
  ResetSerial();
}

TILE_TEMPLATE
void TILE::Free() {
  Clear();
  ReleaseAll();
}

TILE_TEMPLATE
TImage* TILE::TileAlloc(int col, int row) {
  if (!InGrid(col, row)) return nullptr;
  TTileSlot* cells = MakeRowSlots(row);
  if (!cells) return nullptr;
  TTileSlot& slot = cells[col];
  if (slot.image) return slot.image.get();
  std::unique_ptr<TImage> img(NewTileImage<TImage>());
  if (!img) return nullptr;
  unsigned char* bits = SizeTile(*img);
  if (!bits) return nullptr;
  std::memset(bits, 0, kTileBytes);
  slot.image = std::move(img);
  return slot.image.get();
}

TILE_TEMPLATE
void TILE::TileAllocPosRect(int x, int y, int w, int h) {
  NRECT r(x, y, w, h);
  r.Align(TileSize);
  r.Div(TileSize);
  if (r.height <= 0) return;
  for (int row = r.y; row < r.y + r.height; ++row) {
    for (int col = r.x; col < r.x + r.width; ++col) TileAlloc(col, row);
  }
}

TILE_TEMPLATE
void TILE::TileDelete(int col, int row) {
  if (!InGrid(col, row)) return;
  if (TTileSlot* cells = RowSlots(row)) DeleteSlot(cells[col]);
}

TILE_TEMPLATE
bool TILE::IsLineAllocated(int x, int y, int w) const {
  if (!ready_ || y < 0 || y >= height_) return false;
  const TTileSlot* cells = RowSlots(y >> kTileShift);
  if (!cells) return false;
  const int64_t first = x < 0 ? 0 : x / TileSize;
  const int64_t last = std::min<int64_t>((int64_t(x) + w) / TileSize, cols_ - 1);
  for (int64_t c = first; c <= last; ++c) {
    if (cells[c].image) return true;
  }
  return false;
}

TILE_TEMPLATE
typename TILE::PixelType* TILE::CachePush(PixelType* buf, int x, int y, int w) const {
  if (!buf || !ready_ || tileCount_ <= 0) return nullptr;
  int64_t sx = x;
  int64_t sw = w;
  if (sx < 0) {
    sw += sx;
    sx = 0;
    if (sw <= 0) return nullptr;
  }
  if (y < 0 || y >= height_) return nullptr;
  const int64_t end = std::min<int64_t>(sx + sw, width_);
  // The last segment is the one holding pixel end itself: an anti-aliased span may
  // touch the pixel just after its count.
  const int64_t first = std::min<int64_t>(sx / TileSize, cols_ - 1);
  const int64_t last = std::min<int64_t>(end / TileSize, cols_ - 1);
  auto* out = reinterpret_cast<unsigned char*>(buf);
  const TTileSlot* cells = RowSlots(y >> kTileShift);
  const size_t rowOffset = static_cast<size_t>(y & kTileMask) * kRowBytes;
  for (int64_t c = std::max<int64_t>(first, 0); c <= last; ++c) {
    unsigned char* seg = out + c * kRowBytes;
    if (const unsigned char* bits = cells ? cells[c].Bits() : nullptr) {
      std::memcpy(seg, bits + rowOffset, kRowBytes);
    } else {
      std::memset(seg, 0, kRowBytes);
    }
  }
  return buf;
}

TILE_TEMPLATE
bool TILE::CachePop(const void* buf, int x, int y, int w) {
  if (!buf || !ready_ || tileCount_ <= 0) return false;
  if (y < 0 || y >= height_) return false;
  const int64_t xe = int64_t(x) + w;
  if (xe <= 0) return false;
  const int64_t first = std::min<int64_t>(std::max(x, 0) / TileSize, cols_ - 1);
  const int64_t last = std::min<int64_t>(xe / TileSize, cols_ - 1);
  const auto* in = static_cast<const unsigned char*>(buf);
  const int row = y >> kTileShift;
  const size_t rowOffset = static_cast<size_t>(y & kTileMask) * kRowBytes;
  bool wrote = false;
  for (int64_t c = first; c <= last; ++c) {
    const unsigned char* seg = in + c * kRowBytes;
    unsigned char* bits = TileBits(static_cast<int>(c), row);
    if (!bits) {
      // Zeros over a missing tile are already what the image reads there.
      if (!AnyByteNonZero(seg, kRowBytes)) continue;
      TImage* tile = TileAlloc(static_cast<int>(c), row);
      if (!tile) continue;
      bits = reinterpret_cast<unsigned char*>(tile->pixels);
    }
    std::memcpy(bits + rowOffset, seg, kRowBytes);
    wrote = true;
  }
  return wrote;
}

TILE_TEMPLATE
bool TILE::FillRows(const CFillInfo<PixelType>* info, int x, int y, int w) {
  PixelType* buf = CachePush(SharedBuffer(), x, y, w);
  if (!buf) return false;
  sarn::Fill(info, buf, x, w);
  CachePop(buf, x, y, w);
  return true;
}

TILE_TEMPLATE
bool TILE::Fill(CFillInfo<PixelType>* info, int x, int y, int w, int h) {
  if (!info || !ready_) return false;
  TClipSize size{width_, height_};
  TClipFillInfo r{x, y, w, h};
  if (!ClipFillInfo(&size, &r)) return false;
  for (int row = r.y; row < r.y + r.h; ++row) FillRows(info, r.x, row, r.w);
  return true;
}

TILE_TEMPLATE
bool TILE::Fill(TBpp8 value)
  requires std::is_same_v<TPixel, TBpp8>
{
  if (!ready_) return false;
  if (value.v == 0) {
    Clear();
    return true;
  }
  for (int i = 0; i < tileCount_; ++i) {
    if (TImage* tile = TileAlloc(i % cols_, i / cols_)) std::memset(static_cast<void*>(tile->pixels), value.v, kTileBytes);
  }
  return true;
}

TILE_TEMPLATE
bool TILE::Blt(CBltInfo<PixelType>* info, int dx, int dy, CImageTile& src, int sx, int sy, int w, int h) {
  if (!info || !ready_ || !src.ready_) return false;
  TClipSize srcSize{src.width_, src.height_};
  TClipSize dstSize{width_, height_};
  TClipBltInfo r{sx, sy, w, h, dx, dy};
  if (!ClipBltInfo(&srcSize, &dstSize, &r)) return false;
  if (r.h <= 0) return true;

  // A blit of an image onto itself needs the source row apart from the destination.
  std::vector<unsigned char> ownRow;
  PixelType* srcBuf = src.SharedBuffer();
  if (&src == this) {
    ownRow.resize(static_cast<size_t>(cols_) * kRowBytes);
    srcBuf = reinterpret_cast<PixelType*>(ownRow.data());
  }
  const bool skipable = SkipableOp(info->type);
  // Moving a block down within one image walks bottom to top, so no source row is
  // read after it was overwritten.
  const bool upward = &src == this && r.dstY > r.srcY;
  for (int n = 0; n < r.h; ++n) {
    const int i = upward ? r.h - 1 - n : n;
    const int srcRow = r.srcY + i;
    const int dstRow = r.dstY + i;
    if (skipable && !src.IsLineAllocated(r.srcX, srcRow, r.w)) continue;
    const PixelType* s = src.CachePush(srcBuf, r.srcX, srcRow, r.w);
    PixelType* d = CachePush(SharedBuffer(), r.dstX, dstRow, r.w);
    if (!s || !d) continue;
    sarn::Blt(info, s, r.srcX, d, r.dstX, r.w);
    CachePop(d, r.dstX, dstRow, r.w);
  }
  return true;
}

TILE_TEMPLATE
bool TILE::DrawXLine(int x0, int x1, int y, PixelType colour, unsigned char alpha) {
  if (!ready_ || y < 0 || y >= height_) return false;
  const int lo = std::min(x0, x1);
  const int hi = std::max(x0, x1);
  if (hi < 0 || lo >= width_) return false;
  const int left = std::max(lo, 0);
  const int right = std::min(hi, width_ - 1);
  CFillInfo<PixelType> info;
  info.mode = kFillBlendDA;
  info.opacity = alpha;
  info.color = colour;
  FillRows(&info, left, y, right - left + 1);
  return true;
}

TILE_TEMPLATE
bool TILE::DrawXLineAbove(int x0, int x1, int y, PixelType colour, unsigned char alpha)
  requires std::is_same_v<TPixel, TBpp8>
{
  if (!ready_ || y < 0 || y >= height_) return false;
  const int lo = std::min(x0, x1);
  const int hi = std::max(x0, x1);
  if (hi < 0 || lo >= width_) return false;
  const int left = std::max(lo, 0);
  const int right = std::min(hi, width_ - 1);
  CFillInfo<PixelType> info;
  info.mode = kFillMax;
  info.opacity = alpha;
  info.color = colour;
  FillRows(&info, left, y, right - left + 1);
  return true;
}

TILE_TEMPLATE
bool TILE::DrawXLineAA(double x0, double x1, int y, PixelType colour, unsigned char alpha) {
  if (!ready_ || y < 0 || y >= height_) return false;
  if (!std::isfinite(x0) || !std::isfinite(x1)) return false;
  const double lo = std::min(x0, x1);
  const double hi = std::max(x0, x1);
  // The span pushed is computed on ends kept near the image, so that far-away ends
  // cannot overflow the integer positions; the kernel still gets the true ends.
  const double bound = static_cast<double>(width_) + 2.0;
  const double clo = std::clamp(lo, -2.0, bound);
  const double chi = std::clamp(hi, -2.0, bound);
  const int start = static_cast<int>(std::trunc(clo));
  const int n = static_cast<int>(std::trunc(chi - clo + 1.0));
  PixelType* buf = CachePush(SharedBuffer(), start, y, n);
  if (!buf) return true;
  CFillInfo<PixelType> info;
  info.mode = kFillSet;
  info.opacity = alpha;
  info.color = colour;
  FillAA(&info, buf, width_, lo, hi);
  CachePop(buf, start, y, n);
  return true;
}

TILE_TEMPLATE
unsigned char* TILE::TileAllocUncleared(int col, int row) {
  if (!InGrid(col, row)) return nullptr;
  TTileSlot* cells = MakeRowSlots(row);
  if (!cells) return nullptr;
  TTileSlot& slot = cells[col];
  if (!slot.image) {
    std::unique_ptr<TImage> img(NewTileImage<TImage>());
    if (!img) return nullptr;
    if (!SizeTile(*img)) return nullptr;
    slot.image = std::move(img);
  }
  return slot.Bits();
}

TILE_TEMPLATE
bool TILE::TileSwap(CImageTile& other, int col, int row) {
  if (!InGrid(col, row) || !other.InGrid(col, row) || cols_ != other.cols_ || rows_ != other.rows_) return false;
  TTileSlot* mine = RowSlots(row);
  TTileSlot* theirs = other.RowSlots(row);
  const bool held = (mine && mine[col].image) || (theirs && theirs[col].image);
  if (!held) return true;
  if (!mine) mine = MakeRowSlots(row);
  if (!theirs) theirs = other.MakeRowSlots(row);
  if (!mine || !theirs) return false;
  std::swap(mine[col].image, theirs[col].image);
  // A cursor of either image may point into the tile that left it.
  ResetSerial();
  other.ResetSerial();
  return true;
}

TILE_TEMPLATE
void TILE::CopyTileFrom(int col, int row, const unsigned char* bits) {
  // A new tile is written whole at once, so it is not cleared first.
  if (unsigned char* own = TileAllocUncleared(col, row)) std::memcpy(own, bits, kTileBytes);
}

TILE_TEMPLATE
bool TILE::Copy(const CImageTile& other) {
  if (&other == this) return ready_;
  if (!Resize(other.width_, other.height_)) return false;
  if (!other.table_.load(std::memory_order_acquire)) return true;
  // A large layer's copy is mostly allocations and first writes to fresh memory, so
  // with many tiles each worker creates and fills whole tile rows: creating a tile
  // touches only its own slot of the table.
  int count = 0;
  for (int r = 0; r < other.rows_; ++r) {
    const TTileSlot* cells = other.RowSlots(r);
    for (int c = 0; cells && c < other.cols_; ++c) count += cells[c].image != nullptr;
  }
  // A tile that cannot be had fails the copy: a copy with holes would pass for whole.
  std::atomic<bool> failed{false};
  auto copyRow = [&](int r) {
    for (int c = 0; c < other.cols_; ++c) {
      const unsigned char* bits = other.TileBits(c, r);
      if (!bits) continue;
      if (unsigned char* own = TileAllocUncleared(c, r)) {
        std::memcpy(own, bits, kTileBytes);
      } else {
        failed.store(true, std::memory_order_relaxed);
      }
    }
  };
  constexpr int kMinPoolTiles = 64;
  if (count < kMinPoolTiles || other.rows_ < 2) {
    for (int r = 0; r < other.rows_; ++r) copyRow(r);
  } else {
    CWorkerPool::Global().Run(other.rows_, copyRow);
  }
  if (failed.load()) {
    Clear();
    return false;
  }
  return true;
}

TILE_TEMPLATE
void TILE::Copy(int x, int y, CImageTile& other) {
  if (!ready_) return;
  const int oc = x / TileSize;
  const int orow = y / TileSize;
  if (&other == this) {
    // Shifting an image onto itself: move the tiles instead of copying them.
    struct TMoved {
      int col, row;
      std::unique_ptr<TImage> image;
    };
    std::vector<TMoved> moved;
    for (int r = 0; r < rows_; ++r) {
      TTileSlot* cells = RowSlots(r);
      for (int c = 0; cells && c < cols_; ++c) {
        if (cells[c].image && InGrid(c + oc, r + orow)) moved.push_back({c + oc, r + orow, nullptr});
      }
    }
    for (TMoved& m : moved) m.image = std::move(RowSlots(m.row - orow)[m.col - oc].image);
    // The tiles shifted off the grid go with the old table.
    Clear();
    for (TMoved& m : moved) {
      if (TTileSlot* cells = MakeRowSlots(m.row)) cells[m.col].image = std::move(m.image);
    }
    return;
  }
  Clear();
  if (!other.table_.load(std::memory_order_acquire)) return;
  for (int r = 0; r < other.rows_; ++r) {
    for (int c = 0; c < other.cols_; ++c) {
      const unsigned char* bits = other.TileBits(c, r);
      if (bits && InGrid(c + oc, r + orow)) CopyTileFrom(c + oc, r + orow, bits);
    }
  }
}

TILE_TEMPLATE
bool TILE::Copy(const TImage* flat) {
  if (!flat || !flat->pixels) return false;
  if (!Resize(flat->width, flat->height)) return false;
  CBltInfo<PixelType> info;
  info.type = kBltOr;  // OR onto the zero row is a copy
  info.opacity = 255;
  info.cacheIndex = -1;
  for (int y = 0; y < height_; ++y) {
    const auto* src = FlatRow(flat, y);
    PixelType* buf = CachePush(SharedBuffer(), 0, y, width_);
    if (!src || !buf) continue;
    sarn::Blt(&info, src, 0, buf, 0, width_);
    CachePop(buf, 0, y, width_);
  }
  return true;
}

TILE_TEMPLATE
void TILE::Sync(const CImageTile& other, const NRECT* rect) {
  if (!rect || rect->IsNull() || &other == this || !ready_ || !other.ready_) return;
  if (other.width_ != width_ || other.height_ != height_) return;
  NRECT r = *rect;
  r.Align(TileSize);
  if (r.height < TileSize) return;
  const int c0 = r.x / TileSize;
  const int r0 = r.y / TileSize;
  const int nc = r.width / TileSize;
  const int nr = r.height / TileSize;
  // Tiles go first, on this thread (a deletion resets the serial cursors); the
  // copies of many tiles then run a tile row per band on the worker threads, each
  // band making the tiles of its own row only. Few tiles (a stroke's path through a
  // wide, mostly empty rectangle) copy faster here than the threads wake up.
  int64_t copies = 0;
  for (int row = r0; row < r0 + nr; ++row) {
    for (int col = c0; col < c0 + nc; ++col) {
      if (!InGrid(col, row)) continue;
      if (other.TileBits(col, row)) {
        ++copies;
      } else {
        TileDelete(col, row);
      }
    }
  }
  auto copyRow = [&](int i) {
    const int row = r0 + i;
    for (int col = c0; col < c0 + nc; ++col) {
      if (!InGrid(col, row)) continue;
      if (const unsigned char* bits = other.TileBits(col, row)) CopyTileFrom(col, row, bits);
    }
  };
  constexpr int64_t kThreadedCopies = 64;
  if (nr > 1 && copies >= kThreadedCopies) {
    CWorkerPool::Global().Run(nr, copyRow);
  } else {
    for (int i = 0; i < nr; ++i) copyRow(i);
  }
}

TILE_TEMPLATE
bool TILE::Optimize() {
  if (!table_.load(std::memory_order_acquire)) return false;
  bool deleted = false;
  bool kept = false;
  for (int r = 0; r < rows_; ++r) {
    TTileSlot* cells = RowSlots(r);
    for (int c = 0; cells && c < cols_; ++c) {
      const unsigned char* bits = cells[c].Bits();
      if (!bits) continue;
      if (IsTileEmpty(bits)) {
        DeleteSlot(cells[c]);
        deleted = true;
      } else {
        kept = true;
      }
    }
  }
  // An image left without tiles gives its table back.
  if (!kept) Clear();
  return deleted;
}

TILE_TEMPLATE
bool TILE::Optimize(const NRECT* rect) {
  if (!rect || !table_.load(std::memory_order_acquire)) return false;
  NRECT r = *rect;
  r.Align(TileSize);
  // One column and one row past the aligned rectangle are examined as well.
  const int c0 = r.x / TileSize;
  const int r0 = r.y / TileSize;
  const int c1 = c0 + r.width / TileSize;
  const int r1 = r0 + r.height / TileSize;
  bool deleted = false;
  for (int row = std::max(r0, 0); row <= std::min(r1, rows_ - 1); ++row) {
    for (int col = std::max(c0, 0); col <= std::min(c1, cols_ - 1); ++col) {
      TTileSlot* cells = RowSlots(row);
      if (!cells) break;
      TTileSlot& slot = cells[col];
      if (slot.image && IsTileEmpty(slot.Bits())) {
        DeleteSlot(slot);
        deleted = true;
      }
    }
  }
  return deleted;
}

TILE_TEMPLATE
NRECT TILE::AllocatedRect() const {
  if (!ready_ || !table_.load(std::memory_order_acquire)) return NRECT();
  int minC = cols_, minR = rows_, maxC = -1, maxR = -1;
  for (int r = 0; r < rows_; ++r) {
    const TTileSlot* cells = RowSlots(r);
    for (int c = 0; cells && c < cols_; ++c) {
      if (!cells[c].image) continue;
      minC = std::min(minC, c);
      maxC = std::max(maxC, c);
      minR = std::min(minR, r);
      maxR = std::max(maxR, r);
    }
  }
  if (maxC < 0) return NRECT();
  // The union of the 1 x 1 rectangles at each tile's top-left and bottom-right
  // corner points.
  return NRECT(minC * TileSize, minR * TileSize, (maxC - minC) * TileSize + TileSize + 1,
               (maxR - minR) * TileSize + TileSize + 1);
}

// Each edge of the content is sought from the tiles nearest it inwards: only where
// every tile of the outermost column (or row) holds nothing does the next one count,
// so a large inked image is read along its edges, not whole.
TILE_TEMPLATE
NRECT TILE::AllocatedRectDetail() const {
  NRECT all = AllocatedRect();
  if (all.IsNull()) return all;
  const int minC = all.x / TileSize;
  const int minR = all.y / TileSize;
  const int maxC = minC + (all.width - 1) / TileSize - 1;
  const int maxR = minR + (all.height - 1) / TileSize - 1;
  // The part of tile (c, r) inside the image.
  const auto tw = [&](int c) { return std::min(TileSize, width_ - c * TileSize); };
  const auto th = [&](int r) { return std::min(TileSize, height_ - r * TileSize); };
  // Whether row ty of a tile holds a pixel that is not zero in its first w columns.
  const auto rowInk = [](const unsigned char* bits, int ty, int w) {
    const unsigned char* row = bits + static_cast<size_t>(ty) * kRowBytes;
    if constexpr (kIs1) {
      if (AnyByteNonZero(row, static_cast<size_t>(w >> 3))) return true;
      return (w & 7) != 0 && (row[w >> 3] & ((1u << (w & 7)) - 1)) != 0;
    } else {
      return AnyByteNonZero(row, static_cast<size_t>(w) * sizeof(PixelType));
    }
  };
  // The first (or last) row of a tile holding a pixel, -1 when none does.
  const auto firstRow = [&](const unsigned char* bits, int w, int h, bool last) {
    for (int i = 0; i < h; ++i) {
      const int ty = last ? h - 1 - i : i;
      if (rowInk(bits, ty, w)) return ty;
    }
    return -1;
  };
  // The first (or last) column of a tile holding a pixel, -1 when none does.
  const auto firstCol = [&](const unsigned char* bits, int w, int h, bool last) {
    int best = -1;
    for (int ty = 0; ty < h; ++ty) {
      if (!rowInk(bits, ty, w)) continue;
      if (last) {
        for (int tx = w - 1; tx > best; --tx) {
          if (!IsZero(ReadPixel(bits, tx, ty))) {
            best = tx;
            break;
          }
        }
        if (best == w - 1) break;
      } else {
        const int limit = best < 0 ? w : best;
        for (int tx = 0; tx < limit; ++tx) {
          if (!IsZero(ReadPixel(bits, tx, ty))) {
            best = tx;
            break;
          }
        }
        if (best == 0) break;
      }
    }
    return best;
  };
  // Tile rows (or columns) from the first (or last) inwards until one holds a pixel:
  // the outermost pixel's row (or column) found there.
  const auto edge = [&](bool columns, bool last) {
    const int lo = columns ? minC : minR, hi = columns ? maxC : maxR;
    for (int i = 0; i <= hi - lo; ++i) {
      const int line = last ? hi - i : lo + i;
      const int outermost = last ? (columns ? tw(line) : th(line)) - 1 : 0;
      int found = -1;
      for (int k = columns ? minR : minC; k <= (columns ? maxR : maxC) && found != outermost; ++k) {
        const int c = columns ? line : k, r = columns ? k : line;
        const unsigned char* bits = TileBits(c, r);
        if (!bits) continue;
        const int at = columns ? firstCol(bits, tw(c), th(r), last) : firstRow(bits, tw(c), th(r), last);
        if (at >= 0) found = found < 0 ? at : (last ? std::max(found, at) : std::min(found, at));
      }
      if (found >= 0) return line * TileSize + found;
    }
    return -1;
  };
  const int top = edge(false, false);
  // Tiles that hold no such pixel give every edge 0.
  if (top < 0) return NRECT(0, 0, 1, 1);
  const int bottom = edge(false, true);
  const int left = edge(true, false);
  const int right = edge(true, true);
  return NRECT(left, top, right - left + 1, bottom - top + 1);
}

TILE_TEMPLATE
void TILE::PrepareSerial() {
  serial_.reset(new (std::nothrow) TSerialCursor[kSerialCursorCount]);
}

TILE_TEMPLATE
void TILE::ResetSerial() {
  if (!serial_) return;
  for (int i = 0; i < kSerialCursorCount; ++i) serial_[i] = TSerialCursor();
}

TILE_TEMPLATE
void TILE::PixelSetSerial(int index, int x, int y, PixelType value)
  requires(!std::is_same_v<TPixel, TBpp32>)
{
  if (!InImage(x, y) || index < 0 || index >= kSerialCursorCount) return;
  if (!serial_) PrepareSerial();
  if (!serial_) return;
  TSerialCursor& cur = serial_[index];
  const int col = x >> kTileShift;
  const int tx = x & kTileMask;
  if (cur.col != col || cur.y != y) {
    cur.col = col;
    cur.y = y;
    unsigned char* bits = TileBits(col, y >> kTileShift);
    cur.row = bits ? bits + static_cast<size_t>(y & kTileMask) * kRowBytes : nullptr;
  }
  if (!cur.row) {
    if (IsZero(value)) return;
    TImage* tile = TileAlloc(col, y >> kTileShift);
    if (!tile) return;
    cur.row = reinterpret_cast<unsigned char*>(tile->pixels) + static_cast<size_t>(y & kTileMask) * kRowBytes;
  }
  // The row pointer addresses one tile row, so the pixel is written as row 0.
  WritePixel(cur.row, tx, 0, value);
}

#undef TILE
#undef TILE_TEMPLATE

template class CImageTile<CImage32, 128, TBpp32, TBpp32>;
template class CImageTile<CImage8, 128, TBpp8, TBpp8>;
template class CImageTile<CImage1, 128, TBpp1, TBpp8>;

}  // namespace sarn
