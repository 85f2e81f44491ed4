#include "engine/document/undo_redo_act.h"

#include <algorithm>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "engine/document/layer_patch.h"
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

// After a layer's pixels moved or changed all over: the view's layer refresh, or the
// layer's own without a view. A shortage there leaves the change made.
void RefreshWholeLayer(CMangaEngine* doc, IUndoView* view, CMangaLayer* layer) {
  AfterChange([&] {
    if (view)
      view->LayerEdit(layer, nullptr, layer == doc->ActiveLayer());
    else
      layer->OnUpdate();
  });
}

// Makes the table's active layer active again (its refreshes and baseline copies).
void Reactivate(CMangaEngine* doc) { doc->SetActive(doc->layers.Empty() ? -1 : doc->ActiveIndex()); }

void RemoveLayerAt(CMangaEngine* doc, int index) {
  if (!doc->layers.Valid(index)) return;
  doc->layers.erase(index);
  if (!doc->layers.Empty()) doc->layers.current = std::max(index - 1, 0);
}

// Puts a layer made aside into the table at index, as the current one.
void InsertLayer(CMangaEngine* doc, int index, std::unique_ptr<CMangaLayer> layer) {
  const int top = doc->layers.Count();
  doc->layers.adopt(std::move(layer));
  if (index != top) doc->layers.insert(index, top);
  doc->layers.current = index;
}

// Whether a packed layer can go back into the table at index: a free slot, a
// position inside the table and a pack that holds a layer (kept records always
// do; one short of it restores nothing).
bool CanInsert(const CMangaEngine* doc, int index, const CMangaLayerPacked* pack) {
  return pack && pack->layer && doc->layers.Count() < CMangaEngine::kMaxLayers && index >= 0 &&
         index <= doc->layers.Count();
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

// The selection takes a mask made aside, and its outline follows.
void TakeSelect(CMangaSelect* sel, CImageTile8& mask, TSelectType kind) {
  sel->mask.Swap(mask);
  sel->kind = kind;
  AfterChange([&] {
    const NRECT a = sel->mask.AllocatedRect();
    sel->OnUpdateNew(a.x, a.y, a.width, a.height);
    RebuildAnts(sel);
  });
}

template <class T>
T& CropOf(TUndoData& d) {
  if constexpr (std::is_same_v<T, CImageTile32>) return *d.crop32;
  else if constexpr (std::is_same_v<T, CImageTile8>) return *d.crop8;
  else return *d.crop1;
}

// A copy of the layer's image with the crop put back whole (copy, full opacity) at
// the rectangle's corner; false when it could not be made.
template <class TImage>
bool CopiedBack(const TImage& image, TImage& crop, const NRECT& rect, TImage& out) {
  const CMemoryWatch watch;
  if (!out.Copy(image)) return false;
  CBltInfo<typename TImage::PixelType> info;
  info.type = kBltCopy;
  info.opacity = 255;
  out.Blt(&info, rect.x, rect.y, crop, 0, 0, crop.Width(), crop.Height());
  out.Optimize();
  return !watch.Short();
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

// The material a record puts back (the redo of an add, the undo of a delete), made
// aside; null when it could not be made whole.
std::unique_ptr<CMangaLayerOverlayData> MaterialFrom(const TUndoData& r) {
  const CMemoryWatch watch;
  CMangaLayerOverlayProp prop;
  std::unique_ptr<CMangaLayerOverlayData> item;
  if (r.index3 == kMaterialImage) {
    prop.x = r.values[0];
    prop.y = r.values[1];
    prop.mulx = r.values[2];
    prop.muly = r.values[3];
    prop.rot = r.values[4];
    item = CMangaLayerOverlay::ImageMaterial(r.crop32.get(), prop);
  } else if (r.index3 == kMaterialFrameRect) {
    prop.x0 = r.values[0];
    prop.y0 = r.values[1];
    prop.x1 = r.values[2];
    prop.y1 = r.values[3];
    prop.fw = static_cast<int>(r.values[4]);
    prop.color = r.frameColor;
    item = CMangaLayerOverlay::FrameMaterial(prop, true);
  } else {
    prop.points = r.points;
    prop.fw = static_cast<int>(r.values[0]);
    prop.color = r.frameColor;
    item = CMangaLayerOverlay::FrameMaterial(prop, false);
  }
  if (watch.Short()) return nullptr;
  return item;
}

// A copy of a record's object made aside, thumbnail included; null when it could
// not be made whole.
std::unique_ptr<CMangaVector> ObjectFrom(const CMangaVector& source, CMangaEngine* doc) {
  const CMemoryWatch watch;
  auto v = std::make_unique<CMangaVector>();
  v->Copy(&source, doc);
  v->ResizeThumb();
  v->UpdateThumb();
  if (watch.Short()) return nullptr;
  return v;
}

}  // namespace

int UndoRotateKind(int rot, bool redo) {
  static constexpr int kUndo[5] = {1, 0, 4, 2, 3};
  static constexpr int kRedo[5] = {0, 1, 4, 2, 3};
  if (rot < 0 || rot > 4) return -1;
  return redo ? kRedo[rot] : kUndo[rot];
}

namespace {

// Every kind is applied in two halves: first whatever the change needs is made
// aside (layers, masks, objects, materials), touching nothing the user sees, and a
// shortage there fails the record with the document as it was; then the change is
// put in place by moves and swaps that cannot fail, and what is derived from it
// (levels, thumbnails, outlines, the active layer's copies) is remade after it,
// where a shortage leaves the change made (AfterChange).
TApplied Apply(TUndoData& r, bool redo, CMangaEngine* doc, IUndoView* view) {
  const CMemoryWatch watch;
  switch (r.type) {
    case kUndoSelectRect: {
      CMangaSelect* sel = doc->SelectAt(r.index);
      if (!sel) return Done(fuCanvasView);
      CImageTile8& mask = sel->mask;
      const int w = mask.Width(), h = mask.Height();
      if (r.selectType == kSelectAll) {
        CImageTile8 full;
        if (!full.Resize(w, h)) return Fail();
        for (int row = 0; row < full.Rows(); ++row)
          for (int col = 0; col < full.Cols(); ++col)
            if (!full.TileAlloc(col, row)) return Fail();
        full.Fill(TBpp8(255));
        if (watch.Short()) return Fail();
        mask.Swap(full);
        sel->kind = r.selectType;
        AfterChange([&] {
          sel->ants.Clear();
          sel->ants.GetRegionRect(&mask, 0, 0, w, h);
          sel->OnUpdateFill();
          doc->UpdateCopySelect();
        });
      } else if (r.selectType == kSelectNone) {
        mask.Clear();
        sel->kind = r.selectType;
        AfterChange([&] {
          sel->ants.Clear();
          sel->OnUpdateClear();
          doc->UpdateCopySelect();
        });
      } else {
        // The packer checks its stream and has every tile before it writes one.
        if (r.tiles8 && !r.tiles8->Deflate(mask)) return Fail();
        sel->kind = r.selectType;
        AfterChange([&] {
          if (r.rect.Same(w, h)) {
            const NRECT a = mask.AllocatedRect();
            sel->OnUpdateNew(a.x, a.y, a.width, a.height);
          } else {
            sel->OnUpdate(r.rect.x, r.rect.y, r.rect.width, r.rect.height);
          }
          RebuildAnts(sel);
          doc->UpdateCopySelect(r.rect.x, r.rect.y, r.rect.width, r.rect.height);
        });
      }
      sel->Edit();
      return Done(fuCanvasView);
    }
    case kUndoLayer: {
      if (CMangaLayer* layer = doc->LayerAt(r.index); layer && r.layerPack) {
        if (!r.layerPack->Deflate(layer, doc)) return Fail();
        AfterChange([&] { layer->UpdateHistogram(); });
      }
      AfterChange([&] { Reactivate(doc); });
      return Done(kLayerFlags);
    }
    case kUndoLayerAdd:
    case kUndoLayerDelete: {
      const bool remove = (r.type == kUndoLayerAdd) != redo;
      if (remove) {
        RemoveLayerAt(doc, r.index);
      } else if (CanInsert(doc, r.index, r.layerPack.get())) {
        std::unique_ptr<CMangaLayer> made = r.layerPack->Unpacked(doc);
        if (!made) return Fail();
        InsertLayer(doc, r.index, std::move(made));
      }
      AfterChange([&] { Reactivate(doc); });
      return Done(kLayerFlags);
    }
    case kUndoLayerInsert: {
      if (redo)
        doc->layers.insert(r.index, r.index2);
      else
        doc->layers.insert(r.index2, r.index);
      SetParents(doc, r.list);
      AfterChange([&] { Reactivate(doc); });
      return Done(kOrderFlags);
    }
    case kUndoLayerInserts: {
      if (doc->layers.Count() == static_cast<int>(r.list2.size())) OrderByIds(doc, r.list2);
      if (doc->layers.Count() == static_cast<int>(r.list.size())) SetParents(doc, r.list);
      AfterChange([&] { Reactivate(doc); });
      return Done(kOrderFlags);
    }
    case kUndoLayerSelect: {
      CMangaLayer* layer = r.layerPack ? doc->LayerAt(r.index) : nullptr;
      CMangaSelect* sel = doc->ActiveSelect();
      CMangaLayerPacked::TUnpacked made;
      if (layer && !r.layerPack->Unpack(made, doc)) return Fail();
      // The packer holds the whole mask: it is unpacked into a fresh one.
      CImageTile8 mask;
      if (sel && r.tiles8) {
        if (!mask.Resize(sel->mask.Width(), sel->mask.Height()) || !r.tiles8->Deflate(mask)) return Fail();
      }
      if (watch.Short()) return Fail();
      if (layer) r.layerPack->Take(layer, made);
      if (sel && r.tiles8) sel->mask.Swap(mask);
      AfterChange([&] {
        if (layer) layer->UpdateHistogram();
        if (sel && r.tiles8) {
          RebuildAnts(sel);
          sel->OnUpdate();
        }
      });
      AfterChange([&] { Reactivate(doc); });
      return Done(kLayerFlags);
    }
    case kUndoLayerProp: {
      if (CMangaLayer* layer = doc->LayerAt(r.index)) {
        layer->SetProp(r.layerProp);
        AfterChange([&] {
          layer->SetHalftone();
          layer->OnUpdate();
        });
      }
      return Done(kLayerFlags);
    }
    case kUndoLayerMerge: {
      if (redo) {
        // The merge is whole or not made at all.
        if (!doc->CombineLower(r.index)) return Fail();
      } else {
        // Both layers are made aside: the lower one takes its slot and the upper one
        // goes back above it, or neither.
        std::unique_ptr<CMangaLayer> upper;
        if (CanInsert(doc, r.index, r.layerPack.get())) {
          upper = r.layerPack->Unpacked(doc);
          if (!upper) return Fail();
        }
        CMangaLayer* lower = r.layerPack2 ? doc->LayerAt(r.index2) : nullptr;
        CMangaLayerPacked::TUnpacked made;
        if (lower && !r.layerPack2->Unpack(made, doc)) return Fail();
        if (lower) r.layerPack2->Take(lower, made);
        if (upper) InsertLayer(doc, r.index, std::move(upper));
        if (doc->layers.Valid(r.index)) doc->layers.current = r.index;
      }
      return Done(kOrderFlags);
    }
    case kUndoLayerMove: {
      if (CMangaLayer* layer = doc->LayerAt(r.index)) {
        const int sign = redo ? 1 : -1;
        CMangaLayer::TMovedPixels moved;
        if (!layer->MovedAside(sign * r.index2, sign * r.index3, moved, &r.rect) || watch.Short()) return Fail();
        layer->MoveWith(moved);
        RefreshWholeLayer(doc, view, layer);
      }
      return Done(kMoveFlags);
    }
    case kUndoLayerMovePart:
    case kUndoLayerMovePartCopy: {
      CMangaLayer* layer = doc->LayerAt(r.index);
      // The layer's image with the crop put back, and the selection's mask, are made
      // aside and swapped in together.
      const bool put32 = layer && layer->type == kLayer32bpp && r.crop32;
      const bool put8 = layer && layer->type == kLayer8bpp && r.crop8;
      const bool put1 = layer && layer->type == kLayer1bpp && r.crop1;
      CImageTile32 back32;
      CImageTile8 back8;
      CImageTile1 back1;
      if ((put32 && !CopiedBack(layer->img32, *r.crop32, r.rect, back32)) ||
          (put8 && !CopiedBack(layer->img8, *r.crop8, r.rect, back8)) ||
          (put1 && !CopiedBack(layer->img1, *r.crop1, r.rect, back1)))
        return Fail();
      CMangaSelect* sel = r.type == kUndoLayerMovePart && r.selectCopy ? doc->SelectAt(r.selectIndex) : nullptr;
      CImageTile8 mask;
      if (sel && !mask.Copy(*r.selectCopy)) return Fail();
      if (watch.Short()) return Fail();
      if (put32) layer->img32.Swap(back32);
      if (put8) layer->img8.Swap(back8);
      if (put1) layer->img1.Swap(back1);
      if (sel) TakeSelect(sel, mask, r.selectType);
      if (layer && view) {
        NRECT a = r.rect;
        a.Align(128);
        AfterChange([&] { view->LayerEdit(layer, &a, layer == doc->ActiveLayer()); });
      }
      return Done(kMoveFlags);
    }
    case kUndoLayerMoveParts: {
      // Every layer's pixels over its rectangle, and the selection's mask, are made
      // aside; then the layers take them by exchanges of tiles, and the selection its
      // mask.
      std::vector<TLayerPatch> patches(r.parts.size());
      std::vector<CMangaLayer*> layers(r.parts.size(), nullptr);
      for (size_t k = 0; k < r.parts.size(); ++k) {
        TUndoData& p = r.parts[k];
        CMangaLayer* layer = doc->LayerAt(p.index);
        const bool crop = layer && ((layer->type == kLayer32bpp && p.crop32) ||
                                    (layer->type == kLayer8bpp && p.crop8) || (layer->type == kLayer1bpp && p.crop1));
        if (!crop) continue;
        const bool made = LayerPatchAside(layer, p.rect, patches[k], [&](auto& img) {
          using T = std::decay_t<decltype(img)>;
          T& from = CropOf<T>(p);
          CBltInfo<typename T::PixelType> info;
          info.type = kBltCopy;
          info.opacity = 255;
          img.Blt(&info, p.rect.x, p.rect.y, from, 0, 0, from.Width(), from.Height());
          img.Optimize(&p.rect);
        });
        if (!made || !LayerPatchReady(layer, patches[k])) return Fail();
        layers[k] = layer;
      }
      CMangaSelect* sel = r.selectCopy ? doc->SelectAt(r.selectIndex) : nullptr;
      CImageTile8 mask;
      if (sel && !mask.Copy(*r.selectCopy)) return Fail();
      if (watch.Short()) return Fail();
      for (size_t k = 0; k < layers.size(); ++k) {
        if (layers[k]) LayerTakesPatch(layers[k], patches[k]);
      }
      if (sel) TakeSelect(sel, mask, r.selectType);
      for (size_t k = 0; k < layers.size(); ++k) {
        CMangaLayer* layer = layers[k];
        if (!layer || !view) continue;
        NRECT a = r.parts[k].rect;
        a.Align(128);
        AfterChange([&] { view->LayerEdit(layer, &a, layer == doc->ActiveLayer()); });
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
      if (watch.Short()) return Fail();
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
        if (!layer) continue;
        RefreshWholeLayer(doc, view, layer);
      }
      return Done(fuLayerView | fuNaviView | fuObjectResize);
    }
    case kUndoLayer2: {
      // Both layers are unpacked before either takes its pack. Records of a cut and
      // paste within one layer name it twice; the second pack is what it ends as.
      CMangaLayer* a = r.layerPack && r.index != r.index2 ? doc->LayerAt(r.index) : nullptr;
      CMangaLayer* b = r.layerPack2 ? doc->LayerAt(r.index2) : nullptr;
      CMangaLayerPacked::TUnpacked madeA;
      CMangaLayerPacked::TUnpacked madeB;
      if (a && !r.layerPack->Unpack(madeA, doc)) return Fail();
      if (b && !r.layerPack2->Unpack(madeB, doc)) return Fail();
      if (a) r.layerPack->Take(a, madeA);
      if (b) r.layerPack2->Take(b, madeB);
      AfterChange([&] {
        if (a) a->UpdateHistogram();
        if (b) b->UpdateHistogram();
      });
      AfterChange([&] { Reactivate(doc); });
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
      if (layer && layer->vectors.At(r.index2) && r.vector) {
        std::unique_ptr<CMangaVector> made = ObjectFrom(*r.vector, doc);
        if (!made) return Fail();
        layer->vectors.replace(r.index2, std::move(made)).reset();
      }
      if (layer) AfterChange([&] { layer->OnUpdate(); });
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
      } else if (r.vector && r.index2 >= 0 && r.index2 <= list.Count() && !list.Full()) {
        std::unique_ptr<CMangaVector> made = ObjectFrom(*r.vector, doc);
        if (!made) return Fail();
        list.adopt(std::move(made), r.index2);
      }
      AfterChange([&] { layer->OnUpdate(); });
      layer->Edit();
      return Done(kVectorListFlags);
    }
    case kUndoVectorProp: {
      CMangaLayer* layer = doc->LayerAt(r.index);
      if (layer) {
        if (CMangaVector* v = layer->vectors.At(r.index2)) {
          TMangaVectorProp prop = r.vectorProp;
          v->prop = std::move(prop);
          AfterChange([&] {
            v->ResizeThumb();
            v->UpdateThumb();
          });
        }
        AfterChange([&] { layer->OnUpdate(); });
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
        AfterChange([&] { layer->OnUpdate(); });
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
      }
      layer->VectorSelect(r.list);
      AfterChange([&] {
        for (int i : r.list) {
          if (CMangaVector* v = layer->vectors.At(i)) v->UpdateThumb();
        }
        layer->OnUpdate();
      });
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
      if ((doc->width != w || doc->height != h) && view) AfterChange([&] { view->SetViewCenter(); });
      return Done(fuLayerResize | fuObjectResize | fuNaviResize | fuCanvasResize);
    }
    case kUndoRange: {
      if (r.enginePack && !r.enginePack->DeflateRange(doc, r.index)) return Fail();
      return Done(fuLayerResize | fuNaviResize | fuCanvasResize);
    }
    case kUndoDpi: {
      doc->SetDpi(r.index);
      AfterChange([&] { doc->AfterDpiChanged(); });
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
      } else if (overlay.CanAddMaterial()) {
        std::unique_ptr<CMangaLayerOverlayData> made = MaterialFrom(r);
        if (!made) return Fail();
        if (r.type == kUndoMatAdd) {
          SelectOnly(overlay.items, r.index2);
          overlay.items.adopt(std::move(made));
        } else if (r.index3 == kMaterialImage && r.index2 >= overlay.items.Count()) {
          // An image put back past the end stays on top, as its record was made.
          overlay.items.adopt(std::move(made));
        } else {
          overlay.items.adopt(std::move(made), r.index2);
        }
      }
      AfterChange([&] { overlay.Update(); });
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
        AfterChange([&] { overlay.Update(); });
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
      AfterChange([&] { layer->overlay.Update(); });
      return Done(kMaterialFlags);
    }
    default:
      return Done(0);
  }
}

// Kinds 0, 1 and 2: the pixels of one rectangle, redrawn alone. The packer checks
// its stream and has every tile before it writes one, so the layer takes the
// record whole or not at all.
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
    AfterChange([&] { view->LayerEdit(layer, &a, layer == doc->ActiveLayer()); });
    AfterChange([&] { view->UpdateViewPart(layer->ofsx + a.x, layer->ofsy + a.y, a.width, a.height); });
  }
  return Done(fuLayerView | fuNaviView);
}

}  // namespace

// ---------------------------------------------------------------------------
// What an undo captures for its redo

namespace {

// Fills r, the redo record of the undo record u, from the document as it is now.
// False when some part of it could not be had: a redo record short of what it
// should hold would redo to another page than the one the undo takes away.
bool CaptureRedo(const TUndoData& u, const CMangaEngine* doc, int packMode, TUndoData& r) {
  r.type = u.type;
  r.label = u.label;
  if (!doc) return true;
  const CMangaLayer* layer = doc->LayerAt(u.index);
  bool whole = true;
  switch (u.type) {
    case kUndoRect32:
    case kUndoRect8:
    case kUndoRect1:
      r.rect = u.rect;
      r.index = u.index;
      if (layer) {
        if (u.type == kUndoRect32)
          whole = PackImage(r.tiles32, layer->img32, &r.rect, packMode);
        else if (u.type == kUndoRect8)
          whole = PackImage(r.tiles8, layer->img8, &r.rect, packMode);
        else
          whole = PackImage(r.tiles1, layer->img1, &r.rect, packMode);
      }
      break;
    case kUndoSelectRect:
      r.rect = u.rect;
      r.index = u.index;
      if (const CMangaSelect* sel = doc->SelectAt(u.index)) {
        r.selectType = HasAllocatedTile(sel->mask) ? kSelectShape : kSelectNone;
        whole = PackImage(r.tiles8, sel->mask, &r.rect, packMode);
      }
      break;
    case kUndoLayer:
    case kUndoLayerAdd:
      r.index = u.index;
      whole = PackLayerWhole(r.layerPack, layer);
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
      whole = PackLayerWhole(r.layerPack, layer);
      if (const CMangaSelect* sel = doc->ActiveSelect())
        whole = whole && PackImage(r.tiles8, sel->mask, nullptr, packMode);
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
          r.selectCopy = std::make_unique<CImageTile8>();
          whole = r.selectCopy->Copy(sel->mask);
        }
      }
      StoreLayerCrop(r, layer);
      if (layer && layer->TypeBitmap() && !(r.crop32 || r.crop8 || r.crop1)) whole = false;
      break;
    case kUndoLayerMoveParts:
      r.selectIndex = u.selectIndex;
      if (u.selectCopy) {
        if (const CMangaSelect* sel = doc->SelectAt(u.selectIndex)) {
          r.selectType = HasAllocatedTile(sel->mask) ? kSelectShape : kSelectNone;
          r.selectCopy = std::make_unique<CImageTile8>();
          whole = r.selectCopy->Copy(sel->mask);
        }
      }
      r.parts.resize(u.parts.size());
      for (size_t k = 0; k < u.parts.size() && whole; ++k) {
        TUndoData& p = r.parts[k];
        p.index = u.parts[k].index;
        p.rect = u.parts[k].rect;
        const CMangaLayer* l = doc->LayerAt(p.index);
        StoreLayerCrop(p, l);
        if (l && l->TypeBitmap() && !(p.crop32 || p.crop8 || p.crop1)) whole = false;
      }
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
      whole = PackLayerWhole(r.layerPack, layer) && PackLayerWhole(r.layerPack2, doc->LayerAt(u.index2));
      break;
    case kUndoGroup:
      r.list = UndoLinkGroups(doc);
      break;
    case kUndoVector:
    case kUndoVectorAdd:
      r.index = u.index;
      r.index2 = u.index2;
      if (layer) {
        if (const CMangaVector* v = layer->vectors.At(u.index2)) {
          r.vector = UndoCopyVector(v);
          whole = r.vector != nullptr;
        }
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
      r.enginePack = std::make_unique<CMangaEnginePacked>();
      whole = r.enginePack->Inflate(doc);
      break;
    case kUndoRange:
      r.index = u.index;
      r.index2 = u.index2;
      r.enginePack = std::make_unique<CMangaEnginePacked>();
      whole = r.enginePack->InflateRange(doc, u.index, u.index2);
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
        r.crop32 = std::make_unique<CImageTile32>();
        whole = r.crop32->Copy(*u.crop32);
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
  return whole;
}

}  // namespace

TUndoData* CMangaUndo::PopUndo(CMangaEngine* doc) {
  if (!CanUndo()) return nullptr;
  const int s = Wrap(position + redoOffset - 1);
  TUndoData& u = undoRing[s];
  // The redo record is made aside and takes its slot only whole: an undo that
  // cannot make it is refused (null with the shortage noted), with the history as
  // it was.
  const CMemoryWatch watch;
  TUndoData next;
  const bool whole = ShortageSafe([&] { return CaptureRedo(u, doc, packMode, next); }, false);
  if (!whole || watch.Short()) {
    if (!watch.Short()) NoteMemoryShortage();
    return nullptr;
  }
  redoRing[s] = std::move(next);
  redoOffset -= 1;
  changeCount -= 1;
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
  // A record that could not be applied stays: the change is still on the page, and
  // still undoable by it.
  if (!applied.ok) return false;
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
    // The text with its amount when that can be had, else the one kept for this.
    std::u16string text;
    const std::u16string& shown = watch.TextOrKept(text);
    NoteMemoryShortageShown();
    if (view)
      view->Message(shown);
    else
      ShowDialog(window, shown, kDialogWarning, kDialogOk);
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
