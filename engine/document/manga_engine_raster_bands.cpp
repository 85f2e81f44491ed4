// The drivers of the compositor: whole documents in bands of 256 rows into flat and
// tiled images, printing bands, and the composite of one folder or layer.

#include <algorithm>

#include "engine/document/event_lock.h"
#include "engine/document/image_rows.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer.h"
#include "engine/document/raster_plan.h"
#include "engine/raster/tile_blt.h"
#include "engine/util/memory_shortage.h"

namespace sarn {
namespace {

const CRasterizeOption& OptionOr(const CRasterizeOption* option) {
  static const CRasterizeOption kDefault;
  return option != nullptr ? *option : kDefault;
}

// The band's rows of the scratch written into the tiled image. The band's tiles take
// the composite whole: a copy, so that a band composited again replaces what was
// there instead of being merged with it.
template <class TTile>
void WriteBand(TTile* tile, const CImage32& scratch, int band, TBltType code) {
  CBltInfo<typename TTile::PixelType> info;
  info.type = code;
  info.opacity = 255;
  const int top = band * CMangaEngineRaster::kBandRows;
  BltT(&info, *tile, 0, top, &scratch, 0, 0, scratch.width, scratch.height);
  const NRECT rect(0, top, tile->Width(), CMangaEngineRaster::kBandRows);
  tile->Optimize(&rect);
}

}  // namespace

bool CMangaEngineRaster::Rasterize(CImage32* image, const CRasterizeOption* option,
                                   ProgressCallback progress) {
  if (image == nullptr || engine == nullptr || EventLocked()) return false;
  const CEventLockScope lock;
  const CMemoryWatch watch;
  const int bands = image->height / kBandRows;
  for (int b = 0; b <= bands; ++b) {
    const int top = b * kBandRows;
    // The band past the last row (an image height that is a multiple of 256) shows
    // nothing; it still counts as a step.
    if (top < image->height) {
      const CRasterPlan plan(*engine, OptionOr(option));
      CImageRows rows(*image, top, std::min(kBandRows, image->height - top));
      Compose(&rows, plan, 0, top, 0);
    }
    CallbackStep(progress, b, bands);
  }
  return !watch.Short();
}

template <class TTile>
bool CMangaEngineRaster::RasterizeBands(TTile* tile, const CRasterizeOption& option, int y, int h, int code,
                                        ProgressCallback progress, bool report) {
  // A scratch or tile that could not be had leaves a band short, never a hole
  // passed off as the page.
  const CMemoryWatch watch;
  CImage32 scratch(tile->Width(), kBandRows);
  if (scratch.width != tile->Width() || scratch.height != kBandRows) return false;
  const int bands = tile->Height() / kBandRows;
  for (int b = 0; b <= bands; ++b) {
    if (report) CallbackStep(progress, b, bands);
    const int64_t top = int64_t{b} * kBandRows;
    if (top + kBandRows < y || top >= int64_t{y} + h) continue;
    // The table is read again for every band: a progress report may have let the
    // user interface run in between.
    const CRasterPlan plan(*engine, option);
    Compose(&scratch, plan, 0, top, 0);
    WriteBand(tile, scratch, b, code);
  }
  return !watch.Short();
}

bool CMangaEngineRaster::Rasterize(CImageTile32* tile, const CRasterizeOption* option, int y, int h,
                                   ProgressCallback progress) {
  if (tile == nullptr || engine == nullptr || EventLocked()) return false;
  const CEventLockScope lock;
  return RasterizeBands(tile, OptionOr(option), y, h, kBltCopy, progress, true);
}

bool CMangaEngineRaster::Rasterize(CImageTile8* tile, const CRasterizeOption* option, int y, int h,
                                   ProgressCallback progress) {
  if (tile == nullptr || engine == nullptr || EventLocked()) return false;
  const CEventLockScope lock;
  return RasterizeBands(tile, OptionOr(option), y, h, kBltInk, progress, true);
}

void CMangaEngineRaster::Rasterize(CImageTile32* tile, const CRasterizeOption* option) {
  if (tile == nullptr || engine == nullptr) return;
  RasterizeBands(tile, OptionOr(option), 0, tile->Height(), kBltCopy, nullptr, false);
}

bool CMangaEngineRaster::RasterizePrint(CImageTile32* tile, int band, const CRasterizeOption* option) {
  if (engine == nullptr) return false;
  const bool inside = int64_t{band} * kBandRows <= engine->height;
  if (tile == nullptr) return inside;
  tile->Resize(engine->width, kBandRows);
  CImage32 scratch(engine->width, kBandRows);
  const CRasterPlan plan(*engine, OptionOr(option));
  Compose(&scratch, plan, 0, int64_t{band} * kBandRows, 0);
  CBltInfo<TBpp32> copy;
  copy.type = kBltCopy;
  BltT(&copy, *tile, 0, 0, &scratch, 0, 0, scratch.width, scratch.height);
  tile->Optimize();
  return inside;
}

void CMangaEngineRaster::RasterizeFolder(CImageTile32* tile, const CMangaLayer* layer) {
  if (tile == nullptr || engine == nullptr) return;
  tile->Resize(engine->width, engine->height);
  if (layer == nullptr) return;
  if (layer->type == kLayerFolder) {
    CRasterizeOption option;
    option.folderId = layer->id;
    Rasterize(tile, &option);
    return;
  }
  // A single layer: its own pixels at its offset, ink in opaque black, nothing else.
  CBltInfo<TBpp32> info;
  info.opacity = 255;
  switch (layer->type) {
    case kLayer1bpp:
      info.type = kBltOr;
      BltTT(&info, *tile, layer->ofsx, layer->ofsy, layer->img1, 0, 0, layer->img1.Width(),
            layer->img1.Height());
      break;
    case kLayer8bpp:
      info.type = kBltNormalDA;
      BltTT(&info, *tile, layer->ofsx, layer->ofsy, layer->img8, 0, 0, layer->img8.Width(),
            layer->img8.Height());
      break;
    case kLayer32bpp:
      info.type = kBltOr;
      BltTT(&info, *tile, layer->ofsx, layer->ofsy, layer->img32, 0, 0, layer->img32.Width(),
            layer->img32.Height());
      break;
    default:
      break;  // vector and text layers give an empty image
  }
}

void CMangaEngineRaster::RasterizeFolderForTransform(CImageTile32* tile, const CMangaLayer* layer) {
  if (tile == nullptr || engine == nullptr || layer == nullptr || layer->type != kLayerFolder) return;
  tile->Resize(engine->width, engine->height);
  CRasterizeOption option;
  option.folderId = layer->id;
  option.rasterOnly = true;
  Rasterize(tile, &option);
}

bool CMangaEngineRaster::RasterizeFolderForTransform(CImageTile32* tile, const CMangaLayer* layer,
                                                     const NRECT& rect, const CImageTile8* keep) {
  if (tile == nullptr || engine == nullptr || layer == nullptr || layer->type != kLayerFolder) return true;
  NRECT on;
  const NRECT page(0, 0, engine->width, engine->height);
  on.GetAnd(&rect, &page);
  if (on.width <= 0 || on.height <= 0) return true;
  CRasterizeOption option;
  option.folderId = layer->id;
  option.rasterOnly = true;
  // Band by band through one scratch: the composite costs the rectangle, not the page,
  // and the mask is applied to each band while it is at hand.
  CBltInfo<TBpp32> masking;
  masking.type = kBltInvErase;
  masking.opacity = 255;
  const CMemoryWatch watch;
  CImage32 scratch(on.width, std::min(kBandRows, on.height));
  if (scratch.width != on.width) return false;
  CBltInfo<TBpp32> info;
  info.type = kBltCopy;
  info.opacity = 255;
  for (int top = 0; top < on.height; top += kBandRows) {
    const int rows = std::min(kBandRows, on.height - top);
    const CRasterPlan plan(*engine, option);
    CImageRows band(scratch, 0, rows);
    Compose(&band, plan, on.x, int64_t{on.y} + top, 0);
    if (keep) BltP(&masking, static_cast<CImage32*>(&band), 0, 0, *keep, on.x, on.y + top, band.width, rows);
    const int y = on.y - rect.y + top;
    BltT(&info, *tile, on.x - rect.x, y, &band, 0, 0, band.width, band.height);
    const NRECT written(0, y, tile->Width(), rows);
    tile->Optimize(&written);
  }
  return !watch.Short();
}

}  // namespace sarn
