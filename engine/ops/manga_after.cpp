#include "engine/ops/manga_after.h"

#include <algorithm>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_undo.h"
#include "engine/document/memory_rollback.h"
#include "engine/draw/halftone_data.h"
#include "engine/input/event_view.h"
#include "engine/input/manga_event.h"
#include "engine/ops/region_grow.h"
#include "engine/raster/blt_mask.h"
#include "engine/raster/coverage_colour_tile.h"
#include "engine/raster/tile_blt.h"
#include "platform/band_slots.h"
#include "platform/worker_pool.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sarn {
namespace {

// A large fill without a selection runs in bands of 128 rows on the worker threads,
// each band through a line cache of its own. Every tile under the fill is made before
// its band is drawn (by the band itself when bands fall on tile rows, since two
// threads then never make the same tile); those that end up empty go again with the
// tile optimisation that follows every fill. False (nothing done) when the fill is
// small or the images lack the line caches: the caller then blits on its own.
int64_t g_bandLimit = int64_t(1) << 20;

template <class TTile>
bool BltBands(const CBltInfo<typename TTile::PixelType>& info, TTile& tile, int dx, int dy,
              const CImageTile8& mask, const NRECT& R) {
  if (int64_t(R.width) * R.height < g_bandLimit) return false;
  CWorkerPool& pool = CWorkerPool::Global();
  const int bands = static_cast<int>((int64_t(R.height) + 127) / 128);
  const int workers = std::min({pool.ThreadCount() + 1, tile.LineCacheCount(), mask.LineCacheCount(), bands});
  if (workers < 2) return false;
  for (int j = 0; j < workers; ++j) {
    if (!tile.LineCache(j) || !mask.LineCache(j)) return false;
  }
  // Bands that start on a tile row make their own tiles: each then owns the slots of
  // one tile row, and no two threads touch the same slot.
  const bool ownRows = dy % 128 == 0;
  if (!ownRows) tile.TileAllocPosRect(dx, dy, R.width, R.height);
  // Every band of rows is a band of the pool, so that a thread held up elsewhere
  // leaves its rows to the others; a band takes a line cache no running band holds
  // (no more bands run at once than there are workers).
  CBandSlots caches(workers);
  pool.Run(
      bands,
      [&](int k) {
        const CBandSlots::CLease cache(caches);
        CBltInfo<typename TTile::PixelType> band = info;
        band.cacheIndex = cache.Index();
        const int top = k * 128;
        if (ownRows) tile.TileAllocPosRect(dx, dy + top, R.width, std::min<int>(128, R.height - top));
        BltTT(&band, tile, dx, dy + top, mask, R.x, R.y + top, R.width, std::min<int>(128, R.height - top));
      },
      workers);
  return true;
}

// Onto a layer tile that does not exist yet, a 32-bit fill writes a pixel that
// depends on the coverage alone: the 256 results are worked out once by the ordinary
// blit, and such tiles are written straight from that table instead of being made,
// cleared and blended row by row. False when the table cannot be had.
bool FreshTileTable(const CBltInfo<TBpp32>& info, TBpp32 table[256]) {
  CImageTile32 dst;
  CImageTile8 cov;
  if (!dst.Resize(256, 1) || !cov.Resize(256, 1)) return false;
  for (int i = 1; i < 256; ++i) cov.PixelSet(i, 0, TBpp8(static_cast<uint8_t>(i)));
  dst.TileAllocPosRect(0, 0, 256, 1);
  if (!dst.SharedBuffer() || !cov.SharedBuffer() || !dst.TileBits(1, 0) || !cov.TileBits(1, 0)) return false;
  CBltInfo<TBpp32> one = info;
  one.cacheIndex = -1;
  if (!BltTT(&one, dst, 0, 0, cov, 0, 0, 256, 1)) return false;
  for (int i = 0; i < 256; ++i) table[i] = dst.PixelGet(i, 0);
  return true;
}

// A large 32-bit fill without a selection, on a layer whose tiles line up with the
// mask's, in bands of one tile row on the worker threads: missing layer tiles under
// coverage are written from the table above, existing ones (and part tiles at the
// image's edges) take the ordinary blit tile by tile. The codes allowed here leave a
// pixel unchanged under coverage 0, so a tile without coverage stays as it is, and a
// missing one stays missing. False (nothing done) when the fill does not qualify.
bool FillFreshBands32(const CBltInfo<TBpp32>& info, CImageTile32& tile, int dx, int dy,
                      const CImageTile8& mask, const NRECT& R) {
  if (int64_t(R.width) * R.height < g_bandLimit) return false;
  if (info.type != kBltNormalDA && info.type != kBltNormal && info.type != kBltErase) return false;
  if (dx != R.x || dy != R.y || R.x % 128 != 0 || R.y % 128 != 0) return false;
  if (tile.Width() != mask.Width() || tile.Height() != mask.Height()) return false;
  TBpp32 table[256];
  if (!FreshTileTable(info, table) || table[0].Word() != 0) return false;
  bool paints = false;
  for (const TBpp32& p : table) paints = paints || p.Word() != 0;

  CWorkerPool& pool = CWorkerPool::Global();
  const int c0 = R.x / 128, r0 = R.y / 128;
  const int c1 = std::min<int>(mask.Cols(), static_cast<int>((int64_t(R.x) + R.width + 127) / 128));
  const int r1 = std::min<int>(mask.Rows(), static_cast<int>((int64_t(R.y) + R.height + 127) / 128));
  if (c0 >= c1 || r0 >= r1) return false;
  const int workers =
      std::min({pool.ThreadCount() + 1, tile.LineCacheCount(), mask.LineCacheCount(), r1 - r0});
  if (workers < 1) return false;
  for (int j = 0; j < workers; ++j) {
    if (!tile.LineCache(j) || !mask.LineCache(j)) return false;
  }
  CBandSlots caches(workers);
  pool.Run(
      r1 - r0,
      [&](int k) {
        const CBandSlots::CLease cache(caches);
        CBltInfo<TBpp32> band = info;
        band.cacheIndex = cache.Index();
        // A band makes tiles in its own tile row only.
        const int r = r0 + k;
        for (int c = c0; c < c1; ++c) {
          const unsigned char* m = mask.TileBits(c, r);
          if (!tile.TileBits(c, r)) {
            if (!m || !paints) continue;
            if ((c + 1) * 128 <= tile.Width() && (r + 1) * 128 <= tile.Height()) {
              if (unsigned char* out = tile.TileAllocUncleared(c, r)) {
                CoverageTileToColour(m, table, reinterpret_cast<TBpp32*>(out));
              }
              continue;
            }
            if (!tile.TileAlloc(c, r)) continue;
          }
          BltTT(&band, tile, c * 128, r * 128, mask, c * 128, r * 128, 128, 128);
        }
      },
      workers);
  return true;
}

// One whole 128 x 128 tile of a 1-bit layer under a mask tile: the bits where the
// coverage is 128 or more are set (set) or cleared, the others kept. A tile row of
// bits is the high bits of the row's 128 coverage bytes, the leftmost pixel in the
// lowest bit.
void MarkTileHigh(const unsigned char* cover, unsigned char* bits, bool set) {
  for (int y = 0; y < 128; ++y) {
    const unsigned char* c = cover + y * 128;
    unsigned char* b = bits + y * 16;
    for (int i = 0; i < 16; i += 2) {
#if defined(__SSE2__)
      const __m128i cov = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i * 8));
      const auto m = static_cast<unsigned>(_mm_movemask_epi8(cov));
#else
      unsigned m = 0;
      for (int k = 0; k < 16; ++k) m |= static_cast<unsigned>(c[i * 8 + k] >> 7) << k;
#endif
      const auto lo = static_cast<unsigned char>(m & 0xFF), hi = static_cast<unsigned char>(m >> 8);
      b[i] = static_cast<unsigned char>(set ? (b[i] | lo) : (b[i] & ~lo));
      b[i + 1] = static_cast<unsigned char>(set ? (b[i + 1] | hi) : (b[i + 1] & ~hi));
    }
  }
}

// A large 1-bit fill without a selection, on a layer whose tiles line up with the
// mask's, in bands of one tile row on the worker threads: whole tiles go through
// MarkTileHigh, tiles at the image's right and bottom edges through the ordinary
// blit. A tile without coverage stays as it is; a missing layer tile is made only
// when bits are to be set there. False (nothing done) when the fill does not qualify.
bool FillBands1(const CBltInfo<TBpp1>& info, CImageTile1& tile, int dx, int dy, const CImageTile8& mask,
                const NRECT& R) {
  if (int64_t(R.width) * R.height < g_bandLimit) return false;
  if (info.type != kBltOr && info.type != kBltSub) return false;
  if (dx != R.x || dy != R.y || R.x % 128 != 0 || R.y % 128 != 0) return false;
  if (tile.Width() != mask.Width() || tile.Height() != mask.Height()) return false;
  const bool set = info.type == kBltOr;

  CWorkerPool& pool = CWorkerPool::Global();
  const int c0 = R.x / 128, r0 = R.y / 128;
  const int c1 = std::min<int>(mask.Cols(), static_cast<int>((int64_t(R.x) + R.width + 127) / 128));
  const int r1 = std::min<int>(mask.Rows(), static_cast<int>((int64_t(R.y) + R.height + 127) / 128));
  if (c0 >= c1 || r0 >= r1) return false;
  const int workers =
      std::min({pool.ThreadCount() + 1, tile.LineCacheCount(), mask.LineCacheCount(), r1 - r0});
  if (workers < 1) return false;
  for (int j = 0; j < workers; ++j) {
    if (!tile.LineCache(j) || !mask.LineCache(j)) return false;
  }
  CBandSlots caches(workers);
  pool.Run(
      r1 - r0,
      [&](int k) {
        const CBandSlots::CLease cache(caches);
        CBltInfo<TBpp1> band = info;
        band.cacheIndex = cache.Index();
        // A band makes tiles in its own tile row only.
        const int r = r0 + k;
        for (int c = c0; c < c1; ++c) {
          const unsigned char* m = mask.TileBits(c, r);
          if (!m) continue;
          if (!tile.TileBits(c, r) && (!set || !tile.TileAlloc(c, r))) continue;
          if ((c + 1) * 128 <= tile.Width() && (r + 1) * 128 <= tile.Height()) {
            MarkTileHigh(m, tile.TileBits(c, r), set);
          } else {
            BltTT(&band, tile, c * 128, r * 128, mask, c * 128, r * 128, 128, 128);
          }
        }
      },
      workers);
  return true;
}

// The layer area a masked fill over the mask's extent R changes: R moved by the
// layer's offset, cut to the selection's extent when there is one.
NRECT FillArea(const CMangaLayer& layer, const NRECT& R, const CMangaSelect* select) {
  NRECT result(R.x - layer.ofsx, R.y - layer.ofsy, R.width, R.height);
  if (!select) return result;
  NRECT s = TileExtent(select->mask);
  s.x -= layer.ofsx;
  s.y -= layer.ofsy;
  NRECT both;
  both.GetAnd(&result, &s);
  return both;
}

// Shared road of the three masked fills.
template <class TTile>
NRECT MaskedFill(TTile& (*tileOf)(CMangaLayer&), TBpp32 color, CImageTile8& mask, CMangaEngine* engine,
                 CMangaUndo* undo, const std::string& label) {
  if (!engine) return NRECT();
  CMangaLayer* layer = engine->ActiveLayer();
  if (!layer) return NRECT();
  CMangaSelect* select = engine->ActiveSelect();
  const bool hasSelect = select && HasTile(select->mask);
  TTile& tile = tileOf(*layer);

  const NRECT R = TileExtent(mask);
  if (R.IsNull()) return NRECT();
  const NRECT result = FillArea(*layer, R, hasSelect ? select : nullptr);
  if (result.IsNull()) return result;
  if (!PushedWhole(undo, [&](CMangaUndo& u) { u.PushUndoRect(tile, &result, engine->ActiveIndex(), label); }))
    return NRECT();

  const bool zero = color.Word() == 0;
  CBltInfo<typename TTile::PixelType> info;
  info.opacity = 255;
  if constexpr (TTile::kIs32) {
    info.color = color;
    info.type = zero ? kBltErase : (layer->protectAlpha ? kBltNormal : kBltNormalDA);
  } else if constexpr (TTile::kIs8) {
    info.color = TBpp8(static_cast<uint8_t>(255 - ARGB2Y2(color)));
    info.type = zero ? kBltSub : kBltColorByCoverage;
  } else {
    info.type = (!zero && ARGB2Y(color) <= 127) ? kBltOr : kBltSub;
  }

  const int dx = R.x - layer->ofsx;
  const int dy = R.y - layer->ofsy;
  if (hasSelect) {
    if constexpr (TTile::kIs8) {
      if (info.type == kBltSub) {
        // Subtraction through the selection: the coverage scaled by the selection
        // first, then the plain subtraction.
        CImageTile8 scaled;
        if (scaled.Resize(mask.Width(), mask.Height())) {
          for (int y = R.y; y < std::min<int64_t>(R.Bottom(), mask.Height()); ++y) {
            for (int x = R.x; x < std::min<int64_t>(R.Right(), mask.Width()); ++x) {
              const int c = mask.PixelGet(x, y).v;
              if (c == 0) continue;
              const int s = select->mask.PixelGet(x, y).v;
              if (s) scaled.PixelSet(x, y, TBpp8(static_cast<uint8_t>(c * s / 255)));
            }
          }
          BltTT(&info, tile, dx, dy, scaled, R.x, R.y, R.width, R.height);
        }
        tile.Optimize(&result);
        return result;
      }
    }
    BltMask(&info, tile, dx, dy, mask, R.x, R.y, R.width, R.height, select->mask);
  } else {
    bool done = false;
    if constexpr (TTile::kIs32) done = FillFreshBands32(info, tile, dx, dy, mask, R);
    if constexpr (TTile::kIs1) done = FillBands1(info, tile, dx, dy, mask, R);
    if (!done && !BltBands(info, tile, dx, dy, mask, R)) {
      BltTT(&info, tile, dx, dy, mask, R.x, R.y, R.width, R.height);
    }
  }
  NRECT opt(dx, dy, R.width, R.height);
  tile.Optimize(&opt);
  return result;
}

CImageTile32& Tile32(CMangaLayer& l) { return l.img32; }
CImageTile8& Tile8(CMangaLayer& l) { return l.img8; }
CImageTile1& Tile1(CMangaLayer& l) { return l.img1; }

CMangaEngine* EngineOf(CMangaEvent* event) { return event ? event->engine : nullptr; }

}  // namespace

int64_t MaskedFillBandLimit() { return g_bandLimit; }
void SetMaskedFillBandLimit(int64_t pixels) { g_bandLimit = pixels; }

void AddDirtyAll(CMangaEvent* event) {
  if (!event || !event->view || !event->engine) return;
  event->view->AddDirty(NRECT(0, 0, event->engine->width, event->engine->height));
}

NRECT CMangaAfter::Fill32_(TBpp32 color, CImageTile8& mask, CMangaEngine* engine, CMangaUndo* undo,
                           const std::string& label) {
  return MaskedFill<CImageTile32>(&Tile32, color, mask, engine, undo, label);
}
NRECT CMangaAfter::Fill8_(TBpp32 color, CImageTile8& mask, CMangaEngine* engine, CMangaUndo* undo,
                          const std::string& label) {
  return MaskedFill<CImageTile8>(&Tile8, color, mask, engine, undo, label);
}
NRECT CMangaAfter::Fill1_(TBpp32 color, CImageTile8& mask, CMangaEngine* engine, CMangaUndo* undo,
                          const std::string& label) {
  return MaskedFill<CImageTile1>(&Tile1, color, mask, engine, undo, label);
}

NRECT CMangaAfter::Fill1HT_(TBpp32 color, CImageTile8& mask, int lpi, int dpi, CMangaEngine* engine,
                            CMangaUndo* undo, const std::string& label) {
  if (!engine) return NRECT();
  CMangaLayer* layer = engine->ActiveLayer();
  if (!layer) return NRECT();
  CMangaSelect* select = engine->ActiveSelect();
  const bool hasSelect = select && HasTile(select->mask);
  const NRECT R = TileExtent(mask);
  if (R.IsNull()) return NRECT();
  const NRECT result = FillArea(*layer, R, hasSelect ? select : nullptr);
  if (result.IsNull()) return result;
  if (!PushedWhole(undo, [&](CMangaUndo& u) { u.PushUndoRect(layer->img1, &result, engine->ActiveIndex(), label); }))
    return NRECT();

  CHalftoneData screen;
  screen.Create(kHalftoneCircle, lpi, dpi);
  const bool set = ARGB2Y(color) < 128;
  for (int r = 0; r < mask.Rows(); ++r) {
    for (int c = 0; c < mask.Cols(); ++c) {
      const unsigned char* bits = mask.TileBits(c, r);
      if (!bits) continue;
      const int x1 = std::min(mask.Width(), c * 128 + 128), y1 = std::min(mask.Height(), r * 128 + 128);
      for (int y = r * 128; y < y1; ++y) {
        for (int x = c * 128; x < x1; ++x) {
          const int v = bits[(y & 127) * 128 + (x & 127)];
          if (v == 0 || !screen.DitherPixel(x, y, v).Bit()) continue;
          if (hasSelect && select->mask.PixelGet(x, y).v < 128) continue;
          layer->img1.PixelSet(x - layer->ofsx, y - layer->ofsy, TBpp1(set ? 1 : 0));
        }
      }
    }
  }
  NRECT opt(R.x - layer->ofsx, R.y - layer->ofsy, R.width, R.height);
  layer->img1.Optimize(&opt);
  return result;
}

void CMangaAfter::LayerEdit(CMangaEvent* event, CMangaLayer* layer, int x, int y, int w, int h) {
  CMangaEngine* engine = EngineOf(event);
  if (!layer || !engine) return;
  if (!(x == 0 && y == 0 && w == 0 && h == 0)) {
    layer->OnUpdateBands(x, y, w, h);
    engine->UpdateCopy(x, y, w, h);
    if (event->view) event->view->AddDirty(NRECT(x + layer->ofsx, y + layer->ofsy, w, h));
  }
  engine->Edit();
  layer->Edit();
}

void CMangaAfter::LayerEdit(CMangaEvent* event, CMangaLayer* layer, const NRECT& r) {
  LayerEdit(event, layer, r.x, r.y, r.width, r.height);
}

void CMangaAfter::LayerEdit(CMangaEvent* event, CMangaLayer* layer, bool active) {
  CMangaEngine* engine = EngineOf(event);
  if (!layer || !engine) return;
  layer->ResizeThumb();
  layer->ClearThumb();
  layer->OnUpdate();
  if (active) engine->UpdateCopy();
  AddDirtyAll(event);
  engine->Edit();
  layer->Edit();
}

void CMangaAfter::LayerEditClear(CMangaEvent* event, CMangaLayer* layer) {
  CMangaEngine* engine = EngineOf(event);
  if (!layer || !engine) return;
  layer->OnUpdateClear();
  engine->UpdateCopy();
  AddDirtyAll(event);
  engine->Edit();
  layer->Edit();
}

void CMangaAfter::SelectEdit(CMangaEvent* event, CMangaSelect* select, int x, int y, int w, int h) {
  CMangaEngine* engine = EngineOf(event);
  if (!select || !engine) return;
  if (!(x == 0 && y == 0 && w == 0 && h == 0)) {
    select->OnUpdate(x, y, w, h);
    engine->UpdateCopySelect(x, y, w, h);
  }
  AddDirtyAll(event);
  select->Edit();
}

void CMangaAfter::SelectEditNew(CMangaEvent* event, CMangaSelect* select, int x, int y, int w, int h) {
  CMangaEngine* engine = EngineOf(event);
  if (!select || !engine) return;
  select->OnUpdateNew(x, y, w, h);
  engine->UpdateCopySelect();
  AddDirtyAll(event);
  select->Edit();
}

void CMangaAfter::SelectEditClear(CMangaEvent* event, CMangaSelect* select) {
  CMangaEngine* engine = EngineOf(event);
  if (!select || !engine) return;
  select->OnUpdateClear();
  engine->UpdateCopySelect();
  AddDirtyAll(event);
  select->Edit();
}

void CMangaAfter::SelectEditFill(CMangaEvent* event, CMangaSelect* select) {
  CMangaEngine* engine = EngineOf(event);
  if (!select || !engine) return;
  select->OnUpdateFill();
  engine->UpdateCopySelect();
  AddDirtyAll(event);
  select->Edit();
}

void CMangaAfter::VectorEdit(CMangaEvent* event, CMangaLayer* layer, CMangaVector* object) {
  CMangaEngine* engine = EngineOf(event);
  if (!layer || !engine) return;
  if (object) {
    object->ResizeThumb();
    object->UpdateThumb();
  }
  layer->Edit();
  layer->UpdateNavi();
  AddDirtyAll(event);
  engine->Edit();
}

void CMangaAfter::VectorEdit(CMangaEvent* event, CMangaLayer* layer, CMangaVector* object, int x, int y,
                             int w, int h) {
  CMangaEngine* engine = EngineOf(event);
  if (!layer || !engine) return;
  if (object) {
    object->ResizeThumb();
    object->UpdateThumb();
  }
  layer->Edit();
  layer->UpdateNavi();
  if (event->view) event->view->AddDirty(NRECT(x, y, w, h));
  engine->Edit();
}

}  // namespace sarn
