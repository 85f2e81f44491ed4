#include "engine/view/manga_view_draw.h"
#include "engine/draw/trunc_int.h"

#include <algorithm>
#include <cmath>

#include "engine/document/image_rows.h"
#include "engine/document/layer_role.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/raster/tile_blt.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_floating.h"
#include "engine/raster/tile_count.h"
#include "platform/worker_pool.h"

namespace sarn {
namespace {

constexpr int kMaxLevel = 7;

int FloorInt(double v) { return TruncInt(std::floor(v)); }

bool LevelDrawable(int level) { return level >= 0 && level <= kMaxLevel; }

// The tiles of each depth that show a layer at a level.
const CImageTile8* Tile8At(CMangaLayer* layer, int level) {
  return level == 0 ? &layer->img8 : layer->mip8.Level(level);
}

struct TLayerInfos {
  CBltInfo<TBpp32> merge;
  CBltInfo<TBpp32> clip;
  CBltInfo<TBpp32> mask;
  CBltInfo<TBpp32> clipBase;
};

// The descriptor of a role.
CBltInfo<TBpp32>* RoleInfo(TLayerRole role, TLayerInfos& in) {
  switch (role) {
    case TLayerRole::Plain:
      return &in.merge;
    case TLayerRole::Clipped:
      return &in.clip;
    case TLayerRole::Mask:
      return &in.mask;
    case TLayerRole::GroupBase:
      return &in.clipBase;
  }
  return &in.merge;
}

}  // namespace

void CMangaViewDraw::DrawCanvas(CImage32* dest, bool withFloating, const NRECT& rect, int level, double scale,
                                bool noVector, int slot, int yOffset, int xOffset) {
  if (!dest || !owner || !owner->document) return;
  CMangaEngine* doc = owner->document;
  dest->Fill(doc->checkerBG ? TBpp32(0u) : doc->bgColor);

  // A complete merged-image cache replaces the layer walk with one tiled blit.
  if (doc->merged && doc->merged->MergedReady()) {
    const CImageTile32* m = LevelDrawable(level) ? doc->merged->MergedImage(level) : nullptr;
    if (m) {
      CBltInfo<TBpp32> info;
      info.type = kBltNormalDA;
      info.opacity = 255;
      info.cacheIndex = slot;
      BltP(&info, dest, FloorInt(-rect.x * scale) + xOffset, FloorInt(-rect.y * scale) + yOffset, *m, 0, 0,
           m->Width(), m->Height());
    }
  } else {
    DrawLayers(dest, withFloating, rect, level, scale, noVector, slot, yOffset, xOffset);
  }

  if (doc->checkerBG) {
    dest->MergeChecker(TBpp32(kCheckerLight), TBpp32(kCheckerDark), 16, TruncInt(-rect.x * scale) + xOffset,
                       TruncInt(yOffset - rect.y * scale));
  }
  DrawSelectionTint(dest, rect, level, scale, slot, yOffset, xOffset);
}

void CMangaViewDraw::DrawSelectionTint(CImage32* dest, const NRECT& rect, int level, double scale, int slot,
                                       int yOffset, int xOffset) {
  CMangaEngine* doc = owner->document;
  if (owner->floating && owner->floating->Transforming()) return;
  CMangaSelect* sel = doc->ActiveSelect();
  if (!sel || !doc->system) return;
  const CMangaSystem& sys = *doc->system;
  const bool quick = sys.selectPen;
  const bool tint = !quick && (sys.selectDisplay == 2 || sys.selectDisplay == 3);
  if (!HasAllocatedTile(sel->mask)) return;
  if (!quick && !tint) return;
  if (!LevelDrawable(level)) return;
  const CImageTile8* mask = level == 0 ? &sel->mask : sel->mipmap.Level(level);
  if (!mask) return;
  CBltInfo<TBpp32> info;
  if (quick) {
    info.type = kBltNormal;
    info.color = sys.quickMaskColor;
    info.opacity = sys.quickMaskAlpha;
  } else {
    info.type = kBltColorByInvCoverage;
    info.color = sys.selectColor;
    info.opacity = sys.selectColorAlpha;
  }
  info.cacheIndex = slot;
  BltP(&info, dest, FloorInt(-rect.x * scale) + xOffset, FloorInt(-rect.y * scale) + yOffset, *mask, 0, 0,
       mask->Width(), mask->Height());
}

void CMangaViewDraw::DrawLayers(CImage32* dest, bool withFloating, const NRECT& rect, int level, double scale,
                                bool noVector, int slot, int yOffset, int xOffset) {
  CMangaEngine* doc = owner->document;
  if (!LevelDrawable(level)) return;

  CBltInfo<TBpp32> flush;
  flush.opacity = 255;
  flush.cacheIndex = slot;
  CBltInfo<TBpp32> clipBaseProto;
  clipBaseProto.type = kBltNormalDA;
  clipBaseProto.cacheIndex = slot;

  CMangaEngineAnimation* anim = doc->animation.get();
  const bool onion = anim && anim->enabled;
  if (onion) {
    const int ox = FloorInt(-rect.x * scale) + xOffset;
    const int oy = FloorInt(-rect.y * scale) + yOffset;
    CBltInfo<TBpp32> info;
    info.type = kBltNormalDA;
    info.opacity = CMangaEngineAnimation::Alpha();
    info.cacheIndex = slot;
    if (const CImageTile8* prev = anim->PrevOnion(level)) {
      info.color = CMangaEngineAnimation::ColorPrev();
      BltP(&info, dest, ox, oy, *prev, 0, 0, prev->Width(), prev->Height());
    }
    if (const CImageTile8* next = anim->NextOnion(level)) {
      info.color = CMangaEngineAnimation::ColorNext();
      BltP(&info, dest, ox, oy, *next, 0, 0, next->Width(), next->Height());
    }
  }

  doc->InitFirstFolder(slot);

  const int active = doc->ActiveIndex();
  CMangaViewFilter* filter = owner->filter.get();
  CMangaViewFloating* floating = owner->floating.get();
  const bool transforming = floating && floating->Transforming();
  const bool preview = filter && filter->previewActive;

  for (int i = 0; i < doc->layers.Count(); ++i) {
    CMangaLayer* layer = doc->layers.At(i);
    bool visible = layer->visible;
    int alpha = layer->alpha;
    const TLayerType kind = layer->type;

    // The clip buffer and dirty rectangle of the group the layer belongs to.
    CMangaLayer* base = doc->layers.At(ClipBaseIndex(*doc, i));
    CImage32* clipBuf = base ? base->ClipBuffer(slot) : nullptr;
    NRECT* dirty = base ? base->DirtyRect(slot) : nullptr;
    if (!clipBuf && !layer->Base()) continue;

    CImage32* target = dest;
    const int f = doc->FolderIndexThrough(i, &visible, &alpha);
    if (f >= 0) {
      CMangaLayer* folder = doc->layers.At(f);
      CImage32* fb = folder ? folder->FolderBuffer(slot) : nullptr;
      if (fb) {
        target = fb;
        if (folder->FirstFolder(slot)) {
          fb->Resize(dest->width, dest->height);
          fb->Fill(TBpp32(0u));
          folder->SetFirstFolder(false, slot);
        }
      }
    }

    int px = layer->ofsx + FloorInt(layer->MovingX() + 0.5);
    int py = layer->ofsy + FloorInt(layer->MovingY() + 0.5);
    if (kind == kLayerText) {
      px += layer->tofsx;
      py += layer->tofsy;
    }
    const int dx = FloorInt((px - rect.x) * scale) + xOffset;
    const int dy = FloorInt((py - rect.y) * scale) + yOffset;

    TLayerRole role = LayerRole(*doc, i);
    if (role == TLayerRole::GroupBase && !clipBuf) role = TLayerRole::Plain;
    TLayerInfos in;
    in.merge.type = RoleCode(*layer, TLayerRole::Plain);
    in.merge.opacity = RoleOpacity(*layer, TLayerRole::Plain, alpha);
    in.merge.color = layer->color;
    in.merge.cacheIndex = slot;
    in.clip.type = RoleCode(*layer, TLayerRole::Clipped);
    in.clip.opacity = RoleOpacity(*layer, TLayerRole::Clipped, alpha);
    in.clip.color = layer->color;
    in.clip.cacheIndex = slot;
    in.mask.type = RoleCode(*layer, TLayerRole::Mask);
    if (layer->maskingType == 1 && i == active && (transforming || (floating && floating->MoveActive()))) {
      in.mask.type = kBltNormalDA;
    }
    in.mask.opacity = RoleOpacity(*layer, TLayerRole::Mask, alpha);
    in.mask.color = layer->color;
    in.mask.cacheIndex = slot;
    in.clipBase = clipBaseProto;
    in.clipBase.type = RoleCode(*layer, TLayerRole::GroupBase);
    in.clipBase.opacity = RoleOpacity(*layer, TLayerRole::GroupBase, alpha);
    in.clipBase.color = layer->color;

    if (onion && !anim->LayerVisible(i)) visible = false;

    // A group's buffer starts empty at its base; a group whose base starts none (a
    // pass-through folder that is itself clipped) gets an empty one too, never what an
    // earlier pass or another tree left in it.
    if (clipBuf && role != TLayerRole::Plain && (role == TLayerRole::GroupBase || base->FirstClip(slot))) {
      clipBuf->Resize(dest->width, dest->height);
      clipBuf->Fill(TBpp32(0u));
      if (dirty) dirty->SetNull();
      base->SetFirstClip(false, slot);
    }
    CImage32* roleDst = role == TLayerRole::Plain ? target : clipBuf;
    CBltInfo<TBpp32>* info = RoleInfo(role, in);
    // Base-with-group grows its dirty rectangle by what it draws.
    auto grow = [&](const NRECT& r) {
      if (role == TLayerRole::GroupBase && dirty) dirty->Add(&r);
    };
    auto wholeBuffer = [&]() {
      return NRECT(0, 0, roleDst ? roleDst->width : 0, roleDst ? roleDst->height : 0);
    };

    if (visible && roleDst) {
      const bool as8 =
          kind == kLayer8bpp && (layer->halftoneType == kHalftoneNone || preview || transforming);
      const bool useWork = preview && i == active;
      info->changed.SetNull();
      if (layer->Type32()) {
        const CImageTile32* t = useWork ? &filter->work32 : layer->Img32View(level);
        if (t) BltP(info, roleDst, dx, dy, *t, 0, 0, t->Width(), t->Height());
      } else if (as8) {
        const CImageTile8* t = useWork ? &filter->work8 : Tile8At(layer, level);
        if (t) BltP(info, roleDst, dx, dy, *t, 0, 0, t->Width(), t->Height());
      } else if (kind == kLayer1bpp || kind == kLayer8bpp) {
        const CImageTile8* mip = level == 0 ? nullptr : layer->mip1.Level(level);
        if (useWork && kind == kLayer1bpp) {
          if (level > 0 && filter->work8.Width() > 0 && mip) {
            BltP(info, roleDst, dx, dy, filter->work8, 0, 0, filter->work8.Width(), filter->work8.Height());
          } else {
            BltP(info, roleDst, dx, dy, filter->work1, 0, 0, filter->work1.Width(), filter->work1.Height());
          }
        } else if (mip) {
          BltP(info, roleDst, dx, dy, *mip, 0, 0, mip->Width(), mip->Height());
        } else {
          BltP(info, roleDst, dx, dy, layer->img1, 0, 0, layer->img1.Width(), layer->img1.Height());
        }
      } else if (kind == kLayerVector && !noVector) {
        const int vx = FloorInt((owner->vectorOriginX - rect.x) * scale) + xOffset;
        const int vy = FloorInt((owner->vectorOriginY - rect.y) * scale) + yOffset;
        roleDst->Blt(info, vx, vy, &layer->vectorCache);
        info->changed = wholeBuffer();
      }
      grow(info->changed);
    }

    // The lifted part of a move, or the transform preview, of the active layer.
    if (withFloating && floating && i == active && roleDst &&
        (floating->MoveActive() || floating->TransformMode() == 1)) {
      // The lifted part is drawn from the image's left edge (it has no column
      // offset of its own) and only dest's columns of it are merged.
      CImage32 work(target->width - xOffset, target->height);
      work.Fill(TBpp32(0u));
      const bool drew = floating->TransformMode() == 1
                            ? floating->DrawTransform(&work, layer, rect, level, scale, yOffset, slot)
                            : floating->DrawMovePart(&work, layer, rect, level, scale, yOffset, slot);
      if (drew) {
        roleDst->Blt(role == TLayerRole::Plain ? &in.merge : info, xOffset, 0, &work);
        grow(wholeBuffer());
      }
    }

    // Materials, drawn at the document origin.
    if (visible && roleDst && layer->overlay.items.Count() > 0) {
      const CImageTile32* m = level == 0 ? &layer->overlay.render : layer->overlay.renderMip.Level(level);
      if (m) {
        info->changed.SetNull();
        BltP(info, roleDst, FloorInt(-rect.x * scale) + xOffset, FloorInt(-rect.y * scale) + yOffset, *m, 0,
             0, m->Width(), m->Height());
        grow(info->changed);
      }
    }

    // A folder's composed contents reach its parent at the folder's own index.
    if (kind == kLayerFolder && visible && roleDst && !layer->FirstFolder(slot)) {
      CImage32* fb = layer->FolderBuffer(slot);
      if (fb) {
        roleDst->Blt(info, 0, 0, fb);
        grow(wholeBuffer());
      }
    }

    // The last member of a clipping group writes the group to its destination once.
    // (Only what the base drew is flushed: the rest of the buffer is clear, and a
    // clear source leaves every merge mode's destination alone.)
    const CMangaLayer* merged = doc->layers.At(doc->MergeClipping(layer, i));
    if (merged && clipBuf && dirty && !dirty->IsNull()) {
      // The group's members share the base's folder, so its target is theirs.
      flush.type = merged->MergeOp();
      target->Blt(&flush, dirty->x, dirty->y, clipBuf, dirty->x, dirty->y, dirty->width, dirty->height);
    }
  }
}

void CMangaViewDraw::DrawCanvasThreadProc(void* p) {
  auto* ti = static_cast<TDrawCanvasThreadInfo*>(p);
  if (!ti || ti->stop || !ti->buffer || !ti->view || !ti->view->draw) return;
  const int yOffset = ti->absolute ? 0 : -ti->index * ti->buffer->height;
  ti->view->draw->DrawCanvas(ti->buffer, true, ti->rect, ti->level, ti->scale, ti->noVector, ti->index,
                             yOffset);
}

void CMangaViewDraw::DrawCanvasMT(CImage32* dest, const NRECT& rect, int level, double scale, bool noVector) {
  DrawCanvasMT(dest, rect, level, scale, noVector, {});
}

void CMangaViewDraw::DrawCanvasMT(CImage32* dest, const NRECT& rect, int level, double scale, bool noVector,
                                  const std::function<void(int, int)>& drawn) {
  if (!dest) return;
  // Each band is drawn straight into its own rows of dest (no band buffer to fill
  // and copy back).
  RunRowChunks(dest->height, [&](int top, int bottom, int thread) {
    CImageRows rows(*dest, top, bottom - top);
    DrawCanvas(&rows, true, rect, level, scale, noVector, thread, -top);
    if (drawn) drawn(top, bottom);
  });
}

void CMangaViewDraw::DrawCanvasColumnsMT(int width, int height, const NRECT& rect, int level, double scale,
                                         bool noVector, const TColumnSpan& span, const TColumnsDrawn& drawn) {
  if (width <= 0 || height <= 0) return;
  RunRowChunks(height, [&](int top, int bottom, int thread) {
    int left = 0;
    int right = width;
    span(top, bottom, &left, &right);
    left = std::clamp(left, 0, width - 1);
    right = std::clamp(right, left + 1, width);
    std::vector<TBpp32>& scratch = columnScratch_[static_cast<size_t>(thread) % kBands];
    const size_t need = static_cast<size_t>(right - left) * static_cast<size_t>(bottom - top);
    if (scratch.size() < need) scratch.resize(need);
    CImageBlock part(scratch.data(), right - left, bottom - top);
    DrawCanvas(&part, true, rect, level, scale, noVector, thread, -top, -left);
    drawn(top, bottom, part, left);
  });
}

void CMangaViewDraw::RunRowChunks(int height, const std::function<void(int, int, int)>& chunkJob) {
  const int e = (height + kBands - 1) / kBands;
  // The 12 bands are cut in chunks of a few dozen rows that the pool's threads take
  // as they come free: 12 equal bands on fewer cores would leave most of them idle
  // for the last round, and a chunk's rows stay in the core's cache through the
  // whole layer walk. Rows are composed independently of each other, so any cut
  // gives the bytes of one DrawCanvas over the whole image. The thread number picks
  // the drawing slot: a thread draws one chunk at a time, so two chunks drawn at
  // once never share a slot's scratch buffers.
  const int perBand = std::max(1, (e + kChunkRows - 1) / kChunkRows);
  const int rowsPerChunk = (e + perBand - 1) / perBand;
  CWorkerPool::Global().RunChunks(
      kBands * perBand,
      [&](int chunk, int thread) {
        const int band = chunk / perBand;
        const int top = band * e + (chunk % perBand) * rowsPerChunk;
        const int bottom = std::min({height, (band + 1) * e, top + rowsPerChunk});
        if (top >= bottom) return;
        chunkJob(top, bottom, thread);
      },
      kBands);
}

void CMangaViewDraw::DrawOverlay(CImage32* dest, const NRECT& rect, int level, double scale) {
  if (!dest || !owner || !owner->document || !owner->document->overlay) return;
  if (!LevelDrawable(level)) return;
  CMangaEngineOverlay* ov = owner->document->overlay.get();
  for (int k = 0; k < ov->OverlayNum() && k < CMangaEngineOverlay::kMaxOverlay; ++k) {
    COverlayImage* img = ov->Overlay(k);
    if (!img) continue;
    const CImageTile32* t = level == 0 ? img : img->mip.Level(level);
    if (!t) continue;
    CBltInfo<TBpp32> info;
    info.type = kBltNormalDA;
    info.opacity = 255;
    info.cacheIndex = -1;
    BltP(&info, dest, FloorInt((img->ofsX - rect.x) * scale), FloorInt((img->ofsY - rect.y) * scale), *t, 0,
         0, t->Width(), t->Height());
  }
}

}  // namespace sarn
