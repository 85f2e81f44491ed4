#pragma once
// The compositor: flattens the layers of one document into 32-bit pixels, for
// everything that needs the composite outside the canvas window (export, copying the
// combined image, printing, the merged-image cache, the pixel queries, flattening a
// folder, the onion skin).
//
// The core is RasterizeSlice, which composites every layer into one 32-bit image
// covering a rectangle of the document; the drivers cut the document into bands of
// 256 rows or tiles of 128 x 128 and call it. Folders that are not pass-through
// collect their children in a folder buffer, clipping groups are drawn into the clip
// buffer of their base and merged into the base's target when the group ends; both
// buffers are the layers' per-slot buffers.
//
// Everything is called on the user-interface thread. A large slice is cut into
// horizontal strips composed on the worker pool, each worker using a drawing slot of
// its own in every layer; the workers read the document only, write their own
// strips and are joined before the call returns. A composite that draws vector layers runs on the
// calling thread alone, because the object renderer keeps state in each object.
// The canvas view's drawing passes use the same slots, but they too run inside one
// call on the user-interface thread, so the two never overlap.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/document/rasterize_option.h"
#include "engine/raster/image32.h"
#include "engine/raster/image_tile.h"
#include "engine/util/progress.h"

namespace sarn {

class CMangaEngine;
class CMangaLayer;
class CRasterPlan;

class CMangaEngineRaster {
 public:
  static constexpr int kBandRows = 256;
  static constexpr int kTileSize = 128;
  // The deepest mip level a layer keeps.
  static constexpr int kMaxLevel = 7;

  explicit CMangaEngineRaster(CMangaEngine* owner) : engine(owner) {}
  CMangaEngineRaster(const CMangaEngineRaster&) = delete;
  CMangaEngineRaster& operator=(const CMangaEngineRaster&) = delete;

  CMangaEngine* engine = nullptr;  // the document it reads (not owned)
  // Threads a slice may use: 0 as many as the worker pool has (at most one per
  // drawing slot), 1 the calling thread alone.
  int maxThreads = 0;

  // Composites every layer into `image` (any size), which shows the document with
  // its top-left corner at document (-columnOffset, row x image height). A null
  // option is the default one.
  void RasterizeSlice(CImage32* image, const CRasterizeOption* option, int row, int columnOffset);
  // Several slices at once: images[i] shows the document from row rows[i] x its
  // height, column 0. The slices are shared out whole among the worker threads, one
  // drawing slot per thread, so many short slices cost one wake-up of the pool
  // rather than one each; the pixels are those RasterizeSlice gives.
  void RasterizeSlices(CImage32* const* images, const int* rows, int count, const CRasterizeOption* option);
  // The same slices, w x h each, composed one after another into a scratch image
  // per drawing slot (scratch[slot], made on first use and kept by the caller; at
  // least kSlots entries) and each handed to done(i, image) on the thread that
  // composed it before the slot takes its next slice: a composite streamed through
  // memory that stays in cache. A slice whose scratch cannot be had is skipped.
  void RasterizeSlicesThrough(std::unique_ptr<CImage32>* scratch, int w, int h, const int* rows, int count,
                              const CRasterizeOption* option, const std::function<void(int, CImage32&)>& done);
  // Tile (col, row) of the document; nothing unless the image is 128 x 128.
  void RasterizeTile(CImage32* image, const CRasterizeOption* option, int col, int row);
  // The same composite from mip level `level` (0 the full size, 1 .. 7 the reduced
  // levels of every layer): `image` shows the level with its top-left corner at level
  // pixel (x, y). Nothing for any other level.
  void RasterizeLevel(CImage32* image, const CRasterizeOption* option, int x, int y, int level);

  // The document into `image` from its top-left corner (the caller sizes it), in
  // bands of 256 rows. False, with nothing drawn, while a document operation holds
  // the event lock; holds it while running. The progress callback cannot cancel.
  // False also when memory ran out on the way.
  bool Rasterize(CImage32* image, const CRasterizeOption* option, ProgressCallback progress);
  // The bands of 256 rows that touch rows y .. y + h - 1 into a tiled image, which
  // is not resized; the other bands are left as they were. Locked as above. False
  // also when memory ran out on the way (a band's scratch or tiles), for the image
  // then lacks what did not fit.
  bool Rasterize(CImageTile32* tile, const CRasterizeOption* option, int y, int h, ProgressCallback progress);
  // The same into an 8-bit tiled image as ink coverage: alpha x (255 - luma) / 255.
  bool Rasterize(CImageTile8* tile, const CRasterizeOption* option, int y, int h, ProgressCallback progress);
  // Every band into a tiled image sized by the caller; neither tests nor takes the
  // lock, reports no progress.
  void Rasterize(CImageTile32* tile, const CRasterizeOption* option);
  // Band `band` of 256 rows into a tiled image of document width x 256; returns
  // whether the band starts inside the document (band x 256 <= height).
  bool RasterizePrint(CImageTile32* tile, int band, const CRasterizeOption* option);
  // A folder's composite (its own visibility, opacity and mode applying), or a single
  // layer's pixels in opaque black ink for 1-bit and 8-bit layers, into a tiled image
  // of document size. Vector and text layers give an empty image.
  void RasterizeFolder(CImageTile32* tile, const CMangaLayer* layer);
  // A folder's raster content (vector and text layers left out, drafts drawn) into a
  // tiled image of document size; nothing for other kinds.
  void RasterizeFolderForTransform(CImageTile32* tile, const CMangaLayer* layer);
  // The same over rect (document pixels) only, into a tiled image the caller sized
  // rect.width x rect.height and cleared, its pixel (0, 0) at rect's corner; what lies
  // off the document stays empty. With keep, only what that mask (document-sized)
  // selects stays, partly where partly selected. False when memory ran short.
  bool RasterizeFolderForTransform(CImageTile32* tile, const CMangaLayer* layer, const NRECT& rect,
                                   const CImageTile8* keep = nullptr);

 private:
  // The composite of `image` from level `level`, its top-left corner at level pixel
  // (x, y), cut into strips on worker threads when that pays.
  void Compose(CImage32* image, const CRasterPlan& plan, int64_t x, int64_t y, int level);
  // One strip on one drawing slot.
  void ComposeOn(CImage32* image, const CRasterPlan& plan, int x, int y, int level, int slot);
  int ThreadsFor(const CRasterPlan& plan, const CImage32& image) const;
  // Slice i composed into image(i, slot) on one drawing slot, then done(i, slot).
  void RunSlices(const CRasterPlan& plan, const int* rows, int count,
                 const std::function<CImage32*(int, int)>& image, const std::function<void(int, int)>& done);
  // The bands of a tiled destination, composed and written with `code`; false when
  // memory ran out on the way.
  template <class TTile>
  bool RasterizeBands(TTile* tile, const CRasterizeOption& option, int y, int h, int code,
                      ProgressCallback progress, bool report);
};

}  // namespace sarn
