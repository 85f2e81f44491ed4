#include "engine/document/manga_engine_raster.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/document/image_rows.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/document/manga_layer.h"
#include "engine/document/raster_plan.h"
#include "engine/raster/tile_blt.h"
#include "engine/vector/render_vector_info.h"
#include "platform/band_slots.h"
#include "platform/worker_pool.h"

namespace sarn {
namespace {

// Far enough out that nothing of a document (at most 32760 pixels a side) can be
// reached, near enough that sums of two such positions stay inside an int.
constexpr int64_t kFarAway = int64_t(1) << 29;

int ClampPos(int64_t v) { return static_cast<int>(std::clamp(v, -kFarAway, kFarAway)); }

// Below this many pixels a slice is composed on the calling thread alone.
constexpr int64_t kMinThreadedPixels = 256 * 256;
constexpr int kMinStripRows = 16;
constexpr int kStripsPerThread = 4;
constexpr int64_t kStripBytes = 256 * 1024;

// The source rectangle of a tiled image worth drawing into `rows` destination rows
// from position y: the columns and rows of its allocated tiles among the tile rows
// that land there. Where a blend code leaves the destination alone under a zero
// source, nothing outside them changes anything, so the rows and columns of missing
// tiles around the content are not walked at all.
template <class TTile>
NRECT ContentRect(const TTile& src, TBltType code, int y, int rows) {
  const NRECT whole(0, 0, src.Width(), src.Height());
  if (!SkipableOp(code)) return whole;
  const int t = TTile::kTileSize;
  const int64_t top = std::max<int64_t>(0, -int64_t{y});
  const int64_t bottom = std::min<int64_t>(src.Height(), int64_t{rows} - y);
  if (top >= bottom) return NRECT();
  int c0 = src.Cols(), c1 = -1, r0 = src.Rows(), r1 = -1;
  for (int r = static_cast<int>(top / t); r <= static_cast<int>((bottom - 1) / t); ++r) {
    for (int c = 0; c < src.Cols(); ++c) {
      if (src.TileBits(c, r) == nullptr) continue;
      c0 = std::min(c0, c);
      c1 = std::max(c1, c);
      r0 = std::min(r0, r);
      r1 = std::max(r1, r);
    }
  }
  if (c1 < 0) return NRECT();
  NRECT rect(c0 * t, r0 * t, (c1 - c0 + 1) * t, (r1 - r0 + 1) * t);
  rect.Clip(src.Width(), src.Height());
  return rect;
}

template <class TTile>
void BltTile(CBltInfo<TBpp32>* info, CImage32* dest, int x, int y, const TTile* src) {
  if (src == nullptr) return;
  const NRECT r = ContentRect(*src, info->type, y, dest->height);
  if (r.width <= 0 || r.height <= 0) return;
  BltP(info, dest, ClampPos(int64_t{x} + r.x), ClampPos(int64_t{y} + r.y), *src, r.x, r.y, r.width, r.height);
}

// Starts a layer's per-slot buffer at the image's size, empty, once per pass.
void StartBuffer(CImage32* buffer, const CImage32& image) {
  buffer->Resize(image.width, image.height);
  buffer->Fill(TBpp32());
}

struct TComposeContext {
  const CRasterPlan& plan;
  CImage32* image;
  int x0;  // image pixel of level point (0, 0)
  int y0;
  int level;
  int slot;
  CImage32 vectorScratch;
};

// Level position of a document offset, moved into the image.
int LevelPos(int origin, int64_t offset, int level) { return ClampPos(origin + (offset >> level)); }

void DrawLayer(TComposeContext& cx, const TRasterStep& st, CImage32* dest, const CImage32& target) {
  CMangaLayer& l = *st.layer;
  const int level = cx.level;
  CBltInfo<TBpp32> info;
  info.type = st.code;
  info.opacity = st.opacity;
  info.color = st.color;
  const int px = LevelPos(cx.x0, l.ofsx, level);
  const int py = LevelPos(cx.y0, l.ofsy, level);

  if (l.type == kLayer32bpp || (l.type == kLayerText && !cx.plan.option.withoutText)) {
    int tx = px;
    int ty = py;
    if (l.type == kLayerText) {
      tx = LevelPos(cx.x0, int64_t{l.ofsx} + l.tofsx, level);
      ty = LevelPos(cx.y0, int64_t{l.ofsy} + l.tofsy, level);
    }
    BltTile(&info, dest, tx, ty, l.Img32View(level));
  }
  if (st.drawnKind == kLayer1bpp) {
    // Reduced levels of 1-bit pixels are 8-bit coverage.
    if (level == 0) {
      BltTile(&info, dest, px, py, &l.img1);
    } else {
      BltTile(&info, dest, px, py, l.mip1.Level(level));
    }
  } else if (st.drawnKind == kLayer8bpp) {
    BltTile(&info, dest, px, py, level == 0 ? &l.img8 : l.mip8.Level(level));
  }
  if (l.type == kLayerVector) {
    CImage32& scratch = cx.vectorScratch;
    scratch.Resize(target.width, target.height);
    scratch.Fill(TBpp32());
    CRenderVectorInfo render;
    render.ofsX = cx.x0;
    render.ofsY = cx.y0;
    render.scaleX = 1.0 / static_cast<double>(1 << level);
    render.scaleY = render.scaleX;
    render.renderMode = l.aa;
    render.skipGuides = !cx.plan.option.with3D;
    render.skipText = cx.plan.option.withoutText;
    for (int j = 0; j < l.vectors.Count(); ++j) {
      CMangaVector* object = l.vectors.At(j);
      if (object != nullptr && object->prop.visible) object->RenderObject(&scratch, &render);
    }
    dest->Blt(&info, 0, 0, &scratch);
  }
  if (l.overlay.Exists()) {
    // Materials are placed in document coordinates, not by the layer offset.
    BltTile(&info, dest, cx.x0, cx.y0, level == 0 ? &l.overlay.render : l.overlay.renderMip.Level(level));
  }
  if (l.type == kLayerFolder && !l.FirstFolder(cx.slot)) {
    if (const CImage32* buffer = l.FolderBuffer(cx.slot)) dest->Blt(&info, 0, 0, buffer);
  }
}

}  // namespace

void CMangaEngineRaster::ComposeOn(CImage32* image, const CRasterPlan& plan, int x, int y, int level,
                                   int slot) {
  image->Fill(plan.option.background);
  if (engine == nullptr) return;
  engine->InitFirstFolder(slot);
  TComposeContext cx{plan, image, ClampPos(-int64_t{x}), ClampPos(-int64_t{y}), level, slot, CImage32()};

  for (const TRasterStep& st : plan.steps) {
    if (st.skip) continue;

    // The target: the image, or the buffer of the folder that collects the layer,
    // started on its first use in the pass.
    CImage32* target = image;
    if (CMangaLayer* folder = engine->LayerAt(st.target)) {
      target = folder->FolderBuffer(slot);
      if (folder->FirstFolder(slot)) {
        StartBuffer(target, *image);
        folder->SetFirstFolder(false, slot);
      }
    }
    // The group's clip buffer, which the base starts; a group whose base started
    // none in this pass (a base that is itself clipped) gets an empty one rather than
    // what an earlier pass left there.
    CImage32* clip = nullptr;
    const bool groupStart = st.role == TLayerRole::GroupBase;
    const bool usesClip = st.role != TLayerRole::Plain || st.mergeBase >= 0;
    if (CMangaLayer* base = usesClip ? engine->LayerAt(st.clipBase) : nullptr) {
      clip = base->ClipBuffer(slot);
      if (groupStart || base->FirstClip(slot)) {
        StartBuffer(clip, *image);
        base->SetFirstClip(false, slot);
      }
    }

    CImage32* dest = st.role == TLayerRole::Plain ? target : clip;
    if (st.drawn && dest != nullptr) DrawLayer(cx, st, dest, *target);

    // The group ends here: its buffer goes onto the target with the base's mode.
    if (const CMangaLayer* base = engine->LayerAt(st.mergeBase); base != nullptr && clip != nullptr) {
      CBltInfo<TBpp32> group;
      group.type = base->MergeOp();
      group.opacity = 255;
      target->Blt(&group, 0, 0, clip);
    }
  }

  // The document's overlay images, over everything.
  if (const CMangaEngineOverlay* overlays = engine->overlay.get()) {
    for (int i = 0; i < overlays->OverlayNum(); ++i) {
      const COverlayImage* ov = overlays->Overlay(i);
      if (ov == nullptr) continue;
      CBltInfo<TBpp32> info;
      info.type = kBltNormalDA;
      info.opacity = 255;
      const CImageTile32* src = level == 0 ? static_cast<const CImageTile32*>(ov) : ov->mip.Level(level);
      BltTile(&info, image, LevelPos(cx.x0, ov->ofsX, level), LevelPos(cx.y0, ov->ofsY, level), src);
    }
  }
}

int CMangaEngineRaster::ThreadsFor(const CRasterPlan& plan, const CImage32& image) const {
  if (maxThreads == 1 || !plan.threadSafe) return 1;
  if (int64_t{image.width} * image.height < kMinThreadedPixels) return 1;
  int threads = CWorkerPool::Global().ThreadCount() + 1;
  if (maxThreads > 0) threads = std::min(threads, maxThreads);
  threads = std::min(threads, CMangaLayer::kSlots);
  return std::clamp(image.height / kMinStripRows, 1, threads);
}

void CMangaEngineRaster::Compose(CImage32* image, const CRasterPlan& plan, int64_t x, int64_t y, int level) {
  const int cx = ClampPos(x);
  const int cy = ClampPos(y);
  const int threads = ThreadsFor(plan, *image);
  const int h = image->height;
  // A strip of the image and of every folder and group buffer stays in the core's
  // cache through the whole layer walk; the whole image at once would stream each
  // buffer through memory for every layer drawn into it.
  const int cacheRows = std::max(kMinStripRows, static_cast<int>(kStripBytes / (int64_t{std::max(image->width, 1)} * 4)));
  if (threads <= 1) {
    if (!plan.threadSafe || int64_t{image->width} * h < kMinThreadedPixels) {
      ComposeOn(image, plan, cx, cy, level, 0);
      return;
    }
    for (int top = 0; top < h; top += cacheRows) {
      CImageRows rows(*image, top, std::min(cacheRows, h - top));
      ComposeOn(&rows, plan, cx, cy + top, level, 0);
    }
    return;
  }
  // Strips finer than the threads even out the work of uneven content, and each
  // thread takes the next strip nobody has taken as soon as it is free: a thread
  // held up by other work on the machine leaves its share to the others instead of
  // the call waiting for a fixed share of its own. The thread number picks the
  // drawing slot, so no two strips running at once share a slot.
  const int stripRows = std::max(
      kMinStripRows, std::min(cacheRows, (h + kStripsPerThread * threads - 1) / (kStripsPerThread * threads)));
  const int strips = (h + stripRows - 1) / stripRows;
  CWorkerPool::Global().RunChunks(
      strips,
      [&](int k, int slot) {
        const int top = k * stripRows;
        CImageRows rows(*image, top, std::min(stripRows, h - top));
        ComposeOn(&rows, plan, cx, cy + top, level, slot);
      },
      std::min(threads, strips));
}

void CMangaEngineRaster::RasterizeSlice(CImage32* image, const CRasterizeOption* option, int row,
                                        int columnOffset) {
  if (image == nullptr || engine == nullptr) return;
  const CRasterPlan plan(*engine, option != nullptr ? *option : CRasterizeOption());
  Compose(image, plan, -int64_t{columnOffset}, int64_t{row} * image->height, 0);
}

void CMangaEngineRaster::RasterizeSlices(CImage32* const* images, const int* rows, int count,
                                         const CRasterizeOption* option) {
  if (images == nullptr || rows == nullptr || count <= 0 || engine == nullptr) return;
  const CRasterPlan plan(*engine, option != nullptr ? *option : CRasterizeOption());
  RunSlices(
      plan, rows, count, [&](int i, int) { return images[i]; }, [](int, int) {});
}

void CMangaEngineRaster::RasterizeSlicesThrough(std::unique_ptr<CImage32>* scratch, int w, int h, const int* rows,
                                                int count, const CRasterizeOption* option,
                                                const std::function<void(int, CImage32&)>& done) {
  if (scratch == nullptr || rows == nullptr || count <= 0 || w <= 0 || h <= 0 || engine == nullptr) return;
  const CRasterPlan plan(*engine, option != nullptr ? *option : CRasterizeOption());
  RunSlices(
      plan, rows, count,
      [&](int, int slot) -> CImage32* {
        std::unique_ptr<CImage32>& image = scratch[slot];
        if (!image || image->width != w || image->height != h) {
          image = std::make_unique<CImage32>();
          if (!image->Resize(w, h) || image->width != w || image->height != h) {
            image.reset();
            return nullptr;
          }
        }
        return image.get();
      },
      [&](int i, int slot) { done(i, *scratch[slot]); });
}

void CMangaEngineRaster::RunSlices(const CRasterPlan& plan, const int* rows, int count,
                                   const std::function<CImage32*(int, int)>& image,
                                   const std::function<void(int, int)>& done) {
  int threads = 1;
  if (maxThreads != 1 && plan.threadSafe && count > 1) {
    threads = std::min({CWorkerPool::Global().ThreadCount() + 1, CMangaLayer::kSlots, count});
    if (maxThreads > 0) threads = std::min(threads, maxThreads);
  }
  if (threads <= 1) {
    for (int i = 0; i < count; ++i) {
      CImage32* target = image(i, 0);
      if (target == nullptr) continue;
      Compose(target, plan, 0, int64_t{rows[i]} * target->height, 0);
      done(i, 0);
    }
    return;
  }
  // Every slice is a band of its own, so that a thread held up elsewhere leaves its
  // slices to the others; a band takes a drawing slot no running band holds (no
  // more bands run at once than there are slots to share).
  CBandSlots slots(threads);
  CWorkerPool::Global().Run(
      count,
      [&](int i) {
        const CBandSlots::CLease lease(slots);
        const int slot = lease.Index();
        if (CImage32* target = image(i, slot)) {
          ComposeOn(target, plan, 0, ClampPos(int64_t{rows[i]} * target->height), 0, slot);
          done(i, slot);
        }
      },
      threads);
}

void CMangaEngineRaster::RasterizeTile(CImage32* image, const CRasterizeOption* option, int col, int row) {
  if (image == nullptr || image->width != kTileSize || image->height != kTileSize) return;
  RasterizeSlice(image, option, row, -kTileSize * col);
}

void CMangaEngineRaster::RasterizeLevel(CImage32* image, const CRasterizeOption* option, int x, int y,
                                        int level) {
  if (image == nullptr || engine == nullptr || level < 0 || level > kMaxLevel) return;
  const CRasterPlan plan(*engine, option != nullptr ? *option : CRasterizeOption());
  Compose(image, plan, x, y, level);
}

}  // namespace sarn
