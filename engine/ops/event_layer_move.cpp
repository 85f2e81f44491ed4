#include "engine/ops/event_layer_move.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "engine/document/layer_patch.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/document/memory_rollback.h"
#include "engine/input/manga_event.h"
#include "engine/ops/manga_after.h"
#include "engine/ops/op_target.h"
#include "engine/draw/free_texture_transform.h"
#include "engine/raster/tile_blt.h"
#include "engine/util/memory_shortage.h"
#include "engine/vector/manga_vector.h"
#include "engine/vector/vector_document.h"
#include "engine/view/manga_view_floating.h"

namespace sarn {
namespace {

constexpr TFormUpdateFlag kMoveFlags = fuLayerView | fuObjectView | fuNaviResize | fuCanvasView;  // 0x123
// A lifted part put back without a step: the layer is as before the lift, which the
// palettes and the navigator last saw cut.
constexpr TFormUpdateFlag kPutBackFlags = fuLayerView | fuObjectView | fuNaviResize;  // 0x23

int Whole(double d) { return static_cast<int>(std::floor(d + 0.5)); }

void ResetMoving(CMangaEngine* e) {
  for (int i = 0; i < e->layers.Count(); ++i) e->LayerAt(i)->SetMoving(0.0, 0.0);
}

// The document's snap state, grid and resolution as moved objects take them.
class CDocumentSnap final : public CVectorSnap {
 public:
  explicit CDocumentSnap(const CMangaEngine& e) : e_(e) {}
  void SnapImage(double x, double y, double* outX, double* outY) const override {
    MangaSnapImage(e_.align, e_.system ? &e_.system->grid : nullptr, e_.Dpi(), x, y, outX, outY);
  }

 private:
  const CMangaEngine& e_;
};

// The active layer is shown and neither it nor a folder it sits in is locked: its
// objects may move and turn.
bool ObjectsMovable(const TOpTarget& t) { return t.LayerEditable() && !t.engine->LayerLocked(t.layerIndex); }

bool AnySelected(const CMangaLayer* layer) {
  for (int i = 0; i < layer->vectors.Count(); ++i)
    if (layer->vectors.IsSelected(i)) return true;
  return false;
}

}  // namespace

TFormUpdateFlag EventLayerMove(CMangaEvent* event, bool snap) {
  const TFormUpdateFlag r = EventLayerMoveMove(event, snap);
  if (event && event->engine) ResetMoving(event->engine);
  return r;
}

int EventLayerMoveReset(CMangaEvent* event) {
  if (!event || !event->engine) return 0;
  ResetMoving(event->engine);
  return event->engine->layers.Count();
}

TFormUpdateFlag EventLayerMoveMove(CMangaEvent* event, bool snap) {
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.layer) return 0;
  CMangaEngine* e = t.engine;
  CMangaLayer* layer = t.layer;
  const int dx = Whole(layer->MovingX());
  const int dy = Whole(layer->MovingY());
  if (dx == 0 && dy == 0) return 0;

  if (layer->type == kLayerFolder || layer->group != -1) {
    // Every layer's pixels are made aside before any layer takes them, and the step
    // is recorded in between: the layers move all or none, and a step is there only
    // for a move made whole. A locked layer, or one in a locked folder, stays where it
    // is whatever offset it was given; a drag that reaches nothing but folders and
    // locked layers changes nothing and records no step.
    std::vector<int> moved;
    std::vector<std::pair<int, int>> offsets;
    std::deque<CMangaLayer::TMovedPixels> made;  // images do not move: a deque keeps them in place
    bool content = false;
    const bool aside = ShortageSafe(
        [&] {
          for (int i = 0; i < e->layers.Count(); ++i) {
            CMangaLayer* l = e->LayerAt(i);
            const int lx = Whole(l->MovingX());
            const int ly = Whole(l->MovingY());
            if ((lx == 0 && ly == 0) || e->LayerLocked(i)) continue;
            content = content || l->type != kLayerFolder;
            moved.push_back(i);
            offsets.emplace_back(lx, ly);
            made.emplace_back();
            if ((l->type == kLayerText || l->TypeBitmap()) && !l->MovedAside(lx, ly, made.back()))
              return false;
          }
          return true;
        },
        false);
    ResetMoving(e);
    if (!aside) return kMoveFlags;  // the drag is taken off the canvas
    if (!content) return 0;
    if (!PushedWhole(event->undo,
                     [&](CMangaUndo& u) { u.PushUndoLayerMoveMany(e, moved, dx, dy, "Move Layers"); }))
      return kMoveFlags;
    for (size_t k = 0; k < moved.size(); ++k) {
      CMangaLayer* l = e->LayerAt(moved[k]);
      if (l->type == kLayerVector) {
        for (int v = 0; v < l->vectors.Count(); ++v)
          l->vectors.At(v)->MoveOffset(offsets[k].first, offsets[k].second);
      } else if (l->type == kLayerText || l->TypeBitmap()) {
        l->MoveWith(made[k]);
      }
    }
    // What is drawn from the moved layers follows once every layer has moved.
    for (int i : moved) {
      CMangaLayer* l = e->LayerAt(i);
      if (l->type == kLayerVector) {
        for (int v = 0; v < l->vectors.Count(); ++v) l->vectors.At(v)->UpdateThumb();
      } else if (l->TypeBitmap()) {
        CMangaAfter::LayerEdit(event, l);
      }
    }
    CMangaAfter::LayerEdit(event, layer);
    return kMoveFlags;
  }

  ResetMoving(e);
  if (!layer->visible || e->LayerLocked(t.layerIndex)) return 0;
  if (layer->type == kLayerVector && layer->vectors.Valid(layer->vectors.current)) {
    if (!layer->Movable()) return 0;
    if (AnySelected(layer)) {
      // A snapped object need not land (dx, dy) from where it was, so its undo keeps
      // the objects as they were rather than the distance.
      if (event->undo) {
        if (snap) {
          event->undo->PushUndoLayer(layer, t.layerIndex, "Move Vector");
        } else {
          event->undo->PushUndoVectorMoves(layer, t.layerIndex, dx, dy, "Move Vector");
        }
      }
      const CDocumentSnap snapper(*e);
      for (int k = 0; k < layer->vectors.Count(); ++k) {
        CMangaVector* v = layer->vectors.At(k);
        if (!layer->vectors.IsSelected(k) || !v->prop.visible) continue;
        v->MoveOffset(dx, dy);
        if (snap) v->SnapOffset(snapper);
        v->UpdateThumb();
      }
    }
    CMangaAfter::VectorEdit(event, layer, layer->vectors.At(layer->vectors.current));
  } else if ((layer->TypeBitmap() && layer->Movable()) || layer->type == kLayerText) {
    // The moved pixels are made aside, then the step recorded, then taken: a move that
    // ran short leaves the layer and the history as they were.
    CMangaLayer::TMovedPixels made;
    if (!layer->MovedAside(dx, dy, made)) return kMoveFlags;
    const char* label = layer->type == kLayerText ? "Move Text" : "Move Layer";
    if (!PushedWhole(event->undo,
                     [&](CMangaUndo& u) { u.PushUndoLayerMove(layer, t.layerIndex, dx, dy, label); }))
      return kMoveFlags;
    layer->MoveWith(made);
    CMangaAfter::LayerEdit(event, layer);
  }
  return kMoveFlags;
}

TFormUpdateFlag EventLayerRotate(CMangaEvent* event, double cx, double cy) {
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !ObjectsMovable(t)) return 0;
  CMangaLayer* layer = t.layer;
  if (layer->type != kLayerVector || !layer->vectors.Valid(layer->vectors.current)) return kMoveFlags;
  CMangaVector* current = layer->vectors.At(layer->vectors.current);
  const double angle = current->rotation;
  current->rotation = 0.0;
  if (angle == 0.0) return 0;
  if (AnySelected(layer)) {
    bool any = false;
    for (int k = 0; k < layer->vectors.Count(); ++k)
      any = any || (layer->vectors.IsSelected(k) && layer->vectors.At(k)->prop.Rotable());
    if (!any) return 0;
    if (event->undo) event->undo->PushUndoVectorRotates(layer, t.layerIndex, angle, cx, cy, "Rotate Layer");
    for (int k = 0; k < layer->vectors.Count(); ++k)
      if (layer->vectors.IsSelected(k)) layer->vectors.At(k)->UpdateThumb();
  }
  CMangaAfter::VectorEdit(event, layer, current);
  return kMoveFlags;
}

TFormUpdateFlag EventLayerCenter(CMangaEvent* event) {
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !ObjectsMovable(t)) return 0;
  CMangaLayer* layer = t.layer;
  if (layer->type != kLayerVector || !layer->vectors.Valid(layer->vectors.current)) return kMoveFlags;
  if (AnySelected(layer)) {
    double mx = 0.0, my = 0.0;
    int n = 0;
    for (int k = 0; k < layer->vectors.Count(); ++k) {
      if (!layer->vectors.IsSelected(k)) continue;
      double x = 0.0, y = 0.0;
      layer->vectors.At(k)->RegionCenter(&x, &y);
      mx += x;
      my += y;
      ++n;
    }
    mx /= n;
    my /= n;
    const double dx = t.engine->width / 2 - mx;
    const double dy = t.engine->height / 2 - my;
    if (event->undo) event->undo->PushUndoVectorMoves(layer, t.layerIndex, dx, dy, "Vector Centering");
    for (int k = 0; k < layer->vectors.Count(); ++k) {
      if (!layer->vectors.IsSelected(k)) continue;
      layer->vectors.At(k)->MoveOffset(static_cast<int>(dx), static_cast<int>(dy));
      layer->vectors.At(k)->UpdateThumb();
    }
  }
  CMangaAfter::VectorEdit(event, layer, layer->vectors.At(layer->vectors.current));
  return kMoveFlags;
}

int FreeTransformLevel(double z) {
  if (z > 0.5) return 0;
  for (int k = 0; k <= 6; ++k)
    if (z > std::pow(0.5, k + 1)) return k;
  return 0;
}

int AffineTransformLevel(double zx, double zy, double* scale) {
  const int k = FreeTransformLevel((zx + zy) * 0.5);
  if (scale) *scale = std::pow(0.5, k);
  return k;
}

namespace {

template <class T>
void MaskBlt(T& dst, int dx, int dy, const CImageTile8& mask, TBltType type) {
  CBltInfo<typename T::PixelType> info;
  info.type = type;
  info.opacity = 255;
  BltTT(&info, dst, dx, dy, mask, 0, 0, mask.Width(), mask.Height());
}

template <class T>
constexpr bool kIs32 = std::is_same_v<typename T::PixelType, TBpp32>;

// The transform of one depth: the chosen level of the source mapped into the layer.
struct TMapping {
  bool free = false;
  bool perspective = true;
  double freeZoom = 1.0;
  std::array<CVector2<double>, 4> corners{};  // layer pixels
  int cx = 0, cy = 0;                         // affine centre, layer pixels
  double rot = 0.0, zx = 1.0, zy = 1.0;
  CTexmapInfo info;
};

template <class T>
void MapInto(T& dst, const T& full, const std::function<const T*(int)>& level, const TMapping& m) {
  const T* src = &full;
  double scale = 1.0;
  int k = m.free ? FreeTransformLevel(m.freeZoom) : AffineTransformLevel(m.zx, m.zy, &scale);
  if (k > 0) {
    src = level(k);
    if (!src) {
      src = &full;
      scale = 1.0;
    }
  }
  if (src == &full) scale = 1.0;
  const int w = src->Width(), h = src->Height();
  if (m.free) {
    CTexMapVertex quad;
    const double uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
      quad.Add(m.corners[static_cast<size_t>(i)].x, m.corners[static_cast<size_t>(i)].y, uv[i][0] * w, uv[i][1] * h);
    if (m.perspective) {
      CFreeTextureTransform2<T, T> p;
      p.levels = 6;
      if (p.Blt(&dst, src, &quad, &m.info)) return;
    }
    CFreeTextureTransform<T, T> b;
    b.n = std::max({10, w / 64, h / 64});
    b.Blt(&dst, src, &quad, &m.info);
    return;
  }
  Texmap(&dst, m.cx, m.cy, m.rot, m.zx / scale, m.zy / scale, src, 0, 0, w, h, &m.info);
}

// One layer of a transformed folder from its copy taken when the transform began.
template <class T>
void TransformFolderLayer(T& img, const T& copy, const TOpTarget& t, const CMangaLayer* l, const NRECT& r,
                          const TMapping& m) {
  T tmp;
  tmp.Resize(std::max(r.width, 1), std::max(r.height, 1));
  {
    CBltInfo<typename T::PixelType> info;
    info.type = kBltOr;
    info.opacity = 255;
    BltTT(&info, tmp, l->ofsx - r.x, l->ofsy - r.y, copy, 0, 0, copy.Width(), copy.Height());
  }
  if (t.HasSelection()) {
    MaskBlt(img, -l->ofsx, -l->ofsy, t.select->mask, kIs32<T> ? kBltErase : kBltSub);
    MaskBlt(tmp, -r.x, -r.y, t.select->mask, kIs32<T> ? kBltInvErase : kBltSubInv);
  } else {
    img.Clear();
  }
  if constexpr (std::is_same_v<T, CImageTile1>) {
    MapInto<T>(img, tmp, [](int) -> const T* { return nullptr; }, m);
  } else {
    CMipmapTile<T, 7> mip;
    mip.SetBase(&tmp);
    mip.Resize();
    mip.Update();
    MapInto<T>(img, tmp, [&mip](int k) -> const T* { return mip.Level(k); }, m);
  }
}

}  // namespace

namespace {

// The selection's mask moved by (dx, dy), made aside; false when it ran short.
bool MovedMaskAside(const CImageTile8& mask, int dx, int dy, CImageTile8& out) {
  const CMemoryWatch watch;
  return ShortageSafe([&] {
    if (!out.Resize(mask.Width(), mask.Height())) return false;
    MaskBlt(out, dx, dy, mask, kBltAdd);
    out.Optimize();
    return true;
  }, false) && !watch.Short();
}

// The selection takes its moved mask, and its outline and copies follow. Moved, it is
// a shape of its own however it was made: "everything" no longer covers the strip the
// move uncovered, and the next step must record the mask, not the kind.
void TakeMovedMask(CMangaEvent* event, CMangaSelect* select, CImageTile8& moved) {
  select->mask.Swap(moved);
  select->kind = kSelectShape;
  AfterChange([&] {
    select->ants.GetRegion(&select->mask);
    const NRECT a = select->mask.AllocatedRect();
    CMangaAfter::SelectEditNew(event, select, a.x, a.y, a.width, a.height);
  });
}

// The drop of a folder's part: every raster layer of the folder (and of the folders
// in it) that is shown and not locked ends as the same drag of that layer alone
// leaves it, its own part erased where it was (unless copied) and drawn where it
// lands; the selection moves with a cut. The layers first take back their pixels
// from before the lift, each layer's drop is made aside over them and the step
// recorded from them; only then does every layer take its drop, by exchanges of
// tiles that allocate nothing. Whatever runs short, the part goes back as a cancel
// would.
TFormUpdateFlag MoveFolderPart(CMangaEvent* event, CMangaViewFloating* floating, const TOpTarget& t, int dx,
                               int dy, bool shift) {
  CMangaEngine* e = t.engine;
  CMangaSelect* select = t.select;
  static const CImageTile8 kNoMask;
  const CImageTile8& mask = select ? select->mask : kNoMask;
  struct TDrop {
    CMangaLayer* layer = nullptr;
    const CMangaViewFloating::TFolderLayer* lifted = nullptr;
    CMangaUndo::TLayerRect record;
    TLayerPatch patch;
  };
  // Made before the layers are put back: a shortage thrown out of making them leaves
  // the part floating over the layers it was cut from.
  std::deque<TDrop> drops;  // patches do not move: a deque keeps them in place
  std::vector<CMangaUndo::TLayerRect> records;
  CImageTile8 movedMask;
  const bool moveMask = floating->cut && select;
  if (!floating->RestoreFloating(t.layer)) return 0;
  const CMemoryWatch watch;
  bool made = ShortageSafe([&] {
    for (const auto& f : floating->folderLayers) {
      CMangaLayer* l = e->FindLayerByID(f->id);
      const int i = e->layers.IndexOf(l);
      if (!l || !l->TypeBitmap() || !e->LayerVisible(i) || e->LayerLocked(i)) continue;
      drops.emplace_back();
      TDrop& d = drops.back();
      d.layer = l;
      d.lifted = f.get();
      d.record = {l, i, floating->RangeMovePart(l, shift)};
    }
    return true;
  }, false) && !watch.Short();
  for (TDrop& d : drops) {
    if (!made) break;
    made = floating->FolderDropAside(d.layer, *d.lifted, mask, dx, dy, d.record.rect, d.patch) &&
           LayerPatchReady(d.layer, d.patch);
  }
  made = made && (!moveMask || MovedMaskAside(mask, dx, dy, movedMask));
  made = made && ShortageSafe([&] {
    for (const TDrop& d : drops) records.push_back(d.record);
    return true;
  }, false) && !watch.Short();
  const bool recorded = made && !drops.empty() && PushedWhole(event->undo, [&](CMangaUndo& u) {
    u.PushUndoLayerMoveParts(records, moveMask ? select : nullptr, t.selectIndex,
                             floating->cut ? "Move Selected" : "Copy Selected");
  });
  if (recorded) {
    for (TDrop& d : drops) LayerTakesPatch(d.layer, d.patch);
    if (moveMask) TakeMovedMask(event, select, movedMask);
  }
  // The floating part is done with, dropped or put back.
  floating->Committed();
  for (TDrop& d : drops) AfterChange([&] { CMangaAfter::LayerEdit(event, d.layer, false); });
  AfterChange([&] { CMangaAfter::LayerEdit(event, t.layer); });
  return recorded ? kMoveFlags : kPutBackFlags;
}

}  // namespace

TFormUpdateFlag EventLayerMovePart(CMangaEvent* event, CMangaViewFloating* floating) {
  TOpTarget t;
  if (!floating || !floating->MoveActive() || !ResolveTarget(event, &t) || !t.layer) return 0;
  CMangaLayer* layer = t.layer;
  if (!layer->visible || layer->locked || layer->type == kLayerVector) {
    // The lifted pixels go back rather than stay lifted over a layer that cannot
    // take them.
    if (!floating->CancelMovePart()) return 0;
    AfterChange([&] { CMangaAfter::LayerEdit(event, layer); });
    return kPutBackFlags;
  }
  const bool shift = t.engine->IsShiftKeyDown();
  const int dx = Whole(floating->MovePartOfsX(shift));
  const int dy = Whole(floating->MovePartOfsY(shift));
  if (dx == 0 && dy == 0) {
    if (!floating->CancelMovePart()) return 0;
    AfterChange([&] { CMangaAfter::LayerEdit(event, layer); });
    return kMoveFlags;
  }
  if (layer->type == kLayerFolder) return MoveFolderPart(event, floating, t, dx, dy, shift);
  // The drop over the cut layer and the moved selection are made aside, with all
  // that the exchanges below need. The layer then takes back its pixels from before
  // the lift (the record is made from them), the step is recorded, and only then is
  // the layer cut again and does it take the drop, by exchanges of tiles that
  // allocate nothing. Whatever runs short, the part goes back as a cancel would. A
  // text layer's part goes back in any case, and the step moves the selection.
  const bool cut = floating->cut;
  const bool pixels = layer->TypeBitmap();
  const NRECT rect = floating->RangeMovePart(layer, shift);
  CMangaSelect* select = t.select;
  TLayerPatch drop;
  CImageTile8 movedMask;
  const bool moveMask = cut && select;
  const CMemoryWatch watch;
  bool made = !pixels || (floating->DropAside(layer, dx, dy, drop) && LayerPatchReady(layer, drop));
  made = made && (!moveMask || MovedMaskAside(select->mask, dx, dy, movedMask));
  made = made && floating->ExchangeReady(layer);
  // Put back; when even that cannot be, the part stays lifted, whole, to be dropped
  // or cancelled again.
  if (!floating->RestoreFloating(layer)) return 0;
  const bool recorded = made && PushedWhole(event->undo, [&](CMangaUndo& u) {
    if (cut)
      u.PushUndoLayerMovePart(layer, t.layerIndex, select, t.selectIndex, &rect, "Move Selected");
    else
      u.PushUndoLayerMovePartCopy(layer, t.layerIndex, &rect, "Copy Selected");
  });
  if (recorded && pixels) {
    floating->CutAgain(layer);
    LayerTakesPatch(layer, drop);
  }
  if (recorded && moveMask) TakeMovedMask(event, select, movedMask);
  // The floating part is done with, dropped or put back.
  floating->Committed();
  AfterChange([&] { CMangaAfter::LayerEdit(event, layer); });
  return recorded ? kMoveFlags : kPutBackFlags;
}

namespace {

// The commit of a folder's transform. The layers first take back their pixels from
// before the lift; every layer the transform reaches is then made aside transformed
// and the step recorded from the layers as they were; only then do they take the
// transform, by swaps. What runs short leaves the transform pending, the layers cut
// again as the lift left them.
template <class FPlace>
TFormUpdateFlag TransformFolder(CMangaEvent* event, CMangaViewFloating* floating, const TOpTarget& t,
                                const NRECT& r, TMapping& m, FPlace&& place) {
  CMangaEngine* e = t.engine;
  int first = 0, last = -1;
  const bool ranged = e->FolderRange(t.layerIndex, &first, &last);
  struct TMapped {
    CMangaLayer* layer = nullptr;
    TLayerImages images;
  };
  // Made before the layers are put back (see MoveFolderPart).
  std::deque<TMapped> mapped;  // images do not move: a deque keeps them in place
  if (!floating->RestoreFloating(t.layer)) return 0;
  const CMemoryWatch watch;
  bool made = true;
  for (int i = first; ranged && made && i <= last; ++i) {
    CMangaLayer* l = e->LayerAt(i);
    if (!l->TypeBitmap() || !e->LayerVisible(i) || e->LayerLocked(i)) continue;
    made = ShortageSafe([&] {
      mapped.emplace_back();
      mapped.back().layer = l;
      return true;
    }, false);
    place(l);
    made = made && WithLayerImage(l, [&](auto& img) {
      using T = std::decay_t<decltype(img)>;
      return EditedAside(img, PatchImage<T>(mapped.back().images),
                         [&](T& o) { TransformFolderLayer(o, img, t, l, r, m); });
    });
  }
  const bool recorded = made && !watch.Short() && ranged &&
                        PushedWhole(event->undo,
                                    [&](CMangaUndo& u) { u.PushUndoRange(e, first, last, "Layer Transform"); });
  if (ranged && !recorded) {
    floating->CutAgain(t.layer);
    return 0;
  }
  for (TMapped& x : mapped) {
    WithLayerImage(x.layer, [&](auto& img) {
      using T = std::decay_t<decltype(img)>;
      img.Swap(PatchImage<T>(x.images));
    });
  }
  // The floating part is done with; then what is drawn from the layers, and their
  // layout around the new pixels.
  floating->Committed();
  for (TMapped& x : mapped) {
    AfterChange([&] {
      x.layer->Move(0, 0);
      x.layer->OnUpdate();
    });
  }
  AfterChange([&] { CMangaAfter::LayerEdit(event, t.layer); });
  return kMoveFlags;
}

}  // namespace

TFormUpdateFlag EventLayerTransform(CMangaEvent* event, CMangaViewFloating* floating, int sampling) {
  TOpTarget t;
  if (!floating || !floating->Transforming() || !ResolveTarget(event, &t) || !t.layer) return 0;
  CMangaLayer* layer = t.layer;
  if (!layer->visible || layer->locked) {
    if (!floating->CancelTransform()) return 0;
    AfterChange([&] { CMangaAfter::LayerEdit(event, layer); });
    return kPutBackFlags;
  }
  const NRECT r = floating->floatRect;
  const int ox = Whole(floating->TransformOfsX());
  const int oy = Whole(floating->TransformOfsY());
  if (!floating->TransformEnabled()) {
    if (!floating->CancelTransform()) return 0;
    AfterChange([&] { CMangaAfter::LayerEdit(event, layer); });
    return kPutBackFlags;
  }
  TMapping m;
  m.info.colour = TBpp32(0xFF000000u);
  m.info.opacity = 255;
  m.info.sampling = sampling;
  m.free = floating->TransformFree();
  m.perspective = floating->perspective;
  m.freeZoom = floating->TransformFreeZoom();
  m.rot = floating->TransformRot();
  m.zx = floating->TransformZoomX();
  m.zy = floating->TransformZoomY();
  const double cx = r.x + r.width * 0.5;
  const double cy = r.y + r.height * 0.5;
  auto place = [&](const CMangaLayer* l) {
    for (int i = 0; i < 4; ++i)
      m.corners[static_cast<size_t>(i)] = CVector2<double>(floating->transformV[static_cast<size_t>(i)].x - l->ofsx,
                                                           floating->transformV[static_cast<size_t>(i)].y - l->ofsy);
    m.cx = static_cast<int>(cx - l->ofsx + ox);
    m.cy = static_cast<int>(cy - l->ofsy + oy);
  };
  if (layer->type == kLayerFolder) return TransformFolder(event, floating, t, r, m, place);
  if (!layer->TypeBitmap()) {
    if (!floating->CancelTransform()) return 0;
    AfterChange([&] { CMangaAfter::LayerEdit(event, layer); });
    return kPutBackFlags;
  }

  // The transformed layer is made aside over the layer as it is now (the part cut
  // from it), over the tiles the part came from and those it lands on. The layer then
  // takes back its pixels from before the lift (the record is made from them), the
  // step is recorded, and only then is the layer cut again and does it take the
  // transform, by exchanges of tiles that allocate nothing. What runs short leaves
  // the transform pending, with the layer as it was before Apply.
  place(layer);
  if (layer->type == kLayer1bpp) m.info.sampling = kTexmapNearest;
  const std::array<CVector2<double>, 4> corners = m.free ? floating->transformV : floating->AffineCorners();
  double x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  for (const auto& c : corners) {
    x0 = std::min(x0, c.x);
    y0 = std::min(y0, c.y);
    x1 = std::max(x1, c.x);
    y1 = std::max(y1, c.y);
  }
  // A sampled edge reaches a few pixels past the corners.
  constexpr int kMargin = 8;
  const NRECT reach(static_cast<int>(std::floor(x0)) - layer->ofsx - kMargin,
                    static_cast<int>(std::floor(y0)) - layer->ofsy - kMargin,
                    static_cast<int>(std::ceil(x1 - x0)) + 2 * kMargin + 1,
                    static_cast<int>(std::ceil(y1 - y0)) + 2 * kMargin + 1);
  TLayerPatch mapped;
  const bool made = LayerPatchAside(layer, reach, mapped, [&](auto& img) {
                      using T = std::decay_t<decltype(img)>;
                      if constexpr (std::is_same_v<T, CImageTile1>) {
                        MapInto<T>(img, floating->float1, [](int) -> const T* { return nullptr; }, m);
                      } else if constexpr (std::is_same_v<T, CImageTile8>) {
                        MapInto<T>(img, floating->float8, [floating](int k) -> const T* {
                          return floating->mip8.Level(k);
                        }, m);
                      } else {
                        MapInto<T>(img, floating->float32, [floating](int k) -> const T* {
                          return floating->mip32.Level(k);
                        }, m);
                      }
                    }) &&
                    LayerPatchReady(layer, mapped) && floating->ExchangeReady(layer);
  if (!made || !floating->RestoreFloating(layer)) return 0;
  const bool recorded =
      PushedWhole(event->undo, [&](CMangaUndo& u) { u.PushUndoLayer(layer, t.layerIndex, "Layer Transform"); });
  floating->CutAgain(layer);
  if (!recorded) return 0;
  LayerTakesPatch(layer, mapped);
  floating->Committed();
  AfterChange([&] { layer->Move(0, 0); });
  AfterChange([&] { CMangaAfter::LayerEdit(event, layer); });
  return kMoveFlags;
}

}  // namespace sarn
