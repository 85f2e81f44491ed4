#pragma once
// The machinery shared by the mip chains of tiled images: a base image that the
// owner sets (not owned), and Levels owned tiled levels, level k + 1 holding the
// 2 x 2 reduction of level k. CMipmapTile, CMipmapTile2 and CMipmapTileLoop are thin
// faces of this class that show the members each kind of chain has.
//
// Level sizes follow the base, never the level above: see MipLevelSize. Nothing here
// allocates a tile for zeros: rebuilds create a level tile only for a non-zero
// value, and zeros only overwrite tiles that exist.
//
// Rebuilds recorded with UpdateLater wait until the levels are read: Level, Settle
// and every other operation of the chain perform them first (Level may be called
// from several threads at once), with the same result as rebuilding at once.
//
// An update that runs out of memory (a level tile or a scratch block refused) leaves
// the level it made short, and the levels above it, stale over what it rebuilt: they
// are made again when next read rather than taken for current.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "engine/raster/image_tile.h"
#include "engine/raster/mip_reduce.h"
#include "engine/raster/rect.h"

namespace sarn {

template <class TBase, class TLevel, int Levels, bool LowerOdd>
class CMipmapChain {
 public:
  using BaseType = TBase;
  using LevelType = TLevel;
  using LevelPixel = typename TLevel::PixelType;
  static constexpr int kLevels = Levels;
  static constexpr bool kLowerOdd = LowerOdd;
  // The base has its own depth (1-bit) and needs the first-level reduction.
  static constexpr bool kMixed = !std::is_same_v<TBase, TLevel>;

  // Slot 0 empty, levels 1 .. Levels new empty tiled images.
  CMipmapChain();
  CMipmapChain(const CMipmapChain&) = delete;
  CMipmapChain& operator=(const CMipmapChain&) = delete;

  void SetBase(TBase* base) {
    Settle();
    base_ = base;
  }
  TBase* Base() const { return base_; }
  // Level k (1 .. Levels); null outside that range or after FreeMipmap. Recorded
  // rebuilds are done first.
  TLevel* Level(int k) const {
    if (pending_.load(std::memory_order_acquire))
      Settle();
    else if (staleAny_.load(std::memory_order_acquire))
      SettleStale(k);
    return (k >= 1 && k <= Levels) ? levels_[k - 1].get() : nullptr;
  }
  // Width or height of level k for a base of the given size.
  static int LevelSize(int baseSize, int k) { return MipLevelSize(baseSize, k, LowerOdd); }

  // Releases the levels; the base is the owner's.
  void FreeMipmap();
  // Sizes every level from the base (each loses its tiles). Without a base nothing
  // changes. False when a level could not be sized.
  bool Resize();
  // Deletes every tile of every level (when the base is set).
  void Clear();
  // Copies other's levels, sizes included.
  void Copy(const CMipmapChain& other);

  // Rebuilds every level wholly; false without a base.
  bool Update();
  // Rebuilds level i + 1 from level i (0 = the base).
  bool Update(int i);
  // Rebuilds the first `levels` levels over a rectangle of the base.
  bool Update(int x, int y, int w, int h, int levels);
  // The same, a large rectangle's tile rows shared out among the worker threads
  // (each thread writing tile rows of the level of its own); the levels come out as
  // Update gives them.
  bool UpdateBands(int x, int y, int w, int h, int levels);
  // Update(x, y, w, h, kLevels), recorded to be done when the levels are next read
  // (large rectangles are rebuilt at once). The base may change only inside
  // recorded rectangles until then. Rebuilds of many small overlapping rectangles
  // (a brush stroke's) are merged so that each block is reduced once.
  bool UpdateLater(int x, int y, int w, int h);
  // Performs the recorded rebuilds now.
  void Settle() const;

  // Records that a rectangle of the base (or all of it) changed: the levels over it
  // are rebuilt when they are read, each only as far up as the level read, so that
  // levels nobody looks at take no memory. The same levels as Update once read.
  void MarkStale(int x, int y, int w, int h);
  void MarkStaleAll();
  // Whether level k (1 .. Levels) is current, with no rebuild waiting for it.
  bool LevelCurrent(int k) const;
  // Level k (1 .. Levels) of the base over the base tiles under rect (null: all of
  // them), computed from those tiles alone into out, which is sized as level k and
  // emptied first: the values the chain's level k holds there once current, without
  // building or keeping the levels below it. False when out cannot be sized.
  bool ReduceLevel(int k, const NRECT* rect, TLevel* out) const;
  // The same for count levels ks (ascending) into outs in one pass over the base
  // tiles: each tile is reduced once for all of them.
  bool ReduceLevels(int count, const int* ks, TLevel* const* outs, const NRECT* rect) const;
  // Level k over the base tiles under rect (null: all of them) into a flat buffer of
  // level k's size whose rows lie stride pixels apart: ReduceLevel's values, every
  // pixel written (those of no tile under rect as zero). False when k is out of
  // range or a thread could not have its scratch memory.
  bool ReduceLevelFlat(int k, const NRECT* rect, LevelPixel* out, int stride) const;
  // How many base tiles ReduceLevel and ReduceLevels have reduced so far.
  uint64_t ReducedTiles() const { return reducedTiles_.load(std::memory_order_relaxed); }
  // Settles, then frees the marks that recorded the rebuilds: they are sized by the
  // base (a bit per 2 x 2 block), so a layer keeps them only while it is drawn on.
  void ReleaseMarks();

  // Rebuilds dst wholly from src.
  void CreateMipmap(TLevel* dst, const TLevel* src);
  // Rebuilds dst over a rectangle given in src's coordinates, clipped to the base.
  void CreateMipmap(TLevel* dst, const TLevel* src, int x, int y, int w, int h);
  // The same from a base of another depth (1-bit into 8-bit coverage).
  void CreateMipmapFirst(TLevel* dst, const TBase* src)
    requires(!std::is_same_v<TBase, TLevel>);
  void CreateMipmapFirst(TLevel* dst, const TBase* src, int x, int y, int w, int h)
    requires(!std::is_same_v<TBase, TLevel>);

 protected:
  ~CMipmapChain();

 private:
  template <class TSrc>
  void Rebuild(TLevel* dst, const TSrc* src);
  // bands shares a large rectangle's tile rows out among the worker threads (each
  // thread writing tile rows of the level of its own); the level comes out the same.
  template <class TSrc>
  void RebuildRect(TLevel* dst, const TSrc* src, int x, int y, int w, int h, bool bands);
  // Level i + 1 from level i, whole or over a rectangle.
  void Step(int i);
  void StepRect(int i, int x, int y, int w, int h, bool bands);
  // Update over a rectangle, banded or not. A step that runs short leaves its level
  // and those above it stale there, to be made whole when read.
  bool UpdateRect(int x, int y, int w, int h, int levels, bool bands);
  // MarkStale for levels first .. Levels alone: those below are current there.
  void MarkStaleFrom(int x, int y, int w, int h, int first);

  // The blocks of each level that recorded rebuilds still have to reduce.
  struct TPending;
  // A changed rectangle of the base and the levels over it already rebuilt: levels
  // 1 .. settled, and levels runLo .. runHi (none when runLo is 0), which a reader
  // of a level above the others had reduced from the base directly.
  struct TStale {
    int x = 0, y = 0, w = 0, h = 0;
    int settled = 0;
    int runLo = 0, runHi = 0;
    bool Current(int k) const { return k <= settled || (runLo > 0 && k >= runLo && k <= runHi); }
  };
  // The pass of ReduceLevels over the base tiles under rect: put(i, block, n, x, y)
  // takes each reduced n x n block of level ks[i] (rows 128 apart) at (x, y); with
  // empty, every other base tile of the grid gives (*empty)(n, x, y) for its block
  // of the top level.
  template <class TPut, class TEmpty>
  bool ReduceTiles(int count, const int* ks, const NRECT* rect, const TPut& put, const TEmpty* empty) const;
  // Makes level k current over the stale rectangles; pendingLock_ held. When no
  // level below k is current over all of them, level k alone is reduced from the
  // base (the levels below it wait for a reader of their own); otherwise the levels
  // from the highest such one up to k are rebuilt one from the other.
  void SettleStaleLocked(int k) const;
  // Level k over a stale rectangle straight from the base tiles under it.
  void ReduceStaleDirect(int k, const TStale& e) const;
  void SettleStale(int k) const;
  // Forgets the stale rectangles (the levels are emptied or resized anyway).
  void DropStale();

  TBase* base_ = nullptr;
  std::unique_ptr<TLevel> levels_[Levels];
  mutable std::mutex pendingLock_;
  mutable std::atomic<bool> pending_{false};
  mutable std::unique_ptr<TPending> marks_;
  // Guarded by pendingLock_; staleAny_ tells readers without the lock.
  mutable std::vector<TStale> stale_;
  mutable std::atomic<bool> staleAny_{false};
  mutable std::atomic<uint64_t> reducedTiles_{0};
};

// The seven-level instances the program uses.
extern template class CMipmapChain<CImageTile32, CImageTile32, 7, false>;
extern template class CMipmapChain<CImageTile8, CImageTile8, 7, false>;
extern template class CMipmapChain<CImageTile1, CImageTile8, 7, false>;
extern template class CMipmapChain<CImageTile32, CImageTile32, 7, true>;
extern template class CMipmapChain<CImageTile8, CImageTile8, 7, true>;

}  // namespace sarn
