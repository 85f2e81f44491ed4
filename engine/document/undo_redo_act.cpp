#include "engine/document/undo_redo_act.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_undo.h"
#include "engine/document/progress_link.h"
#include "engine/document/tile_bytes.h"
#include "engine/document/undo_view.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/show_dialog.h"
#include "engine/util/system.h"

namespace sarn {

namespace {

constexpr int kLayerFlags = fuLayerResize | fuObjectResize | fuNaviResize;
constexpr int kOrderFlags = fuLayerResize | fuNaviResize;
constexpr int kMoveFlags = fuLayerView | fuNaviView;
constexpr int kVectorFlags = fuLayerView | fuNaviResize | fuObjectResize;
constexpr int kVectorListFlags = fuLayerView | fuObjectResize;
constexpr int kMaterialFlags = fuLayerView | fuNaviResize;

// The result of applying one record: the flags, or a failure for lack of memory.
struct TApplied {
  bool ok = true;
  int flags = 0;
};
TApplied Fail() { return {false, 0}; }
TApplied Done(int flags) { return {true, flags}; }

template <class TPacker, class TImage>
std::unique_ptr<TPacker> PackOver(const TImage& image, const NRECT* rect, int mode) {
  std::unique_ptr<TPacker> p(new (std::nothrow) TPacker(mode));
  if (p) p->Inflate(image, rect);
  return p;
}

std::unique_ptr<CMangaLayerPacked> PackWhole(const CMangaLayer* layer) {
  std::unique_ptr<CMangaLayerPacked> p(new (std::nothrow) CMangaLayerPacked());
  if (p && layer) p->Inflate(layer, layer->core);
  return p;
}

// Makes the table's active layer active again (its refreshes and baseline copies).
void Reactivate(CMangaEngine* doc) { doc->SetActive(doc->layers.Empty() ? -1 : doc->ActiveIndex()); }

// A new layer at index holding the packed layer; false (table unchanged) when the
// table is full or the pack cannot be restored.
bool InsertPacked(CMangaEngine* doc, int index, const CMangaLayerPacked* pack) {
  if (!pack || doc->layers.Count() >= CMangaEngine::kMaxLayers) return true;  // nothing inserted
  if (index < 0 || index > doc->layers.Count()) return true;
  const int top = doc->layers.Count();
  CMangaLayer* layer = doc->layers.add(nullptr);
  if (!layer) return false;
  layer->core = doc;
  if (!pack->Deflate(layer, doc)) {
    doc->layers.erase(top);
    return false;
  }
  if (index != top) doc->layers.insert(index, top);
  doc->layers.current = index;
  return true;
}

void RemoveLayerAt(CMangaEngine* doc, int index) {
  if (!doc->layers.Valid(index)) return;
  doc->layers.erase(index);
  if (!doc->layers.Empty()) doc->layers.current = std::max(index - 1, 0);
}

void SetParents(CMangaEngine* doc, const std::vector<int>& list) {
  const int n = std::min(doc->layers.Count(), static_cast<int>(list.size()));
  for (int i = 0; i < n; ++i) doc->layers.At(i)->parentId = list[i];
}

// Reorders the table so that position i holds the layer with id ids[i].
void OrderByIds(CMangaEngine* doc, const std::vector<int>& ids) {
  const CMangaLayer* active = doc->ActiveLayer();
  for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
    for (int j = i; j < doc->layers.Count(); ++j) {
      if (doc->layers.At(j)->id == ids[i]) {
        if (j != i) doc->layers.insert(i, j);
        break;
      }
    }
  }
  const int a = doc->layers.IndexOf(active);
  if (a >= 0) doc->layers.current = a;
}

template <class T>
void RebuildAnts(T* sel) {
  sel->ants.Clear();
  sel->ants.GetRegion(&sel->mask);
}

// Blends a crop back whole (copy, full opacity) at the rectangle's corner.
template <class TImage>
void CopyBack(TImage& dst, TImage& crop, const NRECT& rect) {
  CBltInfo<typename TImage::PixelType> info;
  info.type = kBltCopy;
  info.opacity = 255;
  dst.Blt(&info, rect.x, rect.y, crop, 0, 0, crop.Width(), crop.Height());
  dst.Optimize();
}

template <class TList>
void SelectOnly(TList& list, int i) {
  if (!list.Valid(i)) return;
  list.ClearSelection();
  list.current = i;
  list.selected.current = i;
  list.SetSelected(i, true);
}

template <class TList>
void EraseWithFlag(TList& list, int i) {
  list.erase(i);
  list.selected.erase(i);
}

template <class TList>
void MoveWithFlag(TList& list, int to, int from) {
  list.insert(to, from);
  list.selected.insert(to, from);
}

// Puts a material back, as the redo of an add or the undo of a delete. pos -1
// appends.
void AddMaterialFrom(CMangaLayerOverlay& overlay, const TUndoData& r, int pos) {
  CMangaLayerOverlayProp prop;
  const int before = overlay.items.Count();
  if (r.index3 == kMaterialImage) {
    prop.x = r.values[0];
    prop.y = r.values[1];
    prop.mulx = r.values[2];
    prop.muly = r.values[3];
    prop.rot = r.values[4];
    if (r.crop32)
      overlay.AddImg(*r.crop32, prop, true);
    else
      overlay.AddImg(CImage32(), prop, true);
    if (pos >= 0 && overlay.items.Count() == before + 1 && pos < before) {
      MoveWithFlag(overlay.items, pos, before);
      SelectOnly(overlay.items, pos);
    }
  } else if (r.index3 == kMaterialFrameRect) {
    prop.x0 = r.values[0];
    prop.y0 = r.values[1];
    prop.x1 = r.values[2];
    prop.y1 = r.values[3];
    prop.fw = static_cast<int>(r.values[4]);
    prop.color = r.frameColor;
    if (pos >= 0)
      overlay.AddFrame(pos, prop, true, true);
    else
      overlay.AddFrame(prop, true, true);
  } else {
    prop.points = r.points;
    prop.fw = static_cast<int>(r.values[0]);
    prop.color = r.frameColor;
    if (pos >= 0)
      overlay.AddFrame(pos, prop, false, true);
    else
      overlay.AddFrame(prop, false, true);
  }
}

}  // namespace

int UndoRotateKind(int rot, bool redo) {
  static constexpr int kUndo[5] = {1, 0, 4, 2, 3};
  static constexpr int kRedo[5] = {0, 1, 4, 2, 3};
  if (rot < 0 || rot > 4) return -1;
  return redo ? kRedo[rot] : kUndo[rot];
}

namespace {

TApplied Apply(TUndoData& r, bool redo, CMangaEngine* doc, IUndoView* view) {
  switch (r.type) {
    case kUndoSelectRect: {
      CMangaSelect* sel = doc->SelectAt(r.index);
      if (!sel) return Done(fuCanvasView);
      CImageTile8& mask = sel->mask;
      const int w = mask.Width(), h = mask.Height();
      if (r.selectType == kSelectAll) {
        for (int row = 0; row < mask.Rows(); ++row)
          for (int col = 0; col < mask.Cols(); ++col)
            if (!mask.TileAlloc(col, row)) return Fail();
        mask.Fill(TBpp8(255));
        sel->ants.Clear();
        sel->ants.GetRegionRect(&mask, 0, 0, w, h);
        sel->OnUpdateFill();
        doc->UpdateCopySelect();
      } else if (r.selectType == kSelectNone) {
        mask.Clear();
        sel->ants.Clear();
        sel->OnUpdateClear();
        doc->UpdateCopySelect();
      } else {
        if (r.tiles8 && !r.tiles8->Deflate(mask)) return Fail();
        if (r.rect.Same(w, h)) {
          const NRECT a = mask.AllocatedRect();
          sel->OnUpdateNew(a.x, a.y, a.width, a.height);
        } else {
          sel->OnUpdate(r.rect.x, r.rect.y, r.rect.width, r.rect.height);
        }
        RebuildAnts(sel);
        doc->UpdateCopySelect(r.rect.x, r.rect.y, r.rect.width, r.rect.height);
      }
      sel->kind = r.selectType;
      sel->Edit();
      return Done(fuCanvasView);
    }
    case kUndoLayer: {
      if (CMangaLayer* layer = doc->LayerAt(r.index); layer && r.layerPack) {
        if (!r.layerPack->Deflate(layer, doc)) return Fail();
        layer->UpdateHistogram();
      }
      Reactivate(doc);
      return Done(kLayerFlags);
    }
    case kUndoLayerAdd:
    case kUndoLayerDelete: {
      const bool remove = (r.type == kUndoLayerAdd) != redo;
      if (remove)
        RemoveLayerAt(doc, r.index);
      else if (!InsertPacked(doc, r.index, r.layerPack.get()))
        return Fail();
      Reactivate(doc);
      return Done(kLayerFlags);
    }
    case kUndoLayerInsert: {
      if (redo)
        doc->layers.insert(r.index, r.index2);
      else
        doc->layers.insert(r.index2, r.index);
      SetParents(doc, r.list);
      Reactivate(doc);
      return Done(kOrderFlags);
    }
    case kUndoLayerInserts: {
      if (doc->layers.Count() == static_cast<int>(r.list2.size())) OrderByIds(doc, r.list2);
      if (doc->layers.Count() == static_cast<int>(r.list.size())) SetParents(doc, r.list);
      Reactivate(doc);
      return Done(kOrderFlags);
    }
    case kUndoLayerSelect: {
      CMangaLayer* layer = doc->LayerAt(r.index);
      CMangaSelect* sel = doc->ActiveSelect();
      // The mask is restored aside first so that nothing changes on a failure.
      CImageTile8 mask;
      if (sel && r.tiles8) {
        if (!mask.Copy(sel->mask) || !r.tiles8->Deflate(mask)) return Fail();
      }
      if (layer && r.layerPack) {
        if (!r.layerPack->Deflate(layer, doc)) return Fail();
        layer->UpdateHistogram();
      }
      if (sel && r.tiles8) {
        sel->mask.Swap(mask);
        RebuildAnts(sel);
        sel->OnUpdate();
      }
      Reactivate(doc);
      return Done(kLayerFlags);
    }
    case kUndoLayerProp: {
      if (CMangaLayer* layer = doc->LayerAt(r.index)) {
        layer->SetProp(r.layerProp);
        layer->SetHalftone();
        layer->OnUpdate();
      }
      return Done(kLayerFlags);
    }
    case kUndoLayerMerge: {
      if (redo) {
        // The merge is whole or not made at all.
        if (!doc->CombineLower(r.index)) return Fail();
      } else {
        // The upper layer goes back first: it can be taken out again if the lower one
        // then fails, and inserting above the lower layer leaves its index alone.
        const int count = doc->layers.Count();
        if (!InsertPacked(doc, r.index, r.layerPack.get())) return Fail();
        const bool inserted = doc->layers.Count() > count;
        if (CMangaLayer* lower = doc->LayerAt(r.index2); lower && r.layerPack2) {
          if (!r.layerPack2->Deflate(lower, doc)) {
            if (inserted) doc->layers.erase(r.index);
            return Fail();
          }
        }
        if (doc->layers.Valid(r.index)) doc->layers.current = r.index;
      }
      return Done(kOrderFlags);
    }
    case kUndoLayerMove: {
      if (CMangaLayer* layer = doc->LayerAt(r.index)) {
        const int sign = redo ? 1 : -1;
        CMangaLayer::TMovedPixels moved;
        if (!layer->MovedAside(sign * r.index2, sign * r.index3, moved, &r.rect)) return Fail();
        layer->MoveWith(moved);
        if (view) view->LayerEdit(layer, nullptr, layer == doc->ActiveLayer());
        else layer->OnUpdate();
      }
      return Done(kMoveFlags);
    }
    case kUndoLayerMovePart:
    case kUndoLayerMovePartCopy: {
      CMangaLayer* layer = doc->LayerAt(r.index);
      if (layer) {
        if (layer->type == kLayer32bpp && r.crop32)
          CopyBack(layer->img32, *r.crop32, r.rect);
        else if (layer->type == kLayer8bpp && r.crop8)
          CopyBack(layer->img8, *r.crop8, r.rect);
        else if (layer->type == kLayer1bpp && r.crop1)
          CopyBack(layer->img1, *r.crop1, r.rect);
      }
      if (r.type == kUndoLayerMovePart && r.selectCopy) {
        if (CMangaSelect* sel = doc->SelectAt(r.selectIndex)) {
          if (!sel->mask.Copy(*r.selectCopy)) return Fail();
          sel->kind = r.selectType;
          const NRECT a = sel->mask.AllocatedRect();
          sel->OnUpdateNew(a.x, a.y, a.width, a.height);
          RebuildAnts(sel);
        }
      }
      if (layer && view) {
        NRECT a = r.rect;
        a.Align(128);
        view->LayerEdit(layer, &a, layer == doc->ActiveLayer());
      }
      return Done(kMoveFlags);
    }
    case kUndoLayerMoveMany: {
      const int dx = redo ? r.index2 : -r.index2;
      const int dy = redo ? r.index3 : -r.index3;
      // Every layer's pixels are made aside before any layer takes them: the layers
      // move all or none.
      std::vector<CMangaLayer::TMovedPixels> moved(r.list.size());
      for (size_t k = 0; k < r.list.size(); ++k) {
        CMangaLayer* layer = doc->LayerAt(r.list[k]);
        if (!layer || !(layer->TypeBitmap() || layer->type == kLayerText)) continue;
        NRECT layout;
        if (r.list2.size() >= 4 * (k + 1)) {
          const int* q = &r.list2[4 * k];
          layout = NRECT(q[0], q[1], q[2], q[3]);
        }
        if (!layer->MovedAside(dx, dy, moved[k], &layout)) return Fail();
      }
      for (size_t k = 0; k < r.list.size(); ++k) {
        CMangaLayer* layer = doc->LayerAt(r.list[k]);
        if (!layer) continue;
        if (layer->TypeBitmap() || layer->type == kLayerText) {
          layer->MoveWith(moved[k]);
        } else if (layer->TypeVector()) {
          for (int i = 0; i < layer->vectors.Count(); ++i) layer->vectors.At(i)->MoveOffset(dx, dy);
        }
      }
      for (int index : r.list) {
        CMangaLayer* layer = doc->LayerAt(index);
        if (layer && view) view->LayerEdit(layer, nullptr, layer == doc->ActiveLayer());
        else if (layer) layer->OnUpdate();
      }
      return Done(fuLayerView | fuNaviView | fuObjectResize);
    }
    case kUndoLayer2: {
      CMangaLayer* a = doc->LayerAt(r.index);
      CMangaLayer* b = doc->LayerAt(r.index2);
      if (a && r.layerPack) {
        if (!r.layerPack->Deflate(a, doc)) return Fail();
        a->UpdateHistogram();
      }
      if (b && r.layerPack2) {
        if (!r.layerPack2->Deflate(b, doc)) return Fail();
        b->UpdateHistogram();
      }
      Reactivate(doc);
      return Done(kLayerFlags);
    }
    case kUndoGroup: {
      const int n = std::min(doc->layers.Count(), static_cast<int>(r.list.size()));
      for (int i = 0; i < n; ++i) {
        if (CMangaLayer* layer = doc->LayerAt(i)) layer->group = r.list[i];
      }
      return Done(fuLayerResize);
    }
    case kUndoVector: {
      CMangaLayer* layer = doc->LayerAt(r.index);
      CMangaVector* v = doc->VectorAt(r.index, r.index2);
      if (!v && layer) v = layer->vectors.At(r.index2);
      if (v && r.vector) {
        v->Copy(r.vector.get(), doc);
        v->ResizeThumb();
        v->UpdateThumb();
      }
      if (layer) layer->OnUpdate();
      return Done(kVectorFlags);
    }
    case kUndoVectorAdd:
    case kUndoVectorDelete: {
      CMangaLayer* layer = doc->LayerAt(r.index);
      if (!layer) return Done(kVectorListFlags);
      auto& list = layer->vectors;
      const bool remove = (r.type == kUndoVectorAdd) != redo;
      if (remove) {
        if (list.Valid(r.index2)) {
          EraseWithFlag(list, r.index2);
          if (!list.Empty() && r.index2 >= 1) SelectOnly(list, r.index2 - 1);
        }
      } else if (r.vector && r.index2 >= 0 && r.index2 <= list.Count()) {
        if (CMangaVector* v = list.add(r.index2)) {
          v->Copy(r.vector.get(), doc);
          v->ResizeThumb();
          v->UpdateThumb();
        }
      }
      layer->OnUpdate();
      layer->Edit();
      return Done(kVectorListFlags);
    }
    case kUndoVectorProp: {
      CMangaLayer* layer = doc->LayerAt(r.index);
      if (layer) {
        if (CMangaVector* v = layer->vectors.At(r.index2)) {
          v->prop = r.vectorProp;
          v->ResizeThumb();
          v->UpdateThumb();
        }
        layer->OnUpdate();
      }
      return Done(kVectorFlags);
    }
    case kUndoVectorInsert: {
      CMangaLayer* layer = doc->LayerAt(r.index);
      if (layer) {
        auto& list = layer->vectors;
        if (list.Valid(r.index2) && list.Valid(r.index3)) {
          if (redo) {
            MoveWithFlag(list, r.index2, r.index3);
            SelectOnly(list, r.index2);
          } else {
            MoveWithFlag(list, r.index3, r.index2);
            SelectOnly(list, r.index3);
          }
        }
        layer->OnUpdate();
        layer->Edit();
      }
      return Done(kVectorFlags);
    }
    case kUndoVectorMoves:
    case kUndoVectorRotates: {
      CMangaLayer* layer = doc->LayerAt(r.index);
      if (!layer) return Done(kVectorFlags);
      for (int i : r.list) {
        CMangaVector* v = layer->vectors.At(i);
        if (!v) continue;
        if (r.type == kUndoVectorMoves) {
          const int dx = static_cast<int>(r.values[0]);
          const int dy = static_cast<int>(r.values[1]);
          if (redo)
            v->MoveOffset(dx, dy);
          else
            v->MoveOffset(-dx, -dy);
        } else {
          v->AddRoting(redo ? r.values[0] : -r.values[0], r.values[1], r.values[2]);
        }
        v->UpdateThumb();
      }
      layer->VectorSelect(r.list);
      layer->OnUpdate();
      return Done(kVectorFlags);
    }
    case kUndoRotate: {
      const int kind = UndoRotateKind(r.rotType, redo);
      if (kind >= 0) {
        CProgressBracket bracket(false);
        // The turn is whole or not made at all.
        if (!doc->Rotate(kind, bracket.Callback())) return Fail();
      }
      return Done(fuLayerView | fuNaviResize | fuObjectResize);
    }
    case kUndoCore: {
      const int w = doc->width, h = doc->height;
      if (!r.enginePack || !r.enginePack->Deflate(doc)) return Fail();
      doc->Edit();
      if ((doc->width != w || doc->height != h) && view) view->SetViewCenter();
      return Done(fuLayerResize | fuObjectResize | fuNaviResize | fuCanvasResize);
    }
    case kUndoRange: {
      if (r.enginePack && !r.enginePack->DeflateRange(doc, r.index)) return Fail();
      return Done(fuLayerResize | fuNaviResize | fuCanvasResize);
    }
    case kUndoDpi: {
      doc->SetDpi(r.index);
      doc->AfterDpiChanged();
      return Done(fuCanvasResize);
    }
    case kUndoBG: {
      doc->checkerBG = r.index == 1;
      doc->bgColor.b = static_cast<uint8_t>(r.index2);
      doc->bgColor.g = static_cast<uint8_t>(r.index3);
      doc->bgColor.r = static_cast<uint8_t>(r.index4);
      return Done(fuCanvasResize | fuNaviResize);
    }
    case kUndoMatAdd:
    case kUndoMatDelete: {
      CMangaLayer* layer = doc->LayerAt(r.index);
      if (!layer) return Done(kMaterialFlags);
      CMangaLayerOverlay& overlay = layer->overlay;
      const bool remove = (r.type == kUndoMatAdd) != redo;
      if (remove) {
        if (overlay.items.Valid(r.index2)) EraseWithFlag(overlay.items, r.index2);
      } else if (r.type == kUndoMatAdd) {
        SelectOnly(overlay.items, r.index2);
        AddMaterialFrom(overlay, r, -1);
      } else {
        AddMaterialFrom(overlay, r, r.index2);
      }
      overlay.Update();
      return Done(kMaterialFlags);
    }
    case kUndoMatMove: {
      CMangaLayer* layer = doc->LayerAt(r.index);
      if (!layer) return Done(fuNaviResize);
      CMangaLayerOverlay& overlay = layer->overlay;
      if (CMangaLayerOverlayData* item = overlay.items.At(r.index2)) {
        SelectOnly(overlay.items, r.index2);
        if (r.index3 == kMaterialImage) {
          item->SetImagePos(r.values[0], r.values[1], r.values[2], r.values[3], r.values[4]);
        } else if (r.index3 == kMaterialFrameRect) {
          item->SetFrameRectPos(r.values[0], r.values[1], r.values[2], r.values[3],
                                static_cast<int>(r.values[4]));
          item->prop.color = r.frameColor;
        } else {
          item->SetFramePolyPos(r.points, static_cast<int>(r.values[0]));
          item->prop.color = r.frameColor;
        }
        overlay.Update();
      }
      return Done(fuNaviResize);
    }
    case kUndoMatInsert: {
      CMangaLayer* layer = doc->LayerAt(r.index);
      if (!layer) return Done(kMaterialFlags);
      auto& items = layer->overlay.items;
      if (items.Valid(r.index2) && items.Valid(r.index3)) {
        if (redo) {
          MoveWithFlag(items, r.index3, r.index2);
          SelectOnly(items, r.index3);
        } else {
          MoveWithFlag(items, r.index2, r.index3);
          SelectOnly(items, r.index2);
        }
      }
      layer->overlay.Update();
      return Done(kMaterialFlags);
    }
    default:
      return Done(0);
  }
}

// Kinds 0, 1 and 2: the pixels of one rectangle, redrawn alone.
TApplied ApplyRect(TUndoData& r, CMangaEngine* doc, IUndoView* view) {
  CMangaLayer* layer = doc->LayerAt(r.index);
  if (!layer) return Done(fuLayerView | fuNaviView);
  bool ok = true;
  if (r.type == kUndoRect32 && r.tiles32)
    ok = r.tiles32->Deflate(layer->img32);
  else if (r.type == kUndoRect8 && r.tiles8)
    ok = r.tiles8->Deflate(layer->img8);
  else if (r.type == kUndoRect1 && r.tiles1)
    ok = r.tiles1->Deflate(layer->img1);
  if (!ok) return Fail();
  NRECT a = r.rect;
  a.Align(128);
  if (view) {
    view->LayerEdit(layer, &a, layer == doc->ActiveLayer());
    view->UpdateViewPart(layer->ofsx + a.x, layer->ofsy + a.y, a.width, a.height);
  }
  return Done(fuLayerView | fuNaviView);
}

}  // namespace

// ---------------------------------------------------------------------------
// What an undo captures for its redo

TUndoData* CMangaUndo::PopUndo(CMangaEngine* doc) {
  if (!CanUndo()) return nullptr;
  const int s = Wrap(position + redoOffset - 1);
  redoOffset -= 1;
  changeCount -= 1;
  TUndoData& u = undoRing[s];
  TUndoData& r = redoRing[s];
  r.Clear();
  r.type = u.type;
  r.label = u.label;
  if (!doc) return &u;
  const CMangaLayer* layer = doc->LayerAt(u.index);
  switch (u.type) {
    case kUndoRect32:
    case kUndoRect8:
    case kUndoRect1:
      r.rect = u.rect;
      r.index = u.index;
      if (layer) {
        if (u.type == kUndoRect32)
          r.tiles32 = PackOver<CTilePacker32>(layer->img32, &r.rect, packMode);
        else if (u.type == kUndoRect8)
          r.tiles8 = PackOver<CTilePacker8>(layer->img8, &r.rect, packMode);
        else
          r.tiles1 = PackOver<CTilePacker1>(layer->img1, &r.rect, packMode);
      }
      break;
    case kUndoSelectRect:
      r.rect = u.rect;
      r.index = u.index;
      if (const CMangaSelect* sel = doc->SelectAt(u.index)) {
        r.selectType = HasAllocatedTile(sel->mask) ? kSelectShape : kSelectNone;
        r.tiles8 = PackOver<CTilePacker8>(sel->mask, &r.rect, packMode);
      }
      break;
    case kUndoLayer:
    case kUndoLayerAdd:
      r.index = u.index;
      r.layerPack = PackWhole(layer);
      break;
    case kUndoLayerDelete:
      r.index = u.index;
      break;
    case kUndoLayerInsert:
      r.index = u.index;
      r.index2 = u.index2;
      r.list = UndoParentIds(doc);
      break;
    case kUndoLayerInserts:
      r.list2 = UndoLayerIds(doc);
      r.list = UndoParentIds(doc);
      break;
    case kUndoLayerSelect:
      r.index = u.index;
      r.layerPack = PackWhole(layer);
      if (const CMangaSelect* sel = doc->ActiveSelect())
        r.tiles8 = PackOver<CTilePacker8>(sel->mask, nullptr, packMode);
      break;
    case kUndoLayerProp:
      r.index = u.index;
      if (layer) r.layerProp = layer->GetProp();
      break;
    case kUndoLayerMove:
      r.index = u.index;
      r.index2 = u.index2;
      r.index3 = u.index3;
      r.rect = LayerLayout(layer);
      break;
    case kUndoLayerMerge:
    case kUndoVectorInsert:
    case kUndoMatInsert:
      r.index = u.index;
      r.index2 = u.index2;
      r.index3 = u.index3;
      break;
    case kUndoLayerMovePart:
    case kUndoLayerMovePartCopy:
      r.rect = u.rect;
      r.index = u.index;
      r.index2 = u.index2;
      r.index3 = u.index3;
      r.selectIndex = u.selectIndex;
      if (u.type == kUndoLayerMovePart) {
        if (const CMangaSelect* sel = doc->SelectAt(u.selectIndex)) {
          r.selectType = HasAllocatedTile(sel->mask) ? kSelectShape : kSelectNone;
          r.selectCopy.reset(new (std::nothrow) CImageTile8());
          if (r.selectCopy) r.selectCopy->Copy(sel->mask);
        }
      }
      StoreLayerCrop(r, layer);
      break;
    case kUndoLayerMoveMany:
      r.index2 = u.index2;
      r.index3 = u.index3;
      r.list = u.list;
      r.list2 = LayerLayouts(doc, u.list);
      break;
    case kUndoLayer2:
      r.index = u.index;
      r.index2 = u.index2;
      r.layerPack = PackWhole(layer);
      r.layerPack2 = PackWhole(doc->LayerAt(u.index2));
      break;
    case kUndoGroup:
      r.list = UndoLinkGroups(doc);
      break;
    case kUndoVector:
    case kUndoVectorAdd:
      r.index = u.index;
      r.index2 = u.index2;
      if (layer) {
        if (const CMangaVector* v = layer->vectors.At(u.index2)) r.vector = UndoCopyVector(v);
      }
      break;
    case kUndoVectorDelete:
      r.index = u.index;
      r.index2 = u.index2;
      break;
    case kUndoVectorProp:
      r.index = u.index;
      r.index2 = u.index2;
      if (layer) {
        if (const CMangaVector* v = layer->vectors.At(u.index2)) r.vectorProp = v->prop;
      }
      break;
    case kUndoVectorMoves:
    case kUndoVectorRotates:
      r.index = u.index;
      r.index2 = u.index2;
      r.values = u.values;
      r.list = u.list;
      break;
    case kUndoRotate:
      r.rotType = u.rotType;
      break;
    case kUndoCore:
      r.enginePack.reset(new (std::nothrow) CMangaEnginePacked());
      if (r.enginePack) r.enginePack->Inflate(doc);
      break;
    case kUndoRange:
      r.index = u.index;
      r.index2 = u.index2;
      r.enginePack.reset(new (std::nothrow) CMangaEnginePacked());
      if (r.enginePack) r.enginePack->InflateRange(doc, u.index, u.index2);
      break;
    case kUndoDpi:
      r.index = u.index2;
      break;
    case kUndoBG:
      r.index = doc->checkerBG ? 1 : 0;
      r.index2 = doc->bgColor.b;
      r.index3 = doc->bgColor.g;
      r.index4 = doc->bgColor.r;
      break;
    case kUndoMatAdd:
      r.index = u.index;
      r.index2 = u.index2;
      r.index3 = u.index3;
      r.values = u.values;
      r.frameColor = u.frameColor;
      r.points = u.points;
      if (u.crop32) {
        r.crop32.reset(new (std::nothrow) CImageTile32());
        if (r.crop32) r.crop32->Copy(*u.crop32);
      }
      break;
    case kUndoMatDelete:
      r.index = u.index;
      r.index2 = u.index2;
      r.index3 = u.index3;
      r.values = u.values;
      r.frameColor = u.frameColor;
      break;
    case kUndoMatMove:
      r.index = u.index;
      r.index2 = u.index2;
      r.index3 = u.index3;
      if (layer) {
        if (const CMangaLayerOverlayData* item = layer->overlay.items.At(u.index2)) {
          StoreMaterialPlacement(r, *item);
          r.index3 = u.index3;
        }
      }
      break;
    default:
      break;
  }
  return &u;
}

// ---------------------------------------------------------------------------
// The driver

bool TakeBackLastPush(CMangaEngine* doc, IUndoView* view, CMangaUndo* undo) {
  if (!doc || !undo || undo->steps == 0 || undo->redoOffset != 0) return false;
  TUndoData& record = undo->undoRing[CMangaUndo::Wrap(undo->position - 1)];
  const bool isRect = record.type == kUndoRect32 || record.type == kUndoRect8 || record.type == kUndoRect1;
  TApplied applied = Fail();
  try {
    applied = isRect ? ApplyRect(record, doc, view) : Apply(record, false, doc, view);
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage();
  }
  undo->WithdrawLastPush();
  doc->density.Clear();
  doc->innerDensity.Clear();
  doc->paintWork.Clear();
  return applied.ok;
}

int UndoRedoAct(int mode, ViewWindow window, CMangaEngine* doc, IUndoView* view, CMangaUndo* undo,
                int* kind) {
  if (kind) *kind = -1;
  if (!doc || !undo) return 0;
  if (!undo->CanUndo() && !undo->CanRedo()) return 0;
  const CursorHandle cursor = BeginWaitCursor();
  const CMemoryWatch watch;
  // The step stays where it was when it cannot be applied, so that it can be tried
  // again; a pop that ran out of memory half-way is put back the same way.
  const int offset = undo->redoOffset;
  auto unpop = [&] {
    if (undo->redoOffset == offset) return;
    if (mode == 0)
      undo->UnpopUndo();
    else
      undo->UnpopRedo();
  };
  TUndoData* record = nullptr;
  bool failed = false;
  try {
    if (mode == 0)
      record = undo->PopUndo(doc);
    else if (mode == 1)
      record = undo->PopRedo(doc);
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage();
    failed = true;
  }
  // An undo whose redo record could not be made whole would be a step that can
  // never come back: it is refused like one that cannot be applied.
  if (watch.Short()) failed = true;
  if (failed) record = nullptr;
  doc->density.Clear();
  doc->innerDensity.Clear();
  doc->paintWork.Clear();
  if (!record && !failed) {
    if (view) {
      view->AddDirty();
      view->UpdateView();
    }
    EndWaitCursor(cursor);
    return 0;
  }
  TApplied applied = Fail();
  if (record) {
    const bool isRect = record->type == kUndoRect32 || record->type == kUndoRect8 || record->type == kUndoRect1;
    try {
      applied = isRect ? ApplyRect(*record, doc, view) : Apply(*record, mode == 1, doc, view);
    } catch (const std::bad_alloc&) {
      NoteMemoryShortage();
      applied = Fail();
    }
  }
  if (!applied.ok) {
    unpop();
    EndWaitCursor(cursor);
    const std::u16string text = NotEnoughMemoryText(watch.Bytes());
    NoteMemoryShortageShown();
    if (view)
      view->Message(text);
    else
      ShowDialog(window, text, kDialogWarning, kDialogOk);
    return 0;
  }
  if (kind) *kind = record->type;
  doc->InitCutState();
  const bool isRect = record->type == kUndoRect32 || record->type == kUndoRect8 || record->type == kUndoRect1;
  if (!isRect && view) {
    view->AddDirty();
    view->UpdateView();
  }
  EndWaitCursor(cursor);
  return applied.flags;
}

}  // namespace sarn
