/*
 * Draws a document thumbnail by compositing a reduced mip level, then averaging it down to the
 * image's size.
 */
#include "engine/view/thumbnail.h"

#include <algorithm>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/rasterize_option.h"
#include "engine/raster/stretch.h"

namespace sarn {

bool DrawThumbnail(const CMangaEngine* engine, CImage32* image) {
  if (!engine || !image || !engine->raster || image->width < 1 || image->height < 1) return false;
  const int docW = engine->Width();
  const int docH = engine->Height();
  if (docW < 1 || docH < 1) return false;
  int level = 0;
  // Descends while the next level still covers the image, e.g. 4000x3000 into 256x192 stops at
  // level 3 because 4000>>4=250 is below 256.
  while (level < CMangaEngineRaster::kMaxLevel && (docW >> (level + 1)) >= image->width &&
         (docH >> (level + 1)) >= image->height) {
    ++level;
  }
  const int scale = 1 << level;
  CImage32 source;
  // Rounds up so edge pixels count, e.g. 4000/8=500 and 3000/8=375.
  if (!source.Resize((docW + scale - 1) / scale, (docH + scale - 1) / scale)) return false;
  CRasterizeOption option;
  option.background = engine->checkerBG ? TBpp32(0xFFFFFFFFu) : engine->bgColor;
  // Alpha is forced to 255 so the background is opaque.
  option.background.a = 255;
  engine->raster->RasterizeLevel(&source, &option, 0, 0, level);
  return Stretch32(image, &source, 0, 0, image->width, image->height, kStretchAverage, nullptr);
}

}  // namespace sarn
