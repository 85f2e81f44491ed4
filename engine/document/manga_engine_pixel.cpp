// Pixel queries of the document: the colour seen at a point (eyedropper, colour
// caption, bucket fill), the composite rows the bucket fill and the magic wand scan,
// and the layers that have something at a point (picking a layer on the canvas).

#include <algorithm>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_select.h"
#include "engine/raster/tile_blt.h"
#include "engine/vector/render_vector_info.h"

namespace sarn {
namespace {

constexpr TBpp32 kOpaqueWhite(0xFFFFFFFFu);

bool InCanvas(const CMangaEngine& e, int x, int y) {
  return static_cast<unsigned>(x) < static_cast<unsigned>(e.width) &&
         static_cast<unsigned>(y) < static_cast<unsigned>(e.height);
}

// The colour laid over opaque white at full opacity.
TBpp32 OverWhite(TBpp32 c) {
  TBpp32 out = kOpaqueWhite;
  PixelSet(&out, &c, 255);
  return out;
}

}  // namespace

void CMangaEngine::PixelSet(TLayerMode mode, TBpp32* dst, TBpp32 src, int opacity) {
  if (!dst) return;
  const auto op = static_cast<uint8_t>(std::clamp(opacity, 0, 255));
  switch (mode) {
    case kModeNormal:
      PixelSetDA(dst, &src, op);
      break;
    case kModeMultiply:
      PixelSetMulDA(dst, &src, op);
      break;
    case kModeAdd:
      PixelSetAddDA(dst, &src, op);
      break;
    case kModeInverse:
      PixelSetInvDA(dst, &src, op);
      break;
    case kModeOverlay:
      PixelSetOverlayDA(dst, &src, op);
      break;
    case kModeScreen:
      PixelSetScreenDA(dst, &src, op);
      break;
    case kModeLighten:
      PixelSetLightDA(dst, &src, op);
      break;
    case kModeDarken:
      PixelSetDarkDA(dst, &src, op);
      break;
    case kModeDifference:
      PixelSetDiffDA(dst, &src, op);
      break;
    case kModeDodge:
      PixelSetDodgeDA(dst, &src, op);
      break;
    case kModeBurn:
      PixelSetBurnDA(dst, &src, op);
      break;
    default:
      break;  // pass-through and unknown modes change nothing
  }
}

TBpp32 CMangaEngine::PixelGetB(int x, int y) const {
  TBpp32 c = checkerBG ? TBpp32() : bgColor;
  if (!InCanvas(*this, x, y)) return c;
  for (int i = 0; i < layers.Count(); ++i) {
    const CMangaLayer* layer = layers.At(i);
    if (!LayerVisible(i) || layer->alpha == 0) continue;
    if (animation && animation->enabled && !animation->LayerVisible(i)) continue;
    const int lx = x - layer->ofsx;
    const int ly = y - layer->ofsy;
    const int alpha = layer->alpha;
    switch (layer->type) {
      case kLayer32bpp: {
        const TBpp32 p = layer->img32.PixelGet(lx, ly);
        if (p.a * alpha > 254) PixelSet(layer->mode, &c, p, p.a * alpha / 255);
        break;
      }
      case kLayer8bpp: {
        const int v = layer->img8.PixelGet(lx, ly).v;
        if (v * alpha > 254) PixelSet(layer->mode, &c, layer->color, v * alpha / 255);
        break;
      }
      case kLayer1bpp:
        if (layer->img1.PixelGet(lx, ly).Bit()) PixelSet(layer->mode, &c, layer->color, alpha);
        break;
      default:
        break;
    }
  }
  return OverWhite(c);
}

TBpp32 CMangaEngine::PixelGetFromLayer(int x, int y, bool& is32) const {
  const CMangaLayer* layer = ActiveLayer();
  if (!layer || layer->type != kLayer32bpp) {
    is32 = false;
    return TBpp32();
  }
  is32 = true;
  const TBpp32 p = layer->img32.PixelGet(x, y);
  return p.a == 0 ? kOpaqueWhite : p;
}

namespace {

// Whether the layer's own pixels (or objects) hold something at document (x, y).
bool LayerHasPixel(const CMangaEngine& e, CMangaLayer* layer, int x, int y) {
  const int lx = x - layer->ofsx;
  const int ly = y - layer->ofsy;
  switch (layer->type) {
    case kLayer1bpp:
      return layer->img1.PixelGet(lx, ly).Bit() != 0;
    case kLayer8bpp:
      return layer->img8.PixelGet(lx, ly).v != 0;
    case kLayer32bpp:
      return layer->img32.PixelGet(lx, ly).a != 0;
    case kLayerText:
      return layer->img32.PixelGet(lx - layer->tofsx, ly - layer->tofsy).a != 0;
    case kLayerVector: {
      if (lx < 0 || lx >= e.width) return false;
      CImage32 row(e.width, 1);
      row.Fill(TBpp32());
      CRenderVectorInfo info;
      info.scaleX = 1.0;
      info.scaleY = 1.0;
      info.ofsY = -static_cast<double>(y);
      info.renderMode = layer->aa;
      for (int k = 0; k < layer->vectors.Count(); ++k) layer->vectors.At(k)->RenderObject(&row, &info);
      return row.PixelGet(lx, 0).a != 0;
    }
    default:
      return false;
  }
}

}  // namespace

bool CMangaEngine::PixelGetExist(int x, int y, bool skipDraft, std::vector<int>& out) {
  if (!InCanvas(*this, x, y)) return false;
  for (int i = layers.Count() - 1; i >= 0; --i) {
    CMangaLayer* layer = layers.At(i);
    if (!LayerVisible(i)) continue;
    if (skipDraft && layer->draft) continue;
    if (layer->alpha == 0) continue;
    if (layer->clipping) {
      int base = -1;
      for (int j = i - 1; j >= 0; --j) {
        if (layers.At(j)->Base()) {
          base = j;
          break;
        }
      }
      if (base < 0) continue;
      CMangaLayer* b = layers.At(base);
      if (!b->visible) continue;
      if (b->type != kLayerFolder && !LayerHasPixel(*this, b, x, y)) continue;
    }
    if (layer->overlay.items.Count() > 0 && layer->overlay.render.PixelGet(x, y).a > 0) {
      out.push_back(i);
      continue;
    }
    if (layer->type != kLayerFolder && LayerHasPixel(*this, layer, x, y)) out.push_back(i);
  }
  return !out.empty();
}

// ---------------------------------------------------------------------------
// Queries answered from the composite

namespace {

constexpr int kTile = 128;
constexpr int kBand = 64;

// The composite of document row y at column x, through a one-row image; 0 when the
// row image cannot be had.
TBpp32 CompositeAt(CMangaEngine& e, const CRasterizeOption& option, int x, int y) {
  CImage32 row;
  if (!row.Resize(e.width, 1) || row.width != e.width) return TBpp32();
  e.raster->RasterizeSlice(&row, &option, y, 0);
  return *row.PixelAddress(x, 0);
}

// Selected pixels move towards grey, so that they differ from unselected ones of the
// same colour; `band` shows the document from row `top`.
void TowardGrey(const CMangaSelect& select, CImage32* band, int top) {
  CBltInfo<TBpp32> info;
  info.type = kBltTowardGrey;
  info.opacity = 255;
  BltP(&info, band, 0, 0, select.mask, 0, top, band->width, band->height);
}

}  // namespace

TBpp32 CMangaEngine::PixelGet(int x, int y) {
  if (!InCanvas(*this, x, y)) return TBpp32();
  const int col = x / kTile;
  const int row = y / kTile;
  if (const CImage32* tile = pixelCache.TileGet(col, row)) {
    return *tile->PixelAddress(x % kTile, y % kTile);
  }
  CImage32 slice;
  if (!slice.Resize(kTile, kTile) || slice.width != kTile) return TBpp32();
  CRasterizeOption option;
  option.ignoreHalftone = true;
  raster->RasterizeTile(&slice, &option, col, row);
  // The tile is kept even when it is all transparent: it marks the tile as done.
  if (CImage32* tile = pixelCache.TileAlloc(col, row)) {
    std::memcpy(tile->pixels, slice.pixels, sizeof(TBpp32) * kTile * kTile);
  }
  return *slice.PixelAddress(x % kTile, y % kTile);
}

TBpp32 CMangaEngine::PixelGetDetail(int x, int y, bool black, bool withoutDraft) {
  // Outside the canvas there is nothing to read, as for PixelGet.
  if (!InCanvas(*this, x, y)) return TBpp32();
  CRasterizeOption option;
  option.background = checkerBG ? TBpp32() : bgColor;
  option.ignoreHalftone = true;
  option.forceBlack = black;
  option.withDraft = !withoutDraft;
  return OverWhite(CompositeAt(*this, option, x, y));
}

TBpp32 CMangaEngine::PixelGetBucketProtect(int x, int y) {
  if (!InCanvas(*this, x, y)) return TBpp32();
  CRasterizeOption option;
  option.background = kOpaqueWhite;
  option.forceMono = true;
  option.ignoreHalftone = true;
  return CompositeAt(*this, option, x, y);
}

TBpp32* CMangaEngine::CacheLine(int y, bool withSelection) {
  if (!InCanvas(*this, 0, y)) return nullptr;
  if (static_cast<size_t>(y) < lineCache.size() && lineCache[y]) return lineCache[y].get();
  if (static_cast<int>(lineCache.size()) != height) lineCache.resize(static_cast<size_t>(height));

  // A row that cannot be made is no row: the allocator has flagged the shortage and
  // the caller treats null as "no row", never reading stale pixels. The band is
  // composed straight into the memory the rows then keep, so nothing is copied.
  const int top = y / kBand * kBand;
  auto band = std::make_shared<CImage32>();
  if (!band->Resize(width, kBand) || band->width != width || band->height != kBand) return nullptr;
  CRasterizeOption option;
  option.ignoreHalftone = true;
  raster->RasterizeSlice(band.get(), &option, y / kBand, 0);

  if (withSelection) {
    const CMangaSelect* select = ActiveSelect();
    if (!select) return nullptr;
    TowardGrey(*select, band.get(), top);
  }

  const int rows = std::min(kBand, height - top);
  for (int i = 0; i < rows; ++i) lineCache[top + i] = std::shared_ptr<TBpp32>(band, band->PixelAddress(0, i));
  return lineCache[y].get();
}

void CMangaEngine::CacheLines(int y, int h, bool withSelection) {
  const int y0 = std::max(0, y);
  const int y1 = static_cast<int>(std::min<int64_t>(height, int64_t{y} + std::max(h, 0)));
  if (y0 >= y1 || width <= 0) return;
  if (static_cast<int>(lineCache.size()) != height) lineCache.resize(static_cast<size_t>(height));
  const CMangaSelect* select = withSelection ? ActiveSelect() : nullptr;
  if (withSelection && !select) return;

  std::vector<std::shared_ptr<CImage32>> bands;
  std::vector<CImage32*> images;
  std::vector<int> rows;
  for (int b = y0 / kBand; b <= (y1 - 1) / kBand; ++b) {
    if (lineCache[static_cast<size_t>(b) * kBand]) continue;
    auto band = std::make_shared<CImage32>();
    // A band that cannot be had is left to CacheLine, which reports it.
    if (!band->Resize(width, kBand) || band->width != width || band->height != kBand) continue;
    images.push_back(band.get());
    rows.push_back(b);
    bands.push_back(std::move(band));
  }
  if (bands.empty()) return;
  CRasterizeOption option;
  option.ignoreHalftone = true;
  raster->RasterizeSlices(images.data(), rows.data(), static_cast<int>(images.size()), &option);

  for (size_t i = 0; i < bands.size(); ++i) {
    const int top = rows[i] * kBand;
    if (select) TowardGrey(*select, bands[i].get(), top);
    const int n = std::min(kBand, height - top);
    for (int k = 0; k < n; ++k)
      lineCache[top + k] = std::shared_ptr<TBpp32>(bands[i], bands[i]->PixelAddress(0, k));
  }
}

void CMangaEngine::StreamLines(int y, int h, bool withSelection,
                               const std::function<void(int, const TBpp32*)>& each) {
  const int y0 = std::max(0, y);
  const int y1 = static_cast<int>(std::min<int64_t>(height, int64_t{y} + std::max(h, 0)));
  if (y0 >= y1 || width <= 0) return;
  const CMangaSelect* select = withSelection ? ActiveSelect() : nullptr;
  if (withSelection && !select) return;
  if (static_cast<int>(lineCache.size()) != height) lineCache.resize(static_cast<size_t>(height));

  // Short slices, so that a slot's band stays in its core's cache and the threads
  // share the work evenly.
  constexpr int kSlice = 16;
  std::vector<int> rows;
  for (int b = y0 / kSlice; b <= (y1 - 1) / kSlice; ++b) {
    const int a = std::max(y0, b * kSlice), e = std::min(y1, b * kSlice + kSlice);
    bool cached = true;
    for (int k = a; k < e && cached; ++k) cached = lineCache[k] != nullptr;
    if (!cached) {
      rows.push_back(b);
      continue;
    }
    for (int k = a; k < e; ++k) each(k, lineCache[k].get());
  }
  if (rows.empty()) return;
  if (lineScratch.size() < static_cast<size_t>(CMangaLayer::kSlots)) lineScratch.resize(CMangaLayer::kSlots);
  CRasterizeOption option;
  option.ignoreHalftone = true;
  raster->RasterizeSlicesThrough(lineScratch.data(), width, kSlice, rows.data(), static_cast<int>(rows.size()),
                                 &option, [&](int i, CImage32& band) {
                                   const int top = rows[i] * kSlice;
                                   if (select) TowardGrey(*select, &band, top);
                                   for (int k = std::max(y0, top); k < std::min(y1, top + kSlice); ++k)
                                     each(k, band.PixelAddress(0, k - top));
                                 });
}

}  // namespace sarn
