#include "engine/raster/mipmap_chain.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "engine/raster/clip.h"
#include "engine/raster/mipmap_whole.h"
#include "engine/util/memory_shortage.h"
#include "platform/worker_pool.h"

namespace sarn {

namespace {

// How a source tile of each depth is reduced and tested for flatness.
template <class TSrc>
struct TMipSource;

template <>
struct TMipSource<CImageTile32> {
  using Out = TBpp32;
  static Out Reduce(const unsigned char* t, int x, int y) { return MipReduce32(t, x, y); }
  static bool Flat(const unsigned char* t, Out* v) { return MipTileFlat32(t, v); }
  static void ReduceTile(const unsigned char* t, Out* dst, int stride) { MipReduceTile32(t, dst, stride); }
  static void Prefetch(const unsigned char* t) { MipPrefetchTile(t, 4096); }
  static void ReduceSpan(const unsigned char* t, int x, int y, int n, Out* out) {
    MipReduceSpan32(t, x, y, n, out);
  }
};

template <>
struct TMipSource<CImageTile8> {
  using Out = TBpp8;
  static Out Reduce(const unsigned char* t, int x, int y) { return MipReduce8(t, x, y); }
  static bool Flat(const unsigned char* t, Out* v) { return MipTileFlat8(t, v); }
  static void ReduceTile(const unsigned char* t, Out* dst, int stride) { MipReduceTile8(t, dst, stride); }
  static void Prefetch(const unsigned char* t) { MipPrefetchTile(t, 4096); }
  static void ReduceSpan(const unsigned char* t, int x, int y, int n, Out* out) {
    MipReduceSpan8(t, x, y, n, out);
  }
};

template <>
struct TMipSource<CImageTile1> {
  using Out = TBpp8;
  static Out Reduce(const unsigned char* t, int x, int y) { return MipReduce1(t, x, y); }
  static bool Flat(const unsigned char* t, Out* v) { return MipTileFlat1(t, v); }
  // The vector form gives the same values as MipReduceTile1.
  static void ReduceTile(const unsigned char* t, Out* dst, int stride) { MipReduceTile1Fast(t, dst, stride); }
  static void Prefetch(const unsigned char* t) { MipPrefetchTile(t, 16 * 128); }
  static void ReduceSpan(const unsigned char* t, int x, int y, int n, Out* out) {
    MipReduceSpan1(t, x, y, n, out);
  }
};

// Writes the 64 x 64 block at (x0, y0) of dst (x0, y0 multiples of 64) from values
// (rows 64 apart), or the constant when values is null, clipped to dst. A missing
// tile is created only when a non-zero value lands inside dst; an existing one takes
// every value, zeros included.
template <class TLevel>
void PutBlock(TLevel* dst, int x0, int y0, const typename TLevel::PixelType* values,
              typename TLevel::PixelType constant) {
  const int xn = std::min(64, dst->Width() - x0);
  const int yn = std::min(64, dst->Height() - y0);
  if (xn <= 0 || yn <= 0 || x0 < 0 || y0 < 0) return;
  const int col = x0 >> 7;
  const int row = y0 >> 7;
  if (!dst->TileBits(col, row)) {
    bool any = false;
    if (values) {
      for (int y = 0; y < yn && !any; ++y) {
        for (int x = 0; x < xn; ++x) any |= !TLevel::IsZero(values[y * 64 + x]);
      }
    } else {
      any = !TLevel::IsZero(constant);
    }
    if (!any || !dst->TileAlloc(col, row)) return;
  }
  auto* bits = reinterpret_cast<typename TLevel::PixelType*>(dst->TileBits(col, row));
  auto* out = bits + (y0 & 127) * 128 + (x0 & 127);
  for (int y = 0; y < yn; ++y) {
    auto* line = out + y * 128;
    if (values) {
      std::copy_n(values + y * 64, xn, line);
    } else {
      std::fill_n(line, xn, constant);
    }
  }
}

// Reduces the source tile (col, row) into its 64 x 64 block of dst, a missing one as
// zeros; block is scratch for 64 x 64 values.
template <class Source, class TLevel, class TSrc>
void ReduceTileBlock(TLevel* dst, const TSrc* src, int col, int row, typename TLevel::PixelType* block) {
  using Pixel = typename TLevel::PixelType;
  const unsigned char* bits = src->TileBits(col, row);
  Pixel v{};
  if (!bits) {
    PutBlock(dst, 64 * col, 64 * row, nullptr, Pixel());
  } else if (Source::Flat(bits, &v)) {
    PutBlock(dst, 64 * col, 64 * row, nullptr, v);
  } else {
    Source::ReduceTile(bits, block, 64);
    PutBlock(dst, 64 * col, 64 * row, block, Pixel());
  }
}

// Scratch of n level pixels for a rebuild, or null with the shortage noted: a level
// rebuilt without it is short, and is not taken for current (see Settle).
template <class TPixel>
std::unique_ptr<TPixel[]> ScratchBlock(size_t n) {
  std::unique_ptr<TPixel[]> block(new (std::nothrow) TPixel[n]);
  if (!block) NoteMemoryShortage(n * sizeof(TPixel));
  return block;
}

// Writes n values to row y of dst from column x on (all inside one tile of dst,
// x >= 0, y >= 0), as PixelSet would one by one: clipped to dst, and a missing tile
// is created only for a non-zero value.
template <class TLevel>
void PutRow(TLevel* dst, int x, int y, int n, const typename TLevel::PixelType* values) {
  if (y >= dst->Height()) return;
  n = std::min(n, dst->Width() - x);
  if (n <= 0) return;
  const int col = x >> 7;
  const int row = y >> 7;
  if (!dst->TileBits(col, row)) {
    bool any = false;
    for (int i = 0; i < n; ++i) any |= !TLevel::IsZero(values[i]);
    if (!any || !dst->TileAlloc(col, row)) return;
  }
  auto* bits = reinterpret_cast<typename TLevel::PixelType*>(dst->TileBits(col, row));
  std::copy_n(values, n, bits + (y & 127) * 128 + (x & 127));
}

// Rebuilds the blocks of dst whose top-left source pixels are (sx, sy) for sx = x,
// x + 2 .. < x + w and sy = y, y + 2 .. < y + h (x, y even and not negative).
// Source pixels beyond src's size, or in missing tiles, reduce to zero.
template <class Source, class TLevel, class TSrc>
void PutSpans(TLevel* dst, const TSrc* src, int x, int y, int w, int h) {
  using Pixel = typename TLevel::PixelType;
  Pixel values[64];
  const int xEnd = x + w;
  for (int sy = y; sy < y + h; sy += 2) {
    for (int sx = x; sx < xEnd;) {
      // A span of blocks inside one source tile: at most 64, all in one tile of dst.
      const int spanEnd = std::min(xEnd, (sx & ~127) + 128);
      const int n = (spanEnd - sx + 1) / 2;
      // Blocks starting at or past the source's width (or on a row past its
      // height) reduce to zero.
      const int live = sy < src->Height() ? std::clamp((src->Width() - sx + 1) / 2, 0, n) : 0;
      const unsigned char* bits = live > 0 ? src->TileBits(sx >> 7, sy >> 7) : nullptr;
      if (bits) {
        Source::ReduceSpan(bits, sx & 127, sy & 127, live, values);
        std::fill(values + live, values + n, Pixel());
      } else {
        std::fill(values, values + n, Pixel());
      }
      PutRow(dst, sx / 2, sy / 2, n, values);
      sx += 2 * n;
    }
  }
}

}  // namespace

namespace {

// Deletes the level tiles over level pixels [x0, x1) x [y0, y1) that no source tile
// feeds any more. A rebuild writes zeros into a level tile but never removes it, so
// ink erased or undone would otherwise leave its level tiles behind.
template <class TLevel, class TSrc>
void DropUnfedTiles(TLevel* dst, const TSrc* src, int x0, int y0, int x1, int y1) {
  if (!dst || !src || x1 <= x0 || y1 <= y0) return;
  const int c0 = std::max(x0, 0) >> 7;
  const int r0 = std::max(y0, 0) >> 7;
  const int c1 = std::min((x1 - 1) >> 7, dst->Cols() - 1);
  const int r1 = std::min((y1 - 1) >> 7, dst->Rows() - 1);
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      if (!dst->TileBits(c, r)) continue;
      bool fed = false;
      for (int q = 0; q < 4 && !fed; ++q) fed = src->TileBits(2 * c + (q & 1), 2 * r + (q >> 1)) != nullptr;
      if (!fed) dst->TileDelete(c, r);
    }
  }
}

}  // namespace

#define CHAIN_TEMPLATE template <class TBase, class TLevel, int Levels, bool LowerOdd>
#define CHAIN CMipmapChain<TBase, TLevel, Levels, LowerOdd>

CHAIN_TEMPLATE
struct CHAIN::TPending {
  // One bit per block of a level (a pixel of the level it writes, up to the blocks
  // that still meet the base: ceil(base / 2^(i + 1)) of them, whatever the level's
  // own size), rows of `words` 64-bit words, and the box of the marked blocks
  // (empty while x0 >= x1). Only level 0 is marked as rectangles come; a block of
  // a higher level meets a rectangle exactly when one of the level-0 blocks under
  // it does, so the higher levels' marks are derived when settling.
  struct TMarks {
    int cols = 0, rows = 0, words = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    struct TFree {
      void operator()(uint64_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint64_t[], TFree> bits;
  };
  int baseW = 0, baseH = 0;
  // The level-0 box marked last, still marked (a stroke's events overlap).
  int lx0 = 0, ly0 = 0, lx1 = 0, ly1 = 0;
  TMarks level[Levels];
};

CHAIN_TEMPLATE
CHAIN::CMipmapChain() {
  for (auto& level : levels_) level.reset(new (std::nothrow) TLevel());
}

CHAIN_TEMPLATE
CHAIN::~CMipmapChain() = default;

CHAIN_TEMPLATE
void CHAIN::DropStale() {
  std::lock_guard<std::mutex> lock(pendingLock_);
  stale_.clear();
  stale_.shrink_to_fit();
  staleAny_.store(false, std::memory_order_release);
}

CHAIN_TEMPLATE
void CHAIN::FreeMipmap() {
  DropStale();
  Settle();
  marks_.reset();
  for (auto& level : levels_) level.reset();
}

CHAIN_TEMPLATE
bool CHAIN::Resize() {
  DropStale();
  Settle();
  marks_.reset();
  if (!base_) return true;
  bool ok = true;
  for (int k = 1; k <= Levels; ++k) {
    if (TLevel* level = Level(k)) {
      ok &= level->Resize(LevelSize(base_->Width(), k), LevelSize(base_->Height(), k));
    }
  }
  return ok;
}

CHAIN_TEMPLATE
void CHAIN::Clear() {
  DropStale();
  Settle();
  if (!base_) return;
  for (auto& level : levels_) {
    if (level) level->Clear();
  }
}

CHAIN_TEMPLATE
void CHAIN::Copy(const CMipmapChain& other) {
  if (&other == this) return;
  Settle();
  for (int k = 1; k <= Levels; ++k) {
    if (Level(k) && other.Level(k)) Level(k)->Copy(*other.Level(k));
  }
}

CHAIN_TEMPLATE
template <class TSrc>
void CHAIN::Rebuild(TLevel* dst, const TSrc* src) {
  using Source = TMipSource<TSrc>;
  static_assert(std::is_same_v<typename Source::Out, LevelPixel>);
  if (!dst || !src) return;
  dst->Clear();
  std::unique_ptr<LevelPixel[]> block = ScratchBlock<LevelPixel>(64 * 64);
  if (!block) return;
  for (int r = 0; r < src->Rows(); ++r) {
    for (int c = 0; c < src->Cols(); ++c) {
      // dst was cleared: a missing tile has nothing to write.
      if (src->TileBits(c, r)) ReduceTileBlock<Source>(dst, src, c, r, block.get());
    }
  }
}

CHAIN_TEMPLATE
template <class TSrc>
void CHAIN::RebuildRect(TLevel* dst, const TSrc* src, int x, int y, int w, int h, bool bands) {
  using Source = TMipSource<TSrc>;
  if (!dst || !src || !base_) return;
  TClipSize size{base_->Width(), base_->Height()};
  TClipFillInfo r{x, y, w, h};
  if (!ClipFillInfo(&size, &r)) return;
  // Blocks start on even positions: an odd start would pair pixels of two blocks
  // (and read past a tile's last pixel), so the start is moved back by one.
  if (r.x & 1) --r.x, ++r.w;
  if (r.y & 1) --r.y, ++r.h;
  const int bw = std::max(r.w, 2);
  const int bh = std::max(r.h, 2);

  // The level tiles of the rectangle whose source is gone go after the rebuild.
  const int lx0 = r.x / 2, ly0 = r.y / 2;
  const int lx1 = (r.x + bw + 1) / 2, ly1 = (r.y + bh + 1) / 2;
  if (bw + bh <= 255) {
    // Small rectangles: block row by block row, one source tile span at a time.
    PutSpans<Source>(dst, src, r.x, r.y, bw, bh);
    DropUnfedTiles(dst, src, lx0, ly0, lx1, ly1);
    return;
  }

  NRECT a(r.x, r.y, bw, bh);
  a.Align(128);
  if (a.height < 128) return;
  a.Div(128);
  if (bands && int64_t{a.width} * a.height >= 16) {
    // Source tile rows 2k and 2k + 1 land in level tile row k: one group per thread
    // at a time, so that no two threads create tiles in the same row of the level.
    const int g0 = a.y >> 1;
    const int groups = ((a.y + a.height - 1) >> 1) - g0 + 1;
    CWorkerPool::Global().Run(groups, [&](int i) {
      std::unique_ptr<LevelPixel[]> block = ScratchBlock<LevelPixel>(64 * 64);
      if (!block) return;
      const int first = std::max(a.y, 2 * (g0 + i));
      const int last = std::min(a.y + a.height - 1, 2 * (g0 + i) + 1);
      for (int row = first; row <= last; ++row) {
        for (int col = a.x; col < a.x + a.width; ++col) ReduceTileBlock<Source>(dst, src, col, row, block.get());
      }
    });
    DropUnfedTiles(dst, src, lx0, ly0, lx1, ly1);
    return;
  }
  std::unique_ptr<LevelPixel[]> block = ScratchBlock<LevelPixel>(64 * 64);
  if (!block) return;
  for (int row = a.y; row < a.y + a.height; ++row) {
    for (int col = a.x; col < a.x + a.width; ++col) {
      ReduceTileBlock<Source>(dst, src, col, row, block.get());
    }
  }
  DropUnfedTiles(dst, src, lx0, ly0, lx1, ly1);
}

CHAIN_TEMPLATE
void CHAIN::CreateMipmap(TLevel* dst, const TLevel* src) {
  Settle();
  Rebuild(dst, src);
}

CHAIN_TEMPLATE
void CHAIN::CreateMipmap(TLevel* dst, const TLevel* src, int x, int y, int w, int h) {
  Settle();
  RebuildRect(dst, src, x, y, w, h, false);
}

CHAIN_TEMPLATE
void CHAIN::CreateMipmapFirst(TLevel* dst, const TBase* src)
  requires(!std::is_same_v<TBase, TLevel>)
{
  Settle();
  Rebuild(dst, src);
}

CHAIN_TEMPLATE
void CHAIN::CreateMipmapFirst(TLevel* dst, const TBase* src, int x, int y, int w, int h)
  requires(!std::is_same_v<TBase, TLevel>)
{
  Settle();
  RebuildRect(dst, src, x, y, w, h, false);
}

CHAIN_TEMPLATE
void CHAIN::Step(int i) {
  if (i == 0) {
    Rebuild(Level(1), base_);
  } else {
    Rebuild(Level(i + 1), Level(i));
  }
}

CHAIN_TEMPLATE
void CHAIN::StepRect(int i, int x, int y, int w, int h, bool bands) {
  if (i == 0) {
    RebuildRect(Level(1), base_, x, y, w, h, bands);
  } else {
    RebuildRect(Level(i + 1), Level(i), x, y, w, h, bands);
  }
}

CHAIN_TEMPLATE
bool CHAIN::Update() {
  Settle();
  if (!base_) return false;
  for (int i = 0; i < Levels; ++i) {
    const uint64_t shortages = MemoryShortageCount();
    Step(i);
    // A level made short, and every level built on it, stays stale until read.
    if (MemoryShortageCount() != shortages) {
      MarkStaleFrom(0, 0, base_->Width(), base_->Height(), i + 1);
      break;
    }
  }
  return true;
}

CHAIN_TEMPLATE
bool CHAIN::Update(int i) {
  Settle();
  if (!base_ || i < 0 || i >= Levels) return false;
  const uint64_t shortages = MemoryShortageCount();
  Step(i);
  if (MemoryShortageCount() != shortages) MarkStaleFrom(0, 0, base_->Width(), base_->Height(), i + 1);
  return true;
}

CHAIN_TEMPLATE
bool CHAIN::Update(int x, int y, int w, int h, int levels) { return UpdateRect(x, y, w, h, levels, false); }

CHAIN_TEMPLATE
bool CHAIN::UpdateRect(int x, int y, int w, int h, int levels, bool bands) {
  Settle();
  if (!base_) return false;
  TClipSize size{base_->Width(), base_->Height()};
  TClipFillInfo c{x, y, w, h};
  if (!ClipFillInfo(&size, &c)) return false;
  for (int i = 0; i < std::min(levels, Levels); ++i) {
    // Aligned to the blocks of level i + 1 in base pixels, then in level-i pixels.
    NRECT r(c.x, c.y, c.w, c.h);
    r.Align(1 << (i + 1));
    r.Div(1 << i);
    const uint64_t shortages = MemoryShortageCount();
    StepRect(i, r.x, r.y, r.width, r.height, bands);
    if (MemoryShortageCount() != shortages) {
      MarkStaleFrom(c.x, c.y, c.w, c.h, i + 1);
      break;
    }
  }
  return true;
}

CHAIN_TEMPLATE
bool CHAIN::UpdateBands(int x, int y, int w, int h, int levels) { return UpdateRect(x, y, w, h, levels, true); }

CHAIN_TEMPLATE
bool CHAIN::UpdateLater(int x, int y, int w, int h) {
  if (!base_) return false;
  TClipSize size{base_->Width(), base_->Height()};
  TClipFillInfo c{x, y, w, h};
  if (!ClipFillInfo(&size, &c)) return false;
  // The level-0 blocks Update's first step visits (as RebuildRect finds them): c
  // aligned outward to 2 x 2 blocks, clipped to the base, at least one block.
  const int qx = c.x & ~1;
  const int qy = c.y & ~1;
  const int bw = std::max(std::min((c.x + c.w - qx + 1) & ~1, size.w - qx), 2);
  const int bh = std::max(std::min((c.y + c.h - qy + 1) & ~1, size.h - qy), 2);
  // Rectangles that go by whole tiles are rebuilt now (the higher levels' boxes
  // are never larger than level 0's).
  if (bw + bh > 255) return Update(x, y, w, h, Levels);
  const int bx0 = qx / 2, by0 = qy / 2;
  const int bx1 = (qx + bw - 1) / 2 + 1, by1 = (qy + bh - 1) / 2 + 1;

  std::unique_lock<std::mutex> lock(pendingLock_);
  if (marks_ && (marks_->baseW != size.w || marks_->baseH != size.h)) {
    // The base was resized behind the chain's back: its marks no longer fit.
    lock.unlock();
    Settle();
    marks_.reset();
    return Update(x, y, w, h, Levels);
  }
  if (!marks_) {
    std::unique_ptr<TPending> p(new (std::nothrow) TPending());
    bool ok = p != nullptr;
    for (int i = 0; ok && i < Levels; ++i) {
      auto& m = p->level[i];
      m.cols = static_cast<int>((static_cast<int64_t>(size.w) + (int64_t{2} << i) - 1) >> (i + 1));
      m.rows = static_cast<int>((static_cast<int64_t>(size.h) + (int64_t{2} << i) - 1) >> (i + 1));
      m.words = (m.cols + 63) / 64;
      // Zeroed pages come from the system as they are touched.
      m.bits.reset(
          static_cast<uint64_t*>(std::calloc(static_cast<size_t>(m.words) * m.rows, sizeof(uint64_t))));
      ok = m.bits != nullptr;
    }
    if (!ok) {
      lock.unlock();
      return Update(x, y, w, h, Levels);
    }
    p->baseW = size.w;
    p->baseH = size.h;
    marks_ = std::move(p);
  }
  TPending& pend = *marks_;
  if (bx0 != pend.lx0 || by0 != pend.ly0 || bx1 != pend.lx1 || by1 != pend.ly1) {
    pend.lx0 = bx0, pend.ly0 = by0, pend.lx1 = bx1, pend.ly1 = by1;
    auto& m = pend.level[0];
    for (int by = by0; by < by1; ++by) {
      uint64_t* row = m.bits.get() + static_cast<size_t>(by) * m.words;
      for (int bx = bx0; bx < bx1;) {
        const int bit = bx & 63;
        const int n = std::min(64 - bit, bx1 - bx);
        const uint64_t ones = n == 64 ? ~uint64_t{0} : ((uint64_t{1} << n) - 1);
        row[bx >> 6] |= ones << bit;
        bx += n;
      }
    }
    if (m.x0 >= m.x1) {
      m.x0 = bx0, m.y0 = by0, m.x1 = bx1, m.y1 = by1;
    } else {
      m.x0 = std::min(m.x0, bx0), m.y0 = std::min(m.y0, by0);
      m.x1 = std::max(m.x1, bx1), m.y1 = std::max(m.y1, by1);
    }
  }
  pending_.store(true, std::memory_order_release);
  return true;
}

namespace {

// Reduces every marked block of one level, run by run along each row of marks.
template <class Source, class TLevel, class TSrc, class TMarks>
void SettleLevel(TLevel* dst, const TSrc* src, const TMarks& m) {
  for (int by = m.y0; by < m.y1; ++by) {
    const uint64_t* row = m.bits.get() + static_cast<size_t>(by) * m.words;
    int bx = m.x0;
    while (bx < m.x1) {
      // The next marked block at or after bx ...
      int wi = bx >> 6;
      uint64_t word = row[wi] & (~uint64_t{0} << (bx & 63));
      while (word == 0 && ++wi * 64 < m.x1) word = row[wi];
      if (word == 0) break;
      const int start = wi * 64 + std::countr_zero(word);
      if (start >= m.x1) break;
      // ... and the first unmarked one after it (none are marked past x1).
      wi = start >> 6;
      word = ~row[wi] & (~uint64_t{0} << (start & 63));
      while (word == 0 && ++wi < m.words) word = ~row[wi];
      const int end = std::min(word != 0 ? wi * 64 + std::countr_zero(word) : m.words * 64, m.x1);
      PutSpans<Source>(dst, src, 2 * start, 2 * by, 2 * (end - start), 2);
      bx = end;
    }
  }
}

// Marks of the level above from those of level `from`: a block is marked when any
// of the 2 x 2 blocks under it is.
template <class TMarks>
void DeriveMarks(const TMarks& from, TMarks& to) {
  if (from.x0 >= from.x1) return;
  to.x0 = from.x0 >> 1, to.y0 = from.y0 >> 1;
  to.x1 = std::min((from.x1 + 1) >> 1, to.cols), to.y1 = std::min((from.y1 + 1) >> 1, to.rows);
  const int w0 = from.x0 >> 6;
  const int w1 = (from.x1 + 63) >> 6;
  for (int ty = to.y0; ty < to.y1; ++ty) {
    const uint64_t* r0 = from.bits.get() + static_cast<size_t>(2 * ty) * from.words;
    const uint64_t* r1 = 2 * ty + 1 < from.rows ? r0 + from.words : nullptr;
    uint64_t* out = to.bits.get() + static_cast<size_t>(ty) * to.words;
    for (int wi = w0; wi < w1; ++wi) {
      uint64_t t = r0[wi] | (r1 ? r1[wi] : 0);
      if (t == 0) continue;
      // Each pair of bits into one, the 32 results packed into the low half.
      t = (t | (t >> 1)) & 0x5555555555555555u;
      t = (t | (t >> 1)) & 0x3333333333333333u;
      t = (t | (t >> 2)) & 0x0F0F0F0F0F0F0F0Fu;
      t = (t | (t >> 4)) & 0x00FF00FF00FF00FFu;
      t = (t | (t >> 8)) & 0x0000FFFF0000FFFFu;
      t = (t | (t >> 16)) & 0x00000000FFFFFFFFu;
      out[wi >> 1] |= t << (32 * (wi & 1));
    }
  }
}

// Clears a level's marks over their box.
template <class TMarks>
void ClearMarks(TMarks& m) {
  if (m.x0 < m.x1) {
    const int w0 = m.x0 >> 6;
    const int w1 = (m.x1 + 63) >> 6;
    for (int by = m.y0; by < m.y1; ++by) {
      std::fill(m.bits.get() + static_cast<size_t>(by) * m.words + w0,
                m.bits.get() + static_cast<size_t>(by) * m.words + w1, uint64_t{0});
    }
  }
  m.x0 = m.y0 = m.x1 = m.y1 = 0;
}

}  // namespace

CHAIN_TEMPLATE
void CHAIN::Settle() const {
  if (!pending_.load(std::memory_order_acquire) && !staleAny_.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(pendingLock_);
  // The stale rectangles are older than any recorded stroke: they go first, every
  // level, since the strokes' rebuilds read each level from the one below.
  for (int k = 1; k <= Levels; ++k) SettleStaleLocked(k);
  if (!pending_.load(std::memory_order_relaxed)) return;
  const uint64_t shortages = MemoryShortageCount();
  if (marks_) {
    for (int i = 0; i < Levels; ++i) {
      auto& m = marks_->level[i];
      if (i > 0) DeriveMarks(marks_->level[i - 1], m);
      if (m.x0 >= m.x1) continue;
      TLevel* dst = levels_[i].get();
      if (!dst || !base_) continue;
      if (i == 0) {
        SettleLevel<TMipSource<TBase>>(dst, base_, m);
        DropUnfedTiles(dst, base_, m.x0, m.y0, m.x1, m.y1);
      } else if (const TLevel* src = levels_[i - 1].get()) {
        SettleLevel<TMipSource<TLevel>>(dst, src, m);
        DropUnfedTiles(dst, src, m.x0, m.y0, m.x1, m.y1);
      }
    }
    // Levels settled short keep their marks and stay pending, to be settled again.
    if (MemoryShortageCount() != shortages) return;
    // The marks stay for the next stroke, cleared over their boxes.
    for (auto& m : marks_->level) ClearMarks(m);
    marks_->lx0 = marks_->ly0 = marks_->lx1 = marks_->ly1 = 0;
  }
  pending_.store(false, std::memory_order_release);
}

CHAIN_TEMPLATE
void CHAIN::ReleaseMarks() {
  Settle();
  std::lock_guard<std::mutex> lock(pendingLock_);
  marks_.reset();
}


CHAIN_TEMPLATE
void CHAIN::MarkStale(int x, int y, int w, int h) { MarkStaleFrom(x, y, w, h, 1); }

CHAIN_TEMPLATE
void CHAIN::MarkStaleFrom(int x, int y, int w, int h, int first) {
  if (!base_ || first < 1 || first > Levels) return;
  TClipSize size{base_->Width(), base_->Height()};
  TClipFillInfo c{x, y, w, h};
  if (!ClipFillInfo(&size, &c)) return;
  // Level tiles whose whole footprint on the base has no tile any more (ink erased
  // or undone) would only be rebuilt to nothing: they go now, so that levels waiting
  // for a reader keep no memory for ink that is gone. A level-j tile reads the base
  // tiles of its 2^j x 2^j block alone.
  for (int j = first; j <= Levels; ++j) {
    TLevel* level = levels_[j - 1].get();
    if (!level) continue;
    const int span = 1 << j;
    const int c0 = (c.x >> 7) >> j, r0 = (c.y >> 7) >> j;
    const int c1 = ((c.x + c.w - 1) >> 7) >> j, r1 = ((c.y + c.h - 1) >> 7) >> j;
    for (int r = r0; r <= r1 && r < level->Rows(); ++r) {
      for (int col = c0; col <= c1 && col < level->Cols(); ++col) {
        if (!level->TileBits(col, r)) continue;
        bool fed = false;
        for (int br = r * span; br < (r + 1) * span && !fed; ++br) {
          for (int bc = col * span; bc < (col + 1) * span && !fed; ++bc) fed = base_->TileBits(bc, br) != nullptr;
        }
        if (!fed) level->TileDelete(col, r);
      }
    }
  }
  std::lock_guard<std::mutex> lock(pendingLock_);
  for (const TStale& e : stale_) {
    if (e.settled < first && e.runLo == 0 && e.x <= c.x && e.y <= c.y && e.x + e.w >= c.x + c.w &&
        e.y + e.h >= c.y + c.h) {
      return;
    }
  }
  // Many rectangles become their bounding box: rebuilding more than changed gives
  // the same levels.
  constexpr size_t kMaxStale = 32;
  int settled = first - 1;
  if (stale_.size() >= kMaxStale) {
    int x0 = c.x, y0 = c.y, x1 = c.x + c.w, y1 = c.y + c.h;
    for (const TStale& e : stale_) {
      x0 = std::min(x0, e.x), y0 = std::min(y0, e.y);
      x1 = std::max(x1, e.x + e.w), y1 = std::max(y1, e.y + e.h);
    }
    stale_.clear();
    c = TClipFillInfo{x0, y0, x1 - x0, y1 - y0};
    settled = 0;
  }
  stale_.push_back(TStale{c.x, c.y, c.w, c.h, settled});
  staleAny_.store(true, std::memory_order_release);
}

CHAIN_TEMPLATE
void CHAIN::MarkStaleAll() {
  if (!base_) return;
  {
    std::lock_guard<std::mutex> lock(pendingLock_);
    stale_.clear();
  }
  MarkStale(0, 0, base_->Width(), base_->Height());
}

CHAIN_TEMPLATE
bool CHAIN::LevelCurrent(int k) const {
  if (pending_.load(std::memory_order_acquire)) return false;
  if (!staleAny_.load(std::memory_order_acquire)) return true;
  std::lock_guard<std::mutex> lock(pendingLock_);
  for (const TStale& e : stale_) {
    if (!e.Current(k)) return false;
  }
  return true;
}

CHAIN_TEMPLATE
void CHAIN::SettleStale(int k) const {
  std::lock_guard<std::mutex> lock(pendingLock_);
  SettleStaleLocked(k);
}

CHAIN_TEMPLATE
void CHAIN::SettleStaleLocked(int k) const {
  if (stale_.empty() || !base_) return;
  k = std::clamp(k, 1, Levels);
  auto* self = const_cast<CMipmapChain*>(this);
  // The highest level below k that is current over every rectangle: the levels
  // above it are rebuilt from it.
  int from = 0;
  for (int j = k - 1; j >= 1 && from == 0; --j) {
    if (std::all_of(stale_.begin(), stale_.end(), [j](const TStale& e) { return e.Current(j); })) from = j;
  }
  // A rebuild that runs out of memory leaves its levels short: they stay stale, to
  // be made again when next read, rather than be taken for current.
  const uint64_t shortages = MemoryShortageCount();
  // (Chains that round odd sizes down build every level from the one below.)
  if (from == 0 && k >= 2 && !LowerOdd) {
    // Nothing to build on: level k alone from the base, so that a view of a page
    // just read keeps no level it does not show. Each rectangle is reduced from the
    // base itself, so rectangles that overlap need no order.
    for (const TStale& e : stale_) {
      if (!e.Current(k)) ReduceStaleDirect(k, e);
    }
    if (MemoryShortageCount() != shortages) return;
    for (TStale& e : stale_) {
      if (e.Current(k)) continue;
      if (e.runLo > 0 && (e.runLo == k + 1 || e.runHi == k - 1)) {
        e.runLo = std::min(e.runLo, k), e.runHi = std::max(e.runHi, k);
      } else {
        e.runLo = e.runHi = k;
      }
    }
  } else {
    // Level by level over every rectangle, so that each level is rebuilt from a
    // level below that is current.
    for (int j = from + 1; j <= k; ++j) {
      for (const TStale& e : stale_) {
        if (e.Current(j)) continue;
        // As Update aligns them: to the blocks of level j in base pixels, then in
        // pixels of level j - 1.
        NRECT r(e.x, e.y, e.w, e.h);
        r.Align(1 << j);
        r.Div(1 << (j - 1));
        // Large rectangles (a page after it was read) share their tile rows out
        // among the worker threads; a reader that is itself a band of the pool runs
        // them on its own thread.
        if (j == 1) {
          self->RebuildRect(levels_[0].get(), base_, r.x, r.y, r.width, r.height, true);
        } else {
          self->RebuildRect(levels_[j - 1].get(), static_cast<const TLevel*>(levels_[j - 2].get()), r.x, r.y,
                            r.width, r.height, true);
        }
      }
    }
    if (MemoryShortageCount() != shortages) return;
    for (TStale& e : stale_) {
      // Levels from + 1 .. k are current now, and from itself was.
      if (from <= e.settled) {
        e.settled = std::max(e.settled, k);
      } else if (e.runLo > 0 && e.runLo <= from && from <= e.runHi) {
        e.runHi = std::max(e.runHi, k);
      }
    }
  }
  for (TStale& e : stale_) {
    // A run that reaches the settled levels joins them.
    if (e.runLo > 0 && e.runLo <= e.settled + 1) {
      e.settled = std::max(e.settled, e.runHi);
      e.runLo = e.runHi = 0;
    }
  }
  std::erase_if(stale_, [](const TStale& e) { return e.settled >= Levels; });
  if (stale_.empty()) {
    stale_.shrink_to_fit();
    staleAny_.store(false, std::memory_order_release);
  }
}

namespace {

// Zeroes the values of a block of side n (rows `stride` apart) whose pixels lie at
// or past the level's size (w x h), the block's top-left pixel being (x0, y0).
template <class TPixel>
void MaskBlock(TPixel* block, int stride, int n, int x0, int y0, int w, int h) {
  for (int y = 0; y < n; ++y) {
    TPixel* row = block + static_cast<size_t>(y) * stride;
    if (y0 + y >= h) {
      std::fill(row, row + n, TPixel());
      continue;
    }
    for (int x = std::max(0, w - x0); x < n; ++x) row[x] = TPixel();
  }
}

// Writes a block of side n (rows `stride` apart) at (x0, y0) of dst, clipped to
// dst, creating a tile only for a row segment that holds a non-zero value.
template <class TLevel>
void PutReducedBlock(TLevel* dst, const typename TLevel::PixelType* block, int stride, int n, int x0, int y0) {
  const int xn = std::min(n, dst->Width() - x0);
  const int yn = std::min(n, dst->Height() - y0);
  for (int y = 0; y < yn; ++y) {
    const auto* values = block + static_cast<size_t>(y) * stride;
    PutRow(dst, x0, y0 + y, xn, values);
  }
}

}  // namespace

CHAIN_TEMPLATE
void CHAIN::ReduceStaleDirect(int k, const TStale& e) const {
  TLevel* level = levels_[k - 1].get();
  if (!level) return;
  NRECT r(e.x, e.y, e.w, e.h);
  r.Align(128);
  r.Div(128);
  // Blocks of base tiles that are gone read as zero: the level tiles that hold such
  // a block (their other blocks still fed) are cleared over it. Tiles fed by none
  // went when the rectangle was marked.
  const int n = 128 >> k;
  for (int row = std::max(r.y, 0); row < std::min(r.y + r.height, base_->Rows()); ++row) {
    for (int col = std::max(r.x, 0); col < std::min(r.x + r.width, base_->Cols()); ++col) {
      if (base_->TileBits(col, row)) continue;
      const int lx = col * n, ly = row * n;
      unsigned char* bits = level->TileBits(lx >> 7, ly >> 7);
      if (!bits) continue;
      unsigned char* block = bits + static_cast<size_t>(ly & 127) * TLevel::kRowBytes + (lx & 127) * sizeof(LevelPixel);
      for (int y = 0; y < n; ++y) std::memset(block + static_cast<size_t>(y) * TLevel::kRowBytes, 0, n * sizeof(LevelPixel));
    }
  }
  const NRECT area(e.x, e.y, e.w, e.h);
  ReduceTiles(
      1, &k, &area,
      [&](int, const LevelPixel* block, int size, int x0, int y0) { PutReducedBlock(level, block, 128, size, x0, y0); },
      static_cast<const std::nullptr_t*>(nullptr));
}

CHAIN_TEMPLATE
bool CHAIN::ReduceLevel(int k, const NRECT* rect, TLevel* out) const { return ReduceLevels(1, &k, &out, rect); }

CHAIN_TEMPLATE
bool CHAIN::ReduceLevels(int count, const int* ks, TLevel* const* outs, const NRECT* rect) const {
  if (!base_ || count < 1 || !ks || !outs) return false;
  for (int i = 0; i < count; ++i) {
    if (!outs[i] || ks[i] < 1 || ks[i] > Levels || (i > 0 && ks[i] <= ks[i - 1])) return false;
  }
  for (int i = 0; i < count; ++i) {
    if (!outs[i]->Resize(LevelSize(base_->Width(), ks[i]), LevelSize(base_->Height(), ks[i]))) return false;
  }
  return ReduceTiles(
      count, ks, rect,
      [&](int i, const LevelPixel* block, int n, int x0, int y0) { PutReducedBlock(outs[i], block, 128, n, x0, y0); },
      static_cast<const std::nullptr_t*>(nullptr));
}

CHAIN_TEMPLATE
bool CHAIN::ReduceLevelFlat(int k, const NRECT* rect, LevelPixel* out, int stride) const {
  if (!base_ || !out || k < 1 || k > Levels) return false;
  const int w = LevelSize(base_->Width(), k), h = LevelSize(base_->Height(), k);
  if (stride < w) return false;
  auto put = [&](int, const LevelPixel* block, int n, int x0, int y0) {
    const int xn = std::min(n, w - x0), yn = std::min(n, h - y0);
    for (int y = 0; y < yn; ++y) std::copy_n(block + y * 128, xn, out + static_cast<size_t>(y0 + y) * stride + x0);
  };
  // Blocks of base tiles that are missing or outside the rectangle read as zero.
  const LevelPixel zero{};
  auto empty = [&](int n, int x0, int y0) {
    const int xn = std::min(n, w - x0), yn = std::min(n, h - y0);
    for (int y = 0; y < yn; ++y) std::fill_n(out + static_cast<size_t>(y0 + y) * stride + x0, xn, zero);
  };
  const bool ok = ReduceTiles(1, &k, rect, put, &empty);
  // Past the last base tile (a raised odd size of the top level) nothing reduces.
  const int covered = 128 >> k;
  const int cw = std::min(w, base_->Cols() * covered), ch = std::min(h, base_->Rows() * covered);
  for (int y = 0; y < h; ++y) {
    LevelPixel* row = out + static_cast<size_t>(y) * stride;
    if (y >= ch) {
      std::fill_n(row, w, zero);
    } else if (cw < w) {
      std::fill_n(row + cw, w - cw, zero);
    }
  }
  return ok;
}

CHAIN_TEMPLATE
template <class TPut, class TEmpty>
bool CHAIN::ReduceTiles(int count, const int* ks, const NRECT* rect, const TPut& put, const TEmpty* empty) const {
  const int top = ks[count - 1];
  int c0 = 0, r0 = 0, c1 = base_->Cols(), r1 = base_->Rows();
  if (rect) {
    NRECT a = *rect;
    a.Align(128);
    a.Div(128);
    c0 = std::max(a.x, 0), r0 = std::max(a.y, 0);
    c1 = std::min(a.x + a.width, c1), r1 = std::min(a.y + a.height, r1);
  }
  // A flat output is written whole: every base tile's block, the rectangle's own
  // reduced and the rest emptied.
  const int rc0 = c0, rr0 = r0, rc1 = c1, rr1 = r1;
  if (empty) c0 = 0, r0 = 0, c1 = base_->Cols(), r1 = base_->Rows();
  if (r1 <= r0 || c1 <= c0) return true;
  // The base tiles whose blocks land in one tile of the top level (a square of
  // 2^top tiles on a side) go to one chunk. Those tiles also land in their own tiles
  // of every lower level asked for, so chunks write disjoint tiles of every out, and
  // creating a tile touches only its own slot: they run side by side on the worker
  // pool. Squares rather than whole tile rows keep two threads evenly busy on a page.
  const int g0 = r0 >> top, h0 = c0 >> top;
  const int groupRows = ((r1 - 1) >> top) - g0 + 1;
  const int groupCols = ((c1 - 1) >> top) - h0 + 1;
  const int groups = groupRows * groupCols;
  std::vector<char> done(static_cast<size_t>(groups), 0);
  std::atomic<uint64_t> reduced{0};
  // Two 128 x 128 scratch tiles per thread: each step halves the block in the one
  // it reads into the other. A level-k pixel reads base pixels of one base tile
  // alone, so the levels below it never need to exist, and every level asked for is
  // taken from the same pass over a base tile as it goes by. Each step reads only
  // the block the step before kept, so the scratch is never cleared.
  struct TScratch {
    std::unique_ptr<LevelPixel[]> a, b;
  };
  std::vector<TScratch> scratch(static_cast<size_t>(CWorkerPool::Global().ThreadCount() + 1));
  const int levelW1 = LevelSize(base_->Width(), 1), levelH1 = LevelSize(base_->Height(), 1);
  auto reduceSquare = [&](int chunk, int thread) {
    TScratch& mine = scratch[static_cast<size_t>(std::min<size_t>(thread, scratch.size() - 1))];
    if (!mine.a) {
      mine.a = ScratchBlock<LevelPixel>(128 * 128);
      mine.b = ScratchBlock<LevelPixel>(128 * 128);
      if (!mine.a || !mine.b) {
        mine.a.reset();
        return;
      }
    }
    std::unique_ptr<LevelPixel[]>& a = mine.a;
    std::unique_ptr<LevelPixel[]>& b = mine.b;
    const int gr = g0 + chunk / groupCols, gc = h0 + chunk % groupCols;
    const int rowFirst = std::max(r0, gr << top), rowEnd = std::min(r1, (gr + 1) << top);
    const int colFirst = std::max(c0, gc << top), colEnd = std::min(c1, (gc + 1) << top);
    uint64_t tilesDone = 0;
    for (int r = rowFirst; r < rowEnd; ++r) {
      for (int c = colFirst; c < colEnd; ++c) {
        const bool inside = c >= rc0 && c < rc1 && r >= rr0 && r < rr1;
        const unsigned char* bits = inside ? base_->TileBits(c, r) : nullptr;
        if (!bits) {
          if constexpr (!std::is_same_v<TEmpty, std::nullptr_t>) {
            if (empty) (*empty)(128 >> top, c * (128 >> top), r * (128 >> top));
          }
          continue;
        }
        ++tilesDone;
        // The next tile's memory is asked for while this one is reduced.
        const int nc = c + 1 < colEnd ? c + 1 : colFirst, nr = c + 1 < colEnd ? r : r + 1;
        if (nr < rowEnd && nc >= rc0 && nc < rc1 && nr >= rr0 && nr < rr1)
          TMipSource<TBase>::Prefetch(base_->TileBits(nc, nr));
        TMipSource<TBase>::ReduceTile(bits, a.get(), 128);
        int n = 64;
        MaskBlock(a.get(), 128, n, c * n, r * n, levelW1, levelH1);
        int next = 0;
        if (next < count && ks[next] == 1) put(next++, a.get(), n, c * n, r * n);
        for (int j = 2; j <= top; ++j) {
          // The n x n block alone, row pair by row pair, while it is still in cache.
          const auto* bits2 = reinterpret_cast<const unsigned char*>(a.get());
          for (int y = 0; y < n; y += 2) TMipSource<TLevel>::ReduceSpan(bits2, 0, y, n / 2, b.get() + (y / 2) * 128);
          n /= 2;
          MaskBlock(b.get(), 128, n, c * n, r * n, LevelSize(base_->Width(), j), LevelSize(base_->Height(), j));
          a.swap(b);
          if (next < count && ks[next] == j) put(next++, a.get(), n, c * n, r * n);
        }
      }
    }
    reduced.fetch_add(tilesDone, std::memory_order_relaxed);
    done[static_cast<size_t>(chunk)] = 1;
  };
  if (groups > 1) {
    CWorkerPool::Global().RunChunks(groups, reduceSquare);
  } else {
    reduceSquare(0, 0);
  }
  reducedTiles_.fetch_add(reduced.load(std::memory_order_relaxed), std::memory_order_relaxed);
  return std::all_of(done.begin(), done.end(), [](char d) { return d != 0; });
}

#undef CHAIN
#undef CHAIN_TEMPLATE

template class CMipmapChain<CImageTile32, CImageTile32, 7, false>;
template class CMipmapChain<CImageTile8, CImageTile8, 7, false>;
template class CMipmapChain<CImageTile1, CImageTile8, 7, false>;
template class CMipmapChain<CImageTile32, CImageTile32, 7, true>;
template class CMipmapChain<CImageTile8, CImageTile8, 7, true>;

}  // namespace sarn
