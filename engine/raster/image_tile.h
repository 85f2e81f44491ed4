#pragma once
// The sparse tiled image behind layers, selections, masks and working buffers: an
// image cut into 128 x 128 tiles of which only those that hold something exist. A
// missing tile reads as zero everywhere, and nothing here allocates a tile to store
// zeros.
//
// Row work goes through the row cache: CachePush copies the tile-row segments a span
// touches into a full-width row buffer indexed by absolute x, the row kernels change
// the buffer, and CachePop writes the segments back, creating a tile only for a
// segment that ended up non-zero. Each image has one shared row buffer for the
// calling thread and line caches for worker threads (one per worker, chosen by the
// blit descriptor's cacheIndex).
//
// There is no lock: worker threads may write disjoint rows only when every tile they
// touch exists beforehand (TileAllocPosRect), because allocating or deleting a tile
// changes the tile table. Creating a tile changes only its own slot of the table,
// so threads may create tiles when no two of them create or touch the same one (a
// tile row or column per thread); deleting a tile also resets the serial cursors
// and stays on one thread.
//
// Storage follows the ink: a document keeps many images that are empty or nearly so
// (every layer has images of every kind, and mip levels), so Resize only records the
// grid. The tile table is kept by tile rows: the list of rows comes with the first
// tile and each row's cells with the first tile in that row, and all of it goes when
// the image is emptied (Clear); the shared row buffer and each line cache come with
// their first use. Those first uses may race between threads, so each is published
// once by an atomic exchange and a loser frees its own copy.

#include <cstddef>
#include <cstdint>
#include <atomic>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/raster/blt_info.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_malloc.h"
#include "engine/raster/pixel.h"
#include "engine/raster/rect.h"

namespace sarn {

// One cursor of PixelSetSerial: the tile row it writes into (or null), the tile
// column and the image row it belongs to.
struct TSerialCursor {
  unsigned char* row = nullptr;
  int col = -99999;
  int y = -99999;
};

template <class TImage, int TileSize, class TPixel, class TPixel2>
class CImageTile {
  static_assert(TileSize == 128, "tiles are 128 x 128 pixels");

 public:
  using PixelType = TPixel;
  using TileType = TImage;

  static constexpr int kTileSize = TileSize;
  static constexpr bool kIs32 = std::is_same_v<TPixel, TBpp32>;
  static constexpr bool kIs8 = std::is_same_v<TPixel, TBpp8>;
  static constexpr bool kIs1 = std::is_same_v<TPixel, TBpp1>;
  // Bytes of one tile row, which is also one segment of a row buffer.
  static constexpr int kRowBytes = kIs1 ? TileSize / 8 : TileSize * static_cast<int>(sizeof(TPixel));
  static constexpr int kTileBytes = kRowBytes * TileSize;
  static constexpr int kLineCacheCount = 12;
  static constexpr int kSerialCursorCount = 4;
  // Limits that keep every size and offset well inside the integer types used and
  // refuse absurd requests before they reach the allocator.
  static constexpr int64_t kMaxTileCount = int64_t(1) << 22;
  static constexpr int64_t kMaxRowBufferBytes = int64_t(1) << 24;

  CImageTile() = default;
  // Owners are expected to call Free, but an image must never leak its tiles.
  ~CImageTile() { Free(); }
  CImageTile(const CImageTile&) = delete;
  CImageTile& operator=(const CImageTile&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Cols() const { return cols_; }
  int Rows() const { return rows_; }
  int TileCount() const { return tileCount_; }
  // Whether the image has a grid (a successful Resize and no Free since).
  bool HasGrid() const { return ready_; }

  // Deletes every tile, then sets up the tile grid with a shared row buffer and 12
  // line caches for the new size (each allocated when first used). Negative sizes
  // count as 0. On failure (a size past the limits) the result is false and the
  // image is left empty (0 x 0, no storage), which every operation refuses quietly
  // until the next successful Resize.
  bool Resize(int width, int height);
  // Replaces the line caches by n new ones (not cleared, allocated when first
  // used). False for a count out of range, leaving no caches.
  bool AllocateCacheOmp(int n);
  // Deletes every tile and the tile table; size and buffers stay.
  void Clear();
  // Releases every tile and all storage. Width and height keep their values, but
  // until the next Resize the image has no grid and refuses every operation.
  void Free();

  // ---- tiles
  // The tile at (col, row), created (128 x 128, zero) when missing; null off the grid
  // or when it cannot be allocated.
  TImage* TileAlloc(int col, int row);
  // As TileAlloc; the position is still checked, since a wrong one would write
  // outside the table.
  TImage* TileAllocNC(int col, int row) { return TileAlloc(col, row); }
  // Creates every tile that the pixel rectangle touches, so that worker threads find
  // their tiles in place.
  void TileAllocPosRect(int x, int y, int w, int h);
  // The tile at (col, row), or null off the grid or when missing.
  TImage* TileGet(int col, int row) const {
    if (!InGrid(col, row)) return nullptr;
    const TTileSlot* cells = RowSlots(row);
    return cells ? cells[col].image.get() : nullptr;
  }
  // The pixel memory of tile (col, row) (kTileSize rows of kRowBytes), or null.
  unsigned char* TileBits(int col, int row) const {
    if (!InGrid(col, row)) return nullptr;
    const TTileSlot* cells = RowSlots(row);
    return cells ? cells[col].Bits() : nullptr;
  }
  // Bytes the image holds beside its tiles: the tile table, the row buffer and the
  // line caches as far as they exist.
  int64_t StorageBytes() const;
  // Deletes tile (col, row) if it exists.
  void TileDelete(int col, int row);
  // The tile at (col, row), created without clearing when missing: for callers that
  // write it whole at once. Null off the grid or when it cannot be allocated.
  unsigned char* TileAllocUncleared(int col, int row);
  // Exchanges tile (col, row), missing or not, with the same tile of other, an image
  // of the same grid, without copying it. False, with nothing changed, when the
  // grids differ or a row of the tile table cannot be made. Like deleting a tile,
  // this stays on one thread; it resets both images' serial cursors.
  bool TileSwap(CImageTile& other, int col, int row);
  // Makes the row of the tile table for tile row `row` where missing, so that tiles
  // of that row can later be created or exchanged without allocating the table.
  // False off the grid or when it cannot be allocated.
  bool HoldTileRow(int row) { return MakeRowSlots(row) != nullptr; }

  // ---- row cache
  // True when a tile exists in tile row y / 128 over the columns of the span.
  bool IsLineAllocated(int x, int y, int w) const;
  // The shared row buffer and the line caches (null when missing), each
  // Cols() * 128 pixels wide.
  // Each is allocated on first use; null only when that allocation fails or the
  // image has no grid. The shared buffer starts zeroed, line caches do not.
  PixelType* SharedBuffer() const {
    return ready_ ? reinterpret_cast<PixelType*>(shared_.Get(RowBufferBytes(), true)) : nullptr;
  }
  PixelType* LineCache(int i) const {
    return (ready_ && i >= 0 && i < cacheCount_)
               ? reinterpret_cast<PixelType*>(caches_[i].Get(RowBufferBytes(), false))
               : nullptr;
  }
  int LineCacheCount() const { return cacheCount_; }
  // Copies the tile-row segments of row y that the span touches into buf (the shared
  // buffer or a line cache of this image); null when nothing was copied.
  PixelType* CachePush(PixelType* buf, int x, int y, int w) const;
  // Writes the segments that CachePush filled for the same arguments back into the
  // tiles; a segment that is all zero over a missing tile creates nothing. True when
  // at least one segment was written.
  bool CachePop(const void* buf, int x, int y, int w);

  // ---- drawing
  bool Fill(CFillInfo<PixelType>* info, int x, int y, int w, int h);
  // Every pixel becomes value. A zero value deletes the tiles instead of filling
  // them with zeros.
  bool Fill(TBpp8 value)
    requires std::is_same_v<TPixel, TBpp8>;
  // Same-depth blit from another tiled image through the shared row buffers.
  bool Blt(CBltInfo<PixelType>* info, int dx, int dy, CImageTile& src, int sx, int sy, int w, int h);
  bool DrawXLine(int x0, int x1, int y, PixelType colour, unsigned char alpha);
  bool DrawXLineAbove(int x0, int x1, int y, PixelType colour, unsigned char alpha)
    requires std::is_same_v<TPixel, TBpp8>;
  bool DrawXLineAA(double x0, double x1, int y, PixelType colour, unsigned char alpha);

  // ---- copies
  // Takes other's size and tiles. False (and this image empty) when the resize
  // failed or a tile could not be allocated.
  bool Copy(const CImageTile& other);
  // Replaces this image's tiles by other's, shifted by whole tiles (x / 128, y / 128);
  // tiles that land off the grid are dropped. The size does not change.
  void Copy(int x, int y, CImageTile& other);
  // Takes the flat image's size and pixels; only segments holding a non-zero pixel
  // get tiles. False when the resize failed or flat is null.
  bool Copy(const TImage* flat);
  // Exchanges everything (size, tiles, buffers) with other; nothing is copied or
  // allocated, so it cannot fail.
  void Swap(CImageTile& other) noexcept {
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    shared_.Swap(other.shared_);
    std::swap(caches_, other.caches_);
    std::swap(cacheCount_, other.cacheCount_);
    TRowTable* table = table_.load(std::memory_order_relaxed);
    table_.store(other.table_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    other.table_.store(table, std::memory_order_relaxed);
    std::swap(ready_, other.ready_);
    std::swap(cols_, other.cols_);
    std::swap(rows_, other.rows_);
    std::swap(tileCount_, other.tileCount_);
    std::swap(serial_, other.serial_);
  }
  // Makes the tiles under rect (aligned outward to whole tiles) equal to other's.
  // Nothing happens for images of different sizes.
  void Sync(const CImageTile& other, const NRECT* rect);

  // ---- tidying and bounds
  // Deletes tiles that hold nothing (32-bit: every alpha 0; else every bit 0). True
  // when any was deleted.
  bool Optimize();
  bool Optimize(const NRECT* rect);
  // The tiles' extent: each tile adds (128c, 128r) and (128c + 128, 128r + 128) as
  // 1 x 1 rectangles, so one tile gives 129 x 129. Null without tiles.
  NRECT AllocatedRect() const;
  // The bounds of the non-zero pixels; (0, 0, 1, 1) when tiles exist but hold none,
  // null without tiles.
  NRECT AllocatedRectDetail() const;

  // ---- pixels
  // 0 outside the image or in a missing tile.
  PixelType PixelGet(int x, int y) const {
    const unsigned char* bits = BitsAt(x, y);
    if (!bits) return PixelType();
    return ReadPixel(bits, x & 127, y & 127);
  }
  // Stores v inside the image; a zero never creates a tile.
  void PixelSet(int x, int y, PixelType v) {
    if (!InImage(x, y)) return;
    unsigned char* bits = BitsAt(x, y);
    if (!bits) {
      if (IsZero(v)) return;
      TImage* tile = TileAlloc(x >> 7, y >> 7);
      if (!tile) return;
      bits = reinterpret_cast<unsigned char*>(tile->pixels);
    }
    WritePixel(bits, x & 127, y & 127, v);
  }

  // Prepares the 4 cursors of PixelSetSerial (releasing any old ones).
  void PrepareSerial();
  // Writes one pixel of a raster written in reading order through cursor index
  // (0 .. 3), avoiding a table look-up while the cursor stays on one tile row. The
  // cursors are prepared on first use, and every tile deletion resets them.
  void PixelSetSerial(int index, int x, int y, PixelType value)
    requires(!std::is_same_v<TPixel, TBpp32>);

  // ---- helpers shared with the mip chains
  static bool IsZero(PixelType v) {
    if constexpr (kIs32) return v.Word() == 0;
    else if constexpr (kIs8) return v.v == 0;
    else return v.Bit() == 0;
  }
  static PixelType ReadPixel(const unsigned char* bits, int tx, int ty) {
    if constexpr (kIs32) {
      return reinterpret_cast<const TBpp32*>(bits)[ty * TileSize + tx];
    } else if constexpr (kIs8) {
      return TBpp8(bits[ty * TileSize + tx]);
    } else {
      return TBpp1(static_cast<uint8_t>((bits[ty * kRowBytes + (tx >> 3)] >> (tx & 7)) & 1));
    }
  }
  static void WritePixel(unsigned char* bits, int tx, int ty, PixelType v) {
    if constexpr (kIs32) {
      reinterpret_cast<TBpp32*>(bits)[ty * TileSize + tx] = v;
    } else if constexpr (kIs8) {
      bits[ty * TileSize + tx] = v.v;
    } else {
      unsigned char& b = bits[ty * kRowBytes + (tx >> 3)];
      const auto mask = static_cast<unsigned char>(1u << (tx & 7));
      b = static_cast<unsigned char>(v.Bit() ? (b | mask) : (b & ~mask));
    }
  }
  // Whether a tile holds nothing that Optimize keeps.
  static bool IsTileEmpty(const unsigned char* bits);

 private:
  struct TTileSlot {
    std::unique_ptr<TImage> image;
    unsigned char* Bits() const { return image ? reinterpret_cast<unsigned char*>(image->pixels) : nullptr; }
  };
  // A row buffer made on first use; a race between two first uses keeps one block.
  class CLazyBuffer {
   public:
    CLazyBuffer() = default;
    ~CLazyBuffer() { Reset(); }
    CLazyBuffer(const CLazyBuffer&) = delete;
    CLazyBuffer& operator=(const CLazyBuffer&) = delete;
    void* Get(size_t bytes, bool zero) const {
      void* p = block_.load(std::memory_order_acquire);
      return p ? p : Make(bytes, zero);
    }
    bool Held() const { return block_.load(std::memory_order_relaxed) != nullptr; }
    void Reset() { NImageFree(block_.exchange(nullptr, std::memory_order_acq_rel)); }
    void Swap(CLazyBuffer& other) noexcept {
      void* p = block_.load(std::memory_order_relaxed);
      block_.store(other.block_.load(std::memory_order_relaxed), std::memory_order_relaxed);
      other.block_.store(p, std::memory_order_relaxed);
    }

   private:
    void* Make(size_t bytes, bool zero) const {
      void* made = NImageMalloc(bytes);
      if (!made) return nullptr;
      if (zero) std::memset(made, 0, bytes);
      void* expected = nullptr;
      if (block_.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) return made;
      NImageFree(made);
      return expected;
    }
    mutable std::atomic<void*> block_{nullptr};
  };

  // One published pointer per tile row: that row's cols_ cells, or null.
  using TRowTable = std::atomic<TTileSlot*>;
  // The cells of tile row `row` (inside the grid), or null while it has no tile.
  TTileSlot* RowSlots(int row) const {
    const TRowTable* table = table_.load(std::memory_order_acquire);
    return table ? table[row].load(std::memory_order_acquire) : nullptr;
  }
  // The same, made when missing; null without a grid or memory.
  TTileSlot* MakeRowSlots(int row);
  size_t RowBufferBytes() const { return static_cast<size_t>(cols_) * kRowBytes; }
  bool InGrid(int col, int row) const {
    return static_cast<unsigned>(col) < static_cast<unsigned>(cols_) &&
           static_cast<unsigned>(row) < static_cast<unsigned>(rows_) && ready_;
  }
  bool InImage(int x, int y) const {
    return static_cast<unsigned>(x) < static_cast<unsigned>(width_) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(height_) && ready_;
  }
  unsigned char* BitsAt(int x, int y) const {
    if (!InImage(x, y)) return nullptr;
    const TTileSlot* cells = RowSlots(y >> 7);
    return cells ? cells[x >> 7].Bits() : nullptr;
  }
  void DeleteSlot(TTileSlot& slot);
  void ResetSerial();
  void ReleaseAll();
  bool FillRows(const CFillInfo<PixelType>* info, int x, int y, int w);
  void CopyTileFrom(int col, int row, const unsigned char* bits);

  int width_ = 0;
  int height_ = 0;
  CLazyBuffer shared_;
  std::unique_ptr<CLazyBuffer[]> caches_;
  int cacheCount_ = 0;
  std::atomic<TRowTable*> table_{nullptr};
  // The grid of the last successful Resize stands (the table may still be missing).
  bool ready_ = false;
  int cols_ = 0;
  int rows_ = 0;
  int tileCount_ = 0;
  std::unique_ptr<TSerialCursor[]> serial_;
};

using CImageTile32 = CImageTile<CImage32, 128, TBpp32, TBpp32>;
using CImageTile8 = CImageTile<CImage8, 128, TBpp8, TBpp8>;
using CImageTile1 = CImageTile<CImage1, 128, TBpp1, TBpp8>;

extern template class CImageTile<CImage32, 128, TBpp32, TBpp32>;
extern template class CImageTile<CImage8, 128, TBpp8, TBpp8>;
extern template class CImageTile<CImage1, 128, TBpp1, TBpp8>;

// True when any of the count bytes is not zero.
bool AnyByteNonZero(const unsigned char* p, size_t count);

}  // namespace sarn
