/*
 * Writes the document as a PSD file. A thumbnail is drawn first. Then either the layered document
 * goes straight to SavePSD, or the page is rasterized at the chosen depth into a fresh one-layer
 * engine, and SavePSD writes that instead. One CMemoryWatch spans both steps, so a shortage in
 * either one fails the export.
 */
#include "engine/ops/psd_export.h"

#include <cstdlib>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/rasterize_option.h"
#include "engine/imageio/jpeg_encoder.h"
#include "engine/imageio/psd_writer.h"
#include "engine/raster/rect.h"
#include "engine/util/memory_shortage.h"
#include "engine/view/thumbnail.h"

namespace sarn {

bool ExportPSD(CMangaEngine* engine, const std::u16string& path, const TPSDSaveChoice& c,
               ProgressCallback progress) {
  if (!engine || !engine->raster) return false;
  // What goes into the file is made before it: a thumbnail or merged page that ran
  // short fails the save rather than being left out or written in part.
  const CMemoryWatch watch;
  NRECT fit;
  FitRect(112, 112, engine->width, engine->height, &fit);
  // std::max keeps each side at least 1 when the fit gives 0.
  CImage32 thumb(std::max(fit.width, 1), std::max(fit.height, 1));
  // A width that differs means the allocation fell short. The thumbnail is then left out, but the
  // watch below still fails the save.
  const bool haveThumb = thumb.width == std::max(fit.width, 1) && DrawThumbnail(engine, &thumb);
  if (watch.Short()) return false;
  const CImage32* thumbnail = haveThumb ? &thumb : nullptr;
  CSavePSDInfo info;
  info.compress = c.compress;
  if (!c.combine) {
    info.forceColor = c.forceColor;
    info.ignoreHalftone = c.ignoreHalftone;
    return SavePSD(path, engine, info, thumbnail, SaveJpegCallback, progress);
  }
  if (c.depth != 0 && c.depth != 1) return false;
  CRasterizeOption option;
  // With a checkerboard background, rasterizing uses a default TBpp32 instead of bgColor.
  option.background = engine->checkerBG ? TBpp32() : engine->bgColor;
  option.forceMono = c.forceColor;
  option.ignoreHalftone = c.ignoreHalftone;
  option.withoutText = c.ignoreText;
  CMangaEngine merged(engine->align, engine->system);
  bool ok;
  if (c.depth == 0) {
    CImageTile32 image;
    // The && chain stops at the first failed resize, rasterize or SetImage, leaving ok false.
    ok = image.Resize(engine->width, engine->height) &&
         engine->raster->Rasterize(&image, &option, 0, engine->height, progress) && merged.SetImage(image);
  } else {
    CImageTile8 image;
    ok = image.Resize(engine->width, engine->height) &&
         engine->raster->Rasterize(&image, &option, 0, engine->height, progress) && merged.SetImage(image);
  }
  if (!ok || watch.Short()) return false;
  merged.SetDpi(engine->Dpi());
  return SavePSD(path, &merged, info, thumbnail, SaveJpegCallback, progress);
}

}  // namespace sarn
