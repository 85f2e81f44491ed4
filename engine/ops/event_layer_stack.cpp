/*
 * Carries out the layer-table commands on the engine reached through a CMangaEvent: growing,
 * shrinking and levelling the pixels of a 1- or 8-bit layer; drops and one-step moves; duplicate,
 * remove, merge, convert, add; and adding an image as a new layer. Each command records its undo
 * step first and then changes the table or the pixels, and ends with a refresh: AddDirtyAll or
 * CMangaAfter::LayerEdit, often followed by engine Edit. A folder's contents sit directly below it
 * in the table, so a folder moves as one block of Descendants + 1 entries that starts Descendants
 * entries below the folder's index. Moves remember the active layer's id and reactivate it by id,
 * because indices shift. Merge, convert and image add build their result aside or watch for a
 * memory shortage, so that a step that cannot complete leaves the document and its history as they
 * were.
 */
#include "engine/ops/event_layer_stack.h"

#include <algorithm>
#include <vector>

#include "engine/document/event_lock.h"
#include "engine/document/layer_tree.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_undo.h"
#include "engine/document/memory_rollback.h"
#include "engine/input/manga_event.h"
#include "engine/ops/manga_after.h"
#include "engine/ops/op_target.h"
#include "engine/ops/region_grow.h"
#include "engine/raster/tile_blt.h"
#include "engine/util/memory_shortage.h"

namespace sarn {
namespace {

// EventLayerInsert answers these flags on every path, including the refused and invalid ones.
constexpr TFormUpdateFlag kInsertFlags = fuNaviResize | fuCanvasView | fuLayerResize;  // 0x920

// Takes a plain function pointer, so only captureless lambdas are passed. Nothing is recorded when
// the event has no undo history, but callers still make the change.
void Push(CMangaEvent* event, void (*fn)(CMangaUndo*, CMangaEngine*, const char*), const char* label) {
  if (event->undo) fn(event->undo, event->engine, label);
}

void PushInserts(CMangaEvent* event, const char* label) {
  Push(event, [](CMangaUndo* u, CMangaEngine* e, const char* l) { u->PushUndoLayerInserts(e, l); }, label);
}

void PushCore(CMangaEvent* event, const char* label) {
  Push(event, [](CMangaUndo* u, CMangaEngine* e, const char* l) { u->PushUndoCore(e, l); }, label);
}

// Sets a parent id unless it would make the layer its own ancestor.
void SetParent(CMangaEngine* e, int index, int parentId) {
  if (ParentMakesLoop(e->layers, index, parentId)) return;
  e->layers.At(index)->parentId = parentId;
}

// The parent id of the layer's folder (-1 when the folder is missing or at the top).
int GrandParentId(const CMangaEngine* e, const CMangaLayer* layer) {
  if (layer->parentId == -1) return -1;
  const CMangaLayer* folder = e->FindLayerByID(layer->parentId);
  return folder ? folder->parentId : layer->parentId;
}

// The count of layers BelongLayers reports for the folder at index, used as the size of the
// folder's contents block below it.
int Descendants(const CMangaEngine* e, int index) { return static_cast<int>(e->BelongLayers(index).size()); }

void ExtendOrShrink(CMangaEvent* event, int n, ProgressCallback progress, bool extend) {
  // The check comes before the scope is taken, so a command that arrives while another holds the
  // lock is dropped rather than nested.
  if (EventLocked()) return;
  CEventLockScope lock;
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !LayerChangeable(t.layer)) return;
  CMangaLayer* layer = t.layer;
  const char* label = extend ? "Layer (Extend)" : "Layer (Shrink)";
  // The whole image is recorded before the change because growing or shrinking can touch any
  // pixel. Layers of other kinds skip both branches and only get the LayerEdit refresh.
  if (layer->type == kLayer1bpp) {
    const NRECT r(0, 0, layer->img1.Width(), layer->img1.Height());
    if (event->undo) event->undo->PushUndoRect(layer->img1, &r, t.layerIndex, label);
    extend ? Extend(layer->img1, n, progress) : Shrink(layer->img1, n, progress);
  } else if (layer->type == kLayer8bpp) {
    const NRECT r(0, 0, layer->img8.Width(), layer->img8.Height());
    if (event->undo) event->undo->PushUndoRect(layer->img8, &r, t.layerIndex, label);
    extend ? Extend(layer->img8, n, progress) : Shrink(layer->img8, n, progress);
  }
  CMangaAfter::LayerEdit(event, layer);
}

}  // namespace

void EventLayerExtend(CMangaEvent* event, int n, ProgressCallback progress) {
  ExtendOrShrink(event, n, progress, true);
}

void EventLayerShrink(CMangaEvent* event, int n, ProgressCallback progress) {
  ExtendOrShrink(event, n, progress, false);
}

void EventLayerHomogen(CMangaEvent* event, uint8_t level, ProgressCallback progress) {
  if (EventLocked()) return;
  CEventLockScope lock;
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !LayerChangeable(t.layer)) return;
  CMangaLayer* layer = t.layer;
  if (layer->type == kLayer8bpp) {
    CImageTile8& img = layer->img8;
    const bool masked = t.HasSelection();
    NRECT r(0, 0, img.Width(), img.Height());
    // The selection mask is in canvas coordinates; subtracting the layer offset turns its
    // allocated rect into layer coordinates for the undo record and the loop.
    if (masked) {
      r = t.select->mask.AllocatedRect();
      r.x -= layer->ofsx;
      r.y -= layer->ofsy;
    }
    if (event->undo) event->undo->PushUndoRect(img, &r, t.layerIndex, "Layer (Homogenize)");
    // The rect is clipped to the image, so a mask reaching past the layer's edges only visits
    // pixels that exist.
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.width, img.Width()), y1 = std::min(r.y + r.height, img.Height());
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const int v = img.PixelGet(x, y).v;
        // Undrawn pixels stay undrawn; only ink already present is pulled toward level.
        if (v == 0) continue;
        // The mask is read back in canvas coordinates by adding the offset again; without a
        // selection the full weight 255 applies.
        const int m = masked ? t.select->mask.PixelGet(x + layer->ofsx, y + layer->ofsy).v : 255;
        if (m == 0) continue;
        // Moves v toward level by the fraction m / 255, with ±127 rounding the truncating division
        // to nearest. Example: v = 100, level = 200, m = 128 gives (12800 + 127) / 255 = 50, so
        // 150; with m = 255 the result is exactly 200.
        const int out = v + ((level - v) * m + (level >= v ? 127 : -127)) / 255;
        img.PixelSet(x, y, TBpp8(static_cast<uint8_t>(std::clamp(out, 0, 255))));
      }
      CallbackPercent(progress, y - y0 + 1, y1 - y0);
    }
    // Tiles are tidied once after the loop rather than per pixel.
    img.Optimize();
  }
  CMangaAfter::LayerEdit(event, layer);
}

TFormUpdateFlag EventLayerInsert(CMangaEvent* event, int to, int from, int parent) {
  CMangaEngine* e = event ? event->engine : nullptr;
  // Without an engine or with an invalid source, nothing moves and the usual flags are still
  // returned.
  if (!e || !e->layers.Valid(from)) return kInsertFlags;
  CMangaLayer* l = e->LayerAt(from);
  if (l->type == kLayerFolder) {
    const int n = Descendants(e, from);
    // The folder and its n contents occupy indices start .. from. Example: a folder at 5 with two
    // layers gives start = 3, and the drop positions 4 and 5 are refused.
    const int start = from - n;
    // A drop between the folder's own layers would make it its own ancestor.
    if (to > start && to <= from) return kInsertFlags;
    const CMangaLayer* below = nullptr;
    if (to > 0 && e->layers.Valid(to - 1)) {
      below = e->LayerAt(to - 1);
      // A drop just above one of the folder's own layers is refused too.
      if (below->parentId == l->id) return kInsertFlags;
    }
    // to may equal Count, which is the top of the table.
    if (to < 0 || to > e->layers.Count()) return kInsertFlags;
    // When no parent is given, the folder joins the folder of the layer below the drop point, or
    // the top level when dropped at the bottom.
    const int belowParent = below ? below->parentId : -1;
    PushInserts(event, "Layer (Inserts)");
    e->layers.inserts(to, start, n + 1);
    // The folder's index is looked up again because moving the block changed it.
    const int at = e->layers.IndexOf(l);
    SetParent(e, at, parent != -1 ? parent : belowParent);
    e->SetActive(at);
    return kInsertFlags;
  }
  // Moving upward, taking the layer out shifts the positions above it down by one. Example: from =
  // 2, to = 5 lands at 4.
  const int t = from < to ? to - 1 : to;
  if (!e->layers.Valid(t)) return kInsertFlags;
  if (event->undo) event->undo->PushUndoLayerInsert(e, t, from, "Layer (Insert)");
  e->layers.insert(t, from);
  // The layer below its new place decides its folder unless a parent was given.
  const int below = t > 0 ? e->LayerAt(t - 1)->parentId : -1;
  SetParent(e, t, parent != -1 ? parent : below);
  AddDirtyAll(event);
  e->SetActive(t);
  return kInsertFlags;
}

void EventLayerInsertUpper(CMangaEvent* event) {
  CMangaEngine* e = event ? event->engine : nullptr;
  if (!e || e->layers.Count() < 2) return;
  // The layer above is a + 1, so the active layer must not already be on top.
  const int a = e->ActiveIndex();
  if (a < 0 || a + 1 >= e->layers.Count()) return;
  CMangaLayer* A = e->LayerAt(a);
  const CMangaLayer* B = e->LayerAt(a + 1);
  const int id = A->id;
  PushInserts(event, "Layer (Inserts)");
  if (A->type == kLayerFolder) {
    const int n = Descendants(e, a);
    // A folder swaps past a folder or a sibling above it, moving its whole block to sit above that
    // layer.
    const bool move = B->type == kLayerFolder || B->parentId == A->parentId;
    const int bParent = B->parentId;
    if (move) e->layers.inserts(a + 2, a - n, n + 1);
    // A folder passing a folder takes that folder's parent. When the layer above is neither a
    // folder nor a sibling, the folder stays in place and takes that layer's parent, which changes
    // its level without moving it.
    if (B->type == kLayerFolder || !move) SetParent(e, e->layers.IndexOf(A), bParent);
  } else if (B->type == kLayerFolder) {
    // The top layer of a folder sits just below the folder; stepping up moves it out above the
    // folder, into the folder's own parent.
    if (A->parentId == B->id) {
      const int bParent = B->parentId;
      e->layers.insert(a + 1, a);
      SetParent(e, a + 1, bParent);
    } else {
      // Directly below a folder it is not in, the layer enters that folder as its top member
      // without moving.
      SetParent(e, a, B->id);
    }
  } else if (B->parentId == A->parentId) {
    e->layers.insert(a + 1, a);
  } else {
    // A layer above from another folder level: the active layer only takes that layer's parent.
    SetParent(e, a, B->parentId);
  }
  e->SetActiveByID(id);
}

void EventLayerInsertLower(CMangaEvent* event) {
  CMangaEngine* e = event ? event->engine : nullptr;
  if (!e || e->layers.Count() < 2) return;
  const int a = e->ActiveIndex();
  if (a < 0) return;
  CMangaLayer* A = e->LayerAt(a);
  const int id = A->id;
  // At the bottom there is nothing to pass, so the only step left is out of the folder, to the
  // grandparent.
  if (a == 0) {
    if (A->parentId == -1) return;
    PushInserts(event, "Layer (Inserts)");
    SetParent(e, a, GrandParentId(e, A));
    e->SetActiveByID(id);
    return;
  }
  PushInserts(event, "Layer (Inserts)");
  if (A->type == kLayerFolder) {
    const int n = Descendants(e, a);
    // i is the index just below the folder's block.
    const int i = a - n - 1;
    if (i < 0) {
      if (A->parentId != -1) SetParent(e, a, GrandParentId(e, A));
    } else {
      const CMangaLayer* C = e->LayerAt(i);
      // Passing below a folder puts the moving folder inside it, since a folder's contents lie
      // below it; passing any other layer makes it that layer's sibling.
      const int parentId = C->type == kLayerFolder ? C->id : C->parentId;
      e->layers.inserts(i, a - n, n + 1);
      SetParent(e, e->layers.IndexOf(A), parentId);
    }
  } else {
    const CMangaLayer* B = e->LayerAt(a - 1);
    if (B->type == kLayerFolder) {
      const int bId = B->id;
      // Moving below a folder places the layer directly under it, as that folder's top member.
      e->layers.insert(a - 1, a);
      SetParent(e, a - 1, bId);
    } else if (B->parentId == A->parentId) {
      e->layers.insert(a - 1, a);
    } else {
      SetParent(e, a, B->parentId);
    }
  }
  e->SetActiveByID(id);
}

void EventLayerDuplicate(CMangaEvent* event) {
  CMangaEngine* e = event ? event->engine : nullptr;
  if (!e || !e->CanDuplicateLayer()) return;
  // A single-layer copy is recorded as an add of the new active layer after it succeeds. The other
  // path records the whole layer core before copying, since a folder copy adds several layers.
  if (e->SimpleDuplicate()) {
    int index = -1;
    if (!e->AddLayerCopy(&index)) return;
    if (event->undo) event->undo->PushUndoLayerAdd(e->ActiveIndex(), "Layer (Copy)");
    e->SetActive(e->ActiveIndex());
  } else {
    PushCore(event, "Folder (Copy)");
    int index = -1;
    e->AddLayerCopy(&index);
  }
  AddDirtyAll(event);
  e->Edit();
}

void EventLayerRemove(CMangaEvent* event) {
  CMangaEngine* e = event ? event->engine : nullptr;
  if (!e || !e->CanRemoveLayer()) return;
  const int a = e->ActiveIndex();
  CMangaLayer* layer = e->LayerAt(a);
  // Removing a folder takes its contents too, so the whole core is recorded; a single layer is
  // recorded with its index before it goes.
  if (layer->type == kLayerFolder) {
    PushCore(event, "Layer (Deletes)");
  } else if (event->undo) {
    event->undo->PushUndoLayerDelete(layer, a, "Layer (Delete)");
  }
  e->RemoveLayer(a);
  AddDirtyAll(event);
  e->Edit();
}

void EventLayerMergeDown(CMangaEvent* event) {
  CMangaEngine* e = event ? event->engine : nullptr;
  if (!e) return;
  const int a = e->ActiveIndex();
  // Index 0 has no layer below to merge into.
  if (a < 1 || !e->CanCombineLayer()) return;
  // The merged pixels are made aside and the record pushed; the layers change only
  // when both are whole, so that a shortage leaves them as they were.
  CMangaLayer::TAsidePixels merged;
  if (!e->CombinedLowerAside(a, merged)) return;
  if (!PushedWhole(event->undo, [&](CMangaUndo& u) {
        u.PushUndoLayerMerge(e->LayerAt(a), a, e->LayerAt(a - 1), a - 1, false, "Merge Down");
      }))
    return;
  e->CombineLowerWith(a, merged);
  AddDirtyAll(event);
  e->Edit();
}

void EventLayerMergeFolder(CMangaEvent* event) {
  CMangaEngine* e = event ? event->engine : nullptr;
  if (!e || !e->CanCombineFolder()) return;
  // The view is refreshed whatever StepWhole reports; the document is marked edited only when it
  // reports the step whole.
  const bool whole = StepWhole(e, nullptr, event->undo, [&](CMangaUndo& u) { u.PushUndoCore(e, "Merge Folder"); },
                               [&] { e->CombineFolder(); });
  AddDirtyAll(event);
  if (!whole) return;
  e->Edit();
}

namespace {

void Convert(CMangaEvent* event, TLayerType to, bool colorToInk, const char* label) {
  CMangaEngine* e = event ? event->engine : nullptr;
  CMangaLayer* layer = e ? e->ActiveLayer() : nullptr;
  if (!LayerChangeable(layer)) return;
  // The converted pixels are made aside and the record pushed; the layer takes them
  // only when both are whole, so that a shortage leaves it as it was.
  CMangaLayer::TAsidePixels made;
  if (!e->ConvertedAside(layer, to, colorToInk, made, nullptr)) return;
  if (!PushedWhole(event->undo, [&](CMangaUndo& u) { u.PushUndoLayer(layer, e->ActiveIndex(), label); }))
    return;
  e->ConvertLayerWith(layer, to, colorToInk, made);
  CMangaAfter::LayerEdit(event, layer);
}

}  // namespace

void EventLayerConvert1(CMangaEvent* event) { Convert(event, kLayer1bpp, false, "Layer (to 1bpp)"); }
void EventLayerConvert8(CMangaEvent* event, bool colorToInk) {
  Convert(event, kLayer8bpp, colorToInk, "Layer (to 8bpp)");
}
void EventLayerConvert32(CMangaEvent* event) { Convert(event, kLayer32bpp, false, "Layer (to 32bpp)"); }

void EventLayerAdd(CMangaEvent* event, int kind) {
  CMangaEngine* e = event ? event->engine : nullptr;
  if (!e) return;
  // The new layer goes just above the active one; an empty table starts at 0, where Valid fails
  // and no clipping is inherited.
  const int j = e->layers.Count() == 0 ? 0 : e->ActiveIndex() + 1;
  // A layer created below a clipping layer clips as well.
  const bool clip = e->layers.Valid(j) && e->LayerAt(j)->clipping;
  int index = -1;
  CMangaLayer* layer = nullptr;
  const char* label = nullptr;
  switch (kind) {
    case 0: layer = e->AddLayerFolder(&index, true); label = "Layer Add (Folder)"; break;
    case 1: layer = e->AddLayer1(&index, true); label = "Layer Add (1bpp)"; break;
    case 8: layer = e->AddLayer8(&index, true); label = "Layer Add (8bpp)"; break;
    case 32: layer = e->AddLayer32(&index, true, false); label = "Layer Add (32bpp)"; break;
    case -1: layer = e->AddLayerVector(&index, true); label = "Layer Add (Vector)"; break;
    case -2: layer = e->AddLayerText(&index, true); label = "Layer Add (Text)"; break;
    // An unknown kind returns before anything is added or recorded.
    default: return;
  }
  if (!layer) return;
  if (clip) layer->clipping = true;
  if (event->undo) event->undo->PushUndoLayerAdd(e->ActiveIndex(), label);
  e->SetActive(e->ActiveIndex());
  AddDirtyAll(event);
  e->Edit();
}

namespace {

template <class TFlat, class TTile>
int AddImageLayer(CMangaEvent* event, const TFlat* image, int x, int y, const std::string& label,
                  CMangaLayer* (*add)(CMangaEngine*, int*), TTile CMangaLayer::*tiles) {
  CMangaEngine* e = event ? event->engine : nullptr;
  if (!e || !image || !e->ActiveLayer()) return 0;
  // The count and active index are kept so that takeBack can tell whether a layer was added and
  // can restore the selection.
  const int before = e->layers.Count();
  const int active = e->ActiveIndex();
  // The pixels are put in before the step is recorded: when memory runs out on the
  // way the new layer goes again and the document and its history stay as they were.
  const CMemoryWatch watch;
  CMangaLayer* layer = nullptr;
  const bool filled = ShortageSafe([&] {
    int index = -1;
    layer = add(e, &index);
    if (!layer) return false;
    TTile& img = layer->*tiles;
    // Past the canvas the layer grows; a placement left of or above it is clipped.
    const int w = std::max(img.Width(), x + image->width);
    const int h = std::max(img.Height(), y + image->height);
    if (w != img.Width() || h != img.Height()) {
      img.Resize(w, h);
      e->OnLayerResize(layer);
    }
    CBltInfo<typename TTile::PixelType> info;
    info.type = kBltCopy;
    info.opacity = 255;
    // Tiles are allocated over the placement first so the blit has somewhere to write.
    img.TileAllocPosRect(x, y, image->width, image->height);
    BltT(&info, img, x, y, image, 0, 0, image->width, image->height);
    img.Optimize();
    return true;
  });
  // Taking the layer out again allocates nothing; the active layer's copies are
  // remade after it, where a shortage leaves them to be remade when next needed.
  const auto takeBack = [&] {
    // Erases only when the table actually grew, so a failed add never removes an existing layer.
    const int at = layer && e->layers.Count() > before ? e->layers.IndexOf(layer) : -1;
    if (at >= 0) e->layers.erase(at);
    if (e->layers.Valid(active)) {
      // current is set directly first, so the table points at a valid layer even if SetActive
      // inside AfterChange runs short.
      e->layers.current = active;
      AfterChange([&] { e->SetActive(active); });
    }
    return 0;
  };
  // A shortage noticed by the watch anywhere during the fill counts as failure, even when the fill
  // lambda reported success.
  if (!filled || watch.Short()) return takeBack();
  // A step that cannot be recorded takes the layer out again: nothing may change
  // that undo cannot give back.
  if (event->undo &&
      !ShortageSafe([&] { return event->undo->PushUndoLayerAdd(e->ActiveIndex(), label); })) {
    return takeBack();
  }
  AfterChange([&] { CMangaAfter::LayerEdit(event, layer); });
  // Every path answers 0, so the result does not tell a caller whether the image was added.
  return 0;
}

}  // namespace

// Each overload supplies the adder for its depth and a pointer to the matching tile image member,
// and the template does the rest.
int EventAddImage(CMangaEvent* event, const CImage32* image, int x, int y, const std::string& label) {
  return AddImageLayer(
      event, image, x, y, label, [](CMangaEngine* e, int* i) { return e->AddLayer32(i, true, false); },
      &CMangaLayer::img32);
}

int EventAddImage(CMangaEvent* event, const CImage8* image, int x, int y, const std::string& label) {
  return AddImageLayer(
      event, image, x, y, label, [](CMangaEngine* e, int* i) { return e->AddLayer8(i, true); },
      &CMangaLayer::img8);
}

int EventAddImage(CMangaEvent* event, const CImage1* image, int x, int y, const std::string& label) {
  return AddImageLayer(
      event, image, x, y, label, [](CMangaEngine* e, int* i) { return e->AddLayer1(i, true); },
      &CMangaLayer::img1);
}

}  // namespace sarn
