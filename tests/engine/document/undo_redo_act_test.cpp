/*
 * Drives UndoRedoAct over every undo record kind using the fixture document. Change pushes a
 * record of one kind through CMangaUndo and then edits the document as that operation would, so
 * the record must already hold the state before the change. Tests then undo and redo and compare
 * the fixture's Digest with strings taken before and after. Further tests check the returned view
 * flags, partial redraws, the mapping of rotation directions, damaged records, and allocator
 * failures, where an undo or redo must either apply whole or leave the document and the step as
 * they were.
 */
#include "engine/document/undo_redo_act.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/raster/image_malloc.h"
#include "undo_fixture.h"

namespace sarn {
namespace {

using testing::UndoDocFixture;

// Joins gtest with UndoDocFixture; every random choice in the helpers comes from the fixture's
// seeded rng.
class UndoDriver : public ::testing::Test, public UndoDocFixture {
 protected:
  NRECT RandRect() {
    // Origins may start up to 20 pixels off the canvas and sizes may run past it; callers that
    // need an in-canvas rectangle clip it and reject empty results.
    const int x = Rand(-20, kW - 10), y = Rand(-20, kH - 10);
    return NRECT(x, y, Rand(1, 300), Rand(1, 200));
  }
  // Alpha is forced to 0xFF, so a painted pixel is never zero and always counts in TilesHash.
  TBpp32 RandColor() { return TBpp32(static_cast<uint32_t>(rng()) | 0xFF000000u); }
  int IndexOfType(TLayerType t) const {
    for (int i = 0; i < doc.layers.Count(); ++i)
      if (doc.layers.At(i)->type == t) return i;
    return -1;
  }
  // A 32-, 8- or 1-bit layer (-1 when none is left).
  int RasterIndex() {
    std::vector<int> found;
    for (int i = 0; i < doc.layers.Count(); ++i)
      if (doc.layers.At(i)->TypeBitmap()) found.push_back(i);
    // Picks uniformly among bitmap layers, so layers added during the run are exercised too.
    return found.empty() ? -1 : found[Rand(0, static_cast<int>(found.size()) - 1)];
  }
  // Whether layer i can go without losing the last layer of its kind.
  bool Spare(int i) const {
    // Counts every layer sharing the type of layer i, i itself included.
    int n = 0;
    for (int k = 0; k < doc.layers.Count(); ++k)
      n += doc.layers.At(k)->type == doc.layers.At(i)->type ? 1 : 0;
    return n > 1;
  }
  int VecIndex() const { return IndexOfType(kLayerVector); }
  CMangaLayer* Vec() { return doc.layers.At(VecIndex()); }

  void Paint(CMangaLayer* l, const NRECT& r) {
    // 1-bit fills clamp the origin to 0 and the size to 60 and take no colour; 8-bit values start
    // at 1, so a fill never writes zeros.
    if (l->type == kLayer32bpp)
      FillRect(l->img32, r.x, r.y, r.width, r.height, RandColor());
    else if (l->type == kLayer8bpp)
      FillRect(l->img8, r.x, r.y, r.width, r.height, uint8_t(Rand(1, 255)));
    else if (l->type == kLayer1bpp)
      FillRect(l->img1, std::max(r.x, 0), std::max(r.y, 0), std::min(r.width, 60), std::min(r.height, 60));
  }

  // Pushes a record of the kind and makes the change it covers, as the document
  // operations do. False when the kind cannot be exercised on this document now.
  bool Change(TUndoType kind) {
    // Every kind needs a vector, a bitmap and a 32-bit layer; if deletions or merges removed one,
    // no kind runs.
    if (VecIndex() < 0 || RasterIndex() < 0 || IndexOfType(kLayer32bpp) < 0) return false;
    const int vi = VecIndex();
    const int mi = IndexOfType(kLayer32bpp);  // the layer whose materials change
    switch (kind) {
      // Each push comes before the edit, so the record holds the area as it was.
      case kUndoRect32:
      case kUndoRect8:
      case kUndoRect1: {
        const int li = IndexOfType(kind == kUndoRect32  ? kLayer32bpp
                                   : kind == kUndoRect8 ? kLayer8bpp
                                                        : kLayer1bpp);
        if (li < 0) return false;
        CMangaLayer* l = doc.layers.At(li);
        NRECT r = RandRect();
        r.Clip(kW, kH);
        if (r.width <= 0 || r.height <= 0) return false;
        if (kind == kUndoRect32) undo.PushUndoRect(l->img32, &r, li, "Brush");
        if (kind == kUndoRect8) undo.PushUndoRect(l->img8, &r, li, "Brush");
        if (kind == kUndoRect1) undo.PushUndoRect(l->img1, &r, li, "Brush");
        Paint(l, r);
        // Half the time the tile at the rectangle's origin is also deleted, so undo must bring
        // back a tile that is gone; e.g. r.x = 300, r.y = 130 deletes tile (2, 1).
        if (Rand(0, 1)) {  // erase a tile the stroke touched
          if (kind == kUndoRect32) l->img32.TileDelete(r.x / 128, r.y / 128);
          if (kind == kUndoRect8) l->img8.TileDelete(r.x / 128, r.y / 128);
        }
        return true;
      }
      case kUndoSelectRect: {
        const int i = Rand(0, 1);
        CMangaSelect* s = doc.selects.At(i);
        NRECT r = RandRect();
        r.Clip(kW, kH);
        undo.PushUndoSelectRect(s->mask, &r, i, s->kind, "Select (Rect)");
        FillRect(s->mask, r.x, r.y, r.width, r.height, uint8_t(Rand(1, 254)));
        // The new kind follows the mask: with no allocated tile it is kSelectNone; the record
        // keeps the old kind.
        s->kind = AllocatedTiles(s->mask) > 0 ? kSelectShape : kSelectNone;
        return true;
      }
      case kUndoLayer: {
        const int i = Rand(0, doc.layers.Count() - 1);
        CMangaLayer* l = doc.layers.At(i);
        // One whole-layer record, under which the alpha, the name, the pixels and the first object
        // all change.
        undo.PushUndoLayer(l, i, "Layer (Opaque)");
        l->alpha = uint8_t(Rand(0, 255));
        l->name += u"*";
        if (l->TypeBitmap()) Paint(l, RandRect());
        if (l->TypeVector() && l->vectors.Count() > 0) l->vectors.At(0)->MoveOffset(3, 4);
        return true;
      }
      case kUndoLayerAdd: {
        // Adds are refused once 8 layers exist, which bounds the layer count over long runs.
        if (doc.layers.Count() >= 8) return false;
        // i may equal Count, leaving the new layer on top; otherwise it is appended and then moved
        // down to i.
        const int i = Rand(0, doc.layers.Count());
        undo.PushUndoLayerAdd(i, "Layer Add");
        const int top = doc.layers.Count();
        CMangaLayer* l = AddLayer(Rand(0, 1) ? kLayer32bpp : kLayer8bpp);
        Paint(l, RandRect());
        if (i != top) doc.layers.insert(i, top);
        return true;
      }
      case kUndoLayerDelete: {
        const int i = Rand(0, doc.layers.Count() - 1);
        // The last layer of a type is never deleted, so later kinds still find what they need.
        if (!Spare(i)) return false;
        undo.PushUndoLayerDelete(doc.layers.At(i), i, "Layer (Delete)");
        doc.layers.erase(i);
        return true;
      }
      case kUndoLayerInsert: {
        const int n = doc.layers.Count();
        if (n < 2) return false;
        const int from = Rand(0, n - 1);
        int to = Rand(0, n - 1);
        // Forces to != from; e.g. from = n - 1 wraps to 0.
        if (to == from) to = (from + 1) % n;
        undo.PushUndoLayerInsert(&doc, to, from, "Layer (Insert)");
        doc.layers.insert(to, from);
        // The folder link changes as well, and the digest records parentId, so undo must restore
        // it.
        doc.layers.At(to)->parentId = Rand(0, 1) ? -1 : 999;
        return true;
      }
      case kUndoLayerInserts: {
        const int n = doc.layers.Count();
        if (n < 2) return false;
        undo.PushUndoLayerInserts(&doc, "Layer (Inserts)");
        // Three random moves, any of which may be a no-op; the one record must undo them all, the
        // changed link included.
        for (int k = 0; k < 3; ++k) doc.layers.insert(Rand(0, n - 1), Rand(0, n - 1));
        doc.layers.At(Rand(0, n - 1))->parentId = 777;
        return true;
      }
      case kUndoLayerSelect: {
        const int i = Rand(0, doc.layers.Count() - 1);
        CMangaLayer* l = doc.layers.At(i);
        CMangaSelect* s = doc.ActiveSelect();
        // The record covers both the layer and the active selection's mask.
        undo.PushUndoLayerSelect(l, i, s, "Layer Edit (Mirror)");
        if (l->TypeBitmap()) Paint(l, RandRect());
        l->name += u"m";
        NRECT r = RandRect();
        FillRect(s->mask, r.x, r.y, r.width, r.height, 99);
        return true;
      }
      case kUndoLayerProp: {
        const int i = Rand(0, doc.layers.Count() - 1);
        CMangaLayer* l = doc.layers.At(i);
        // The old properties are read before SetProp changes them.
        undo.PushUndoLayerProp(i, l->GetProp(), "Layer Property");
        TMangaLayerProp p = l->GetProp();
        p.alpha = uint8_t(Rand(0, 255));
        p.visible = !p.visible;
        p.name = u"renamed";
        p.locked = !p.locked;
        l->SetProp(p);
        return true;
      }
      case kUndoLayerMove: {
        const int i = RasterIndex();
        const int dx = Rand(-50, 50), dy = Rand(-50, 50);
        undo.PushUndoLayerMove(doc.layers.At(i), i, dx, dy, "Move Layer");
        doc.layers.At(i)->Move(dx, dy);
        return true;
      }
      case kUndoLayerMovePart:
      case kUndoLayerMovePartCopy: {
        const int i = RasterIndex();
        CMangaLayer* l = doc.layers.At(i);
        NRECT r = RandRect();
        r.Clip(kW, kH);
        if (r.width <= 0 || r.height <= 0) return false;
        if (kind == kUndoLayerMovePart) {
          const int si = Rand(0, 1);
          CMangaSelect* s = doc.selects.At(si);
          // The record names selection slot si as well as the layer area, so undo restores that
          // selection's mask and kind.
          undo.PushUndoLayerMovePart(l, i, s, si, &r, "Move Selected");
          s->mask.Clear();
          FillRect(s->mask, r.x, r.y, std::min(r.width, 50), std::min(r.height, 50), 255);
          s->kind = kSelectShape;
        } else {
          undo.PushUndoLayerMovePartCopy(l, i, &r, "Copy Selected");
        }
        Paint(l, r);
        return true;
      }
      case kUndoLayerMoveMany: {
        // list[0] is a random bitmap layer and list[1] the vector layer.
        std::vector<int> list = {RasterIndex(), vi};
        // A second raster layer where there is one, so that a move can be half made.
        for (int i = 0; i < doc.layers.Count(); ++i) {
          if (doc.layers.At(i)->TypeBitmap() && i != list[0]) {
            list.push_back(i);
            break;
          }
        }
        const int dx = Rand(-40, 40), dy = Rand(-40, 40);
        undo.PushUndoLayerMoveMany(&doc, list, dx, dy, "Move Layers");
        for (int i : list) {
          CMangaLayer* l = doc.layers.At(i);
          // Vector layers move through their objects; bitmap layers through Move.
          if (l->TypeVector()) {
            for (int k = 0; k < l->vectors.Count(); ++k) l->vectors.At(k)->MoveOffset(dx, dy);
          } else {
            l->Move(dx, dy);
          }
        }
        return true;
      }
      case kUndoLayer2: {
        const int a = RasterIndex(), b = vi;
        // The vector layer needs an object to recolour.
        if (doc.layers.At(b)->vectors.Empty()) return false;
        undo.PushUndoLayer2(doc.layers.At(a), doc.layers.At(b), a, b, "Cut/Paste Vector");
        Paint(doc.layers.At(a), RandRect());
        doc.layers.At(b)->vectors.At(0)->prop.color = RandColor();
        return true;
      }
      case kUndoGroup: {
        undo.PushUndoGroup(&doc, "Link");
        // Each layer gets a group from -1 to 3.
        for (int i = 0; i < doc.layers.Count(); ++i) doc.layers.At(i)->group = Rand(-1, 3);
        return true;
      }
      case kUndoVector: {
        if (Vec()->vectors.Empty()) return false;
        const int oi = Rand(0, Vec()->vectors.Count() - 1);
        CMangaVector* v = Vec()->vectors.At(oi);
        undo.PushUndoVector(v, vi, oi, "Anchor (Move)");
        v->MoveOffset(Rand(-9, 9), Rand(-9, 9));
        v->prop.color = RandColor();
        return true;
      }
      case kUndoVectorAdd: {
        const int pos = Rand(0, Vec()->vectors.Count());
        undo.PushUndoVectorAdd(vi, pos, "Add (Rect)");
        CMangaVector* v = Vec()->vectors.add(pos);
        v->SetParent(&doc);
        v->prop.type = kVectorRect;
        v->rect = NRECT(Rand(0, 500), Rand(0, 300), 30, 30);
        return true;
      }
      case kUndoVectorDelete: {
        if (Vec()->vectors.Empty()) return false;
        const int oi = Rand(0, Vec()->vectors.Count() - 1);
        undo.PushUndoVectorDelete(Vec()->vectors.At(oi), vi, oi, "Vector (Delete)");
        Vec()->vectors.erase(oi);
        Vec()->vectors.selected.erase(oi);
        return true;
      }
      case kUndoVectorProp: {
        if (Vec()->vectors.Empty()) return false;
        const int oi = Rand(0, Vec()->vectors.Count() - 1);
        CMangaVector* v = Vec()->vectors.At(oi);
        undo.PushUndoVectorProp(v->prop, vi, oi, "Vector Property");
        v->prop.visible = !v->prop.visible;
        v->prop.lineWidth = Rand(1, 20);
        return true;
      }
      case kUndoVectorInsert: {
        const int n = Vec()->vectors.Count();
        if (n < 2) return false;
        const int from = Rand(0, n - 1);
        int to = Rand(0, n - 1);
        if (to == from) to = (from + 1) % n;
        undo.PushUndoVectorInsert(vi, to, from, "Vector (Insert)");
        Vec()->vectors.insert(to, from);
        Vec()->vectors.selected.insert(to, from);
        return true;
      }
      case kUndoVectorMoves:
      case kUndoVectorRotates: {
        auto& list = Vec()->vectors;
        if (list.Empty()) return false;
        list.ClearSelection();
        // Each object is selected with chance two in three.
        for (int i = 0; i < list.Count(); ++i) list.SetSelected(i, Rand(0, 2) != 0);
        // Only selected, visible objects move; with none, nothing is pushed.
        const std::vector<int> sel = SelectedVisibleVectors(Vec());
        if (sel.empty()) return false;
        // Rotations turn point shapes only.
        if (kind == kUndoVectorRotates && std::none_of(sel.begin(), sel.end(), [&](int i) {
              return list.At(i)->prop.type == kVectorPolygon;
            }))
          return false;
        if (kind == kUndoVectorMoves) {
          const double dx = Rand(-30, 30) + 0.5, dy = Rand(-30, 30);
          undo.PushUndoVectorMoves(Vec(), vi, dx, dy, "Move Vector");
          for (int i : sel) list.At(i)->MoveOffset(static_cast<int>(dx), static_cast<int>(dy));
        } else {
          // The angle runs from 0.01 to 3.00 and the centre lies anywhere on the canvas.
          const double angle = Rand(1, 300) / 100.0, cx = Rand(0, 600), cy = Rand(0, 400);
          undo.PushUndoVectorRotates(Vec(), vi, angle, cx, cy, "Rotate Layer");
          for (int i : sel) list.At(i)->AddRoting(angle, cx, cy);
        }
        return true;
      }
      case kUndoRotate: {
        const int t = Rand(0, 4);
        // t is one of the five rotation types; the document turns in t's redo direction, the same
        // turn a redo applies.
        undo.PushUndoRotate(kUndoRotate, t, "Rotate");
        doc.Rotate(UndoRotateKind(t, true), nullptr);
        return true;
      }
      case kUndoLayerMerge: {
        // Two 32-bit layers next to each other, the upper one merged down.
        int upper = -1;
        // The loop keeps the last pair it finds, so the highest adjacent pair of 32-bit layers is
        // merged.
        for (int i = 1; i < doc.layers.Count(); ++i)
          if (doc.layers.At(i)->type == kLayer32bpp && doc.layers.At(i - 1)->type == kLayer32bpp) upper = i;
        if (upper < 0) return false;
        undo.PushUndoLayerMerge(doc.layers.At(upper), upper, doc.layers.At(upper - 1), upper - 1, false,
                                "Merge Down");
        doc.CombineLower(upper);
        return true;
      }
      case kUndoCore: {
        // One whole-document record, under which pixels, the layer list, a name and the selections
        // all change.
        undo.PushUndoCore(&doc, "Merge");
        Paint(doc.layers.At(0), RandRect());
        // The top layer goes only when another layer shares its type.
        if (Spare(doc.layers.Count() - 1)) doc.layers.erase(doc.layers.Count() - 1);
        doc.layers.At(0)->name = u"merged";
        FillRect(doc.selects.At(0)->mask, 0, 0, 100, 100, 255);
        doc.selects.At(0)->kind = kSelectShape;
        doc.selects.current = 0;
        return true;
      }
      case kUndoRange: {
        const int n = doc.layers.Count();
        const int first = Rand(0, n - 1), last = Rand(first, n - 1);
        // The range is inclusive: first 1 and last 2 change two layers.
        undo.PushUndoRange(&doc, first, last, "Layer Transform");
        for (int i = first; i <= last; ++i) {
          doc.layers.At(i)->name += u"+";
          if (doc.layers.At(i)->TypeBitmap()) Paint(doc.layers.At(i), RandRect());
        }
        return true;
      }
      case kUndoDpi: {
        const int dpi = Rand(72, 1200);
        // The record holds both the old and the new dpi.
        undo.PushUndoDpi(doc.dpi, dpi, "dpi");
        doc.SetDpi(dpi);
        return true;
      }
      case kUndoBG: {
        undo.PushUndoBG(&doc, "BG Color");
        doc.checkerBG = !doc.checkerBG;
        doc.bgColor = TBpp32(uint8_t(Rand(0, 255)), uint8_t(Rand(0, 255)), uint8_t(Rand(0, 255)), 255);
        return true;
      }
      case kUndoMatAdd: {
        CMangaLayer* l = doc.layers.At(mi);
        // k 0 adds an image material, 1 a rectangle frame and 2 a polygon frame.
        const int k = Rand(0, 2);
        CImageTile32 pic;
        pic.Resize(20, 20);
        FillRect(pic, 0, 0, 20, 20, RandColor());
        if (k == 0) {
          CMangaLayerOverlayProp prop;
          prop.x = Rand(0, 500);
          prop.rot = 0.25;
          l->overlay.AddImg(pic, prop, true);
        } else {
          AddMaterialFrame(l, k == 1);
        }
        // The push follows the add: it stores the new, active material.
        undo.PushUndoMatAdd(l, mi, k == 0 ? &pic : nullptr, "Add Material");
        return true;
      }
      case kUndoMatDelete: {
        CMangaLayer* l = doc.layers.At(mi);
        auto& items = l->overlay.items;
        if (items.Empty()) return false;
        const int i = Rand(0, items.Count() - 1);
        // Setting current first makes the record hold the material about to be erased.
        items.current = i;
        undo.PushUndoMatDelete(l, mi, "Delete Material");
        items.erase(i);
        items.selected.erase(i);
        l->overlay.Update();
        return true;
      }
      case kUndoMatMove: {
        CMangaLayer* l = doc.layers.At(mi);
        auto& items = l->overlay.items;
        if (items.Empty()) return false;
        // The moved material is the current one, chosen before the push.
        items.current = Rand(0, items.Count() - 1);
        undo.PushUndoMatMove(l, mi, "Move Material");
        CMangaLayerOverlayData* m = items.Current();
        // Each material kind has its own position setter, and a random coordinate makes each move
        // differ.
        if (m->kind == kMaterialImage)
          m->SetImagePos(Rand(0, 99), 7.5, 1.5, 0.5, 0.1);
        else if (m->kind == kMaterialFrameRect)
          m->SetFrameRectPos(1, 2, Rand(50, 99), 90, 5);
        else
          m->SetFramePolyPos({{0.0, 0.0}, {Rand(10, 90) * 1.0, 5.0}, {3.0, 60.0}}, 2);
        l->overlay.Update();
        return true;
      }
      case kUndoMatInsert: {
        CMangaLayer* l = doc.layers.At(mi);
        auto& items = l->overlay.items;
        const int n = items.Count();
        if (n < 2) return false;
        const int from = Rand(0, n - 1);
        int to = Rand(0, n - 1);
        if (to == from) to = (from + 1) % n;
        // This push takes from before to, unlike the layer and vector insert pushes.
        undo.PushUndoMatInsert(l, mi, from, to, "Upper");
        items.insert(to, from);
        items.selected.insert(to, from);
        l->overlay.Update();
        return true;
      }
      default:
        return false;
    }
  }
};

// Every kind Change handles; the tests draw from this list.
const TUndoType kKinds[] = {kUndoRect32,        kUndoRect8,
                            kUndoRect1,         kUndoSelectRect,
                            kUndoLayer,         kUndoLayerAdd,
                            kUndoLayerDelete,   kUndoLayerInsert,
                            kUndoLayerInserts,  kUndoLayerSelect,
                            kUndoLayerProp,     kUndoLayerMove,
                            kUndoLayerMovePart, kUndoLayerMovePartCopy,
                            kUndoLayerMoveMany, kUndoLayer2,
                            kUndoGroup,         kUndoVector,
                            kUndoVectorAdd,     kUndoVectorDelete,
                            kUndoVectorProp,    kUndoVectorInsert,
                            kUndoVectorMoves,   kUndoVectorRotates,
                            kUndoRotate,        kUndoLayerMerge,
                            kUndoCore,          kUndoRange,
                            kUndoDpi,           kUndoBG,
                            kUndoMatAdd,        kUndoMatDelete,
                            kUndoMatMove,       kUndoMatInsert};

// For every kind: change, undo, redo, undo; the document matches its digest at
// every step.
TEST_F(UndoDriver, EveryKindUndoesAndRedoesExactly) {
  // A rectangle and a polygon frame join the fixture's image material, so layer 0 starts with
  // three materials.
  AddMaterialFrame(doc.layers.At(0), true);
  AddMaterialFrame(doc.layers.At(0), false);
  for (TUndoType kind : kKinds) {
    // Counts the rounds in which Change ran; each kind must run at least once in its four rounds.
    int exercised = 0;
    for (int round = 0; round < 4; ++round) {
      // Objects the kind works on, added outside any record.
      if (Vec()->vectors.Count() < 3) AddPolyObject(Vec(), {{10.0, 10.0}, {90.0, 15.5}, {40.0, 70.0}});
      // Two more 32-bit layers, the lower one painted, give the merge an adjacent 32-bit pair.
      if (kind == kUndoLayerMerge && doc.layers.Count() < 8) {
        CMangaLayer* l = AddLayer(kLayer32bpp);
        FillRect(l->img32, 50, 50, 100, 100, TBpp32(0x80FF0000u));
        AddLayer(kLayer32bpp);
      }
      // Adds a polygon and makes every object visible, so the random selection can take a polygon.
      if (kind == kUndoVectorRotates) {
        AddPolyObject(Vec(), {{200.0, 10.0}, {290.0, 15.5}, {240.0, 70.0}});
        for (int i = 0; i < Vec()->vectors.Count(); ++i) Vec()->vectors.At(i)->prop.visible = true;
      }
      // The materials' order and position need two on the layer the kinds change,
      // whatever the kinds before left of the layer stack.
      if ((kind == kUndoMatMove || kind == kUndoMatInsert) && IndexOfType(kLayer32bpp) >= 0) {
        CMangaLayer* l = doc.layers.At(IndexOfType(kLayer32bpp));
        while (l->overlay.items.Count() < 2) AddMaterialFrame(l, l->overlay.items.Empty());
      }
      const std::string before = Digest();
      if (!Change(kind)) continue;
      ++exercised;
      const std::string after = Digest();
      // A change that left the digest alone would make its undo check prove nothing.
      EXPECT_NE(after, before) << "kind " << kind << " changed nothing";
      int applied = -2;
      Undo(&applied);
      // applied receives the kind of the record that was undone.
      EXPECT_EQ(applied, kind);
      EXPECT_EQ(Digest(), before) << "kind " << kind << " first undo";
      Redo(&applied);
      EXPECT_EQ(applied, kind);
      EXPECT_EQ(Digest(), after) << "kind " << kind << " redo";
      Undo();
      EXPECT_EQ(Digest(), before) << "kind " << kind << " second undo";
      // Ends in the changed state; the next kind builds on it.
      Redo();
      // Stops at the first failure, so later kinds don't run on a document already wrong.
      if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(exercised, 0) << "kind " << kind << " never exercised";
  }
}

// Rounds of random operations with undos in between (which the next push drops);
// at the end of each round undoing everything gives the round's start and redoing
// everything its end.
TEST_F(UndoDriver, ManyRandomOperationsUndoToTheStartAndRedoToTheEnd) {
  AddMaterialFrame(doc.layers.At(0), true);
  int operations = 0;
  for (int round = 0; round < 10; ++round) {
    // Each round starts from an empty history.
    undo.Clear();
    const std::string start = Digest();
    // The live steps: each one's kind and the document before it.
    std::vector<std::pair<TUndoType, std::string>> live;
    // Each iteration adds at most one step and the loop stops 8 below kRing, so the history stays
    // short of the ring's size.
    for (int i = 0; i < 400 && undo.steps < CMangaUndo::kRing - 8; ++i) {
      const TUndoType kind = kKinds[Rand(0, static_cast<int>(std::size(kKinds)) - 1)];
      const std::string before = Digest();
      const int changes = undo.changeCount;
      if (Change(kind)) ++operations;
      // A step counts as live only when changeCount moved.
      if (undo.changeCount != changes) live.emplace_back(kind, before);
      // One time in 20 the last step is undone and left for the next push to drop; one time in 20
      // it is undone and redone, which must change nothing.
      const int dice = Rand(0, 19);
      if (dice == 0 && undo.CanUndo()) {
        Undo();  // dropped by the next push
        ASSERT_EQ(Digest(), live.back().second) << "undo of kind " << live.back().first;
        live.pop_back();
        ++operations;
      } else if (dice == 1 && undo.CanUndo()) {
        const std::string here = Digest();
        Undo();
        Redo();
        operations += 2;
        ASSERT_EQ(Digest(), here) << "after kind " << kind;
      }
    }
    // The steps left in history must equal the live records.
    ASSERT_EQ(static_cast<int>(live.size()), undo.steps);
    const std::string end = Digest();
    // Newest first, each undo must give the digest taken before that step.
    for (int k = static_cast<int>(live.size()) - 1; k >= 0; --k) {
      Undo();
      ASSERT_EQ(Digest(), live[k].second) << "round " << round << " undo of kind " << live[k].first;
    }
    ASSERT_EQ(Digest(), start) << "round " << round;
    while (undo.CanRedo()) Redo();
    // Redoing every step returns to the round's end.
    ASSERT_EQ(Digest(), end) << "round " << round;
  }
  // Over the 10 rounds, changes, undos and redos must total more than 1000.
  EXPECT_GT(operations, 1000);
}

TEST_F(UndoDriver, BrushStrokeUndoRedrawsOnlyItsTiles) {
  CMangaLayer* l = doc.layers.At(0);
  // The stroke lies in tile (1, 0) and overlaps the fixture's fill (x 10 to 209, y 10 to 159) only
  // from y 10 down, so (135, 8) was empty and (135, 12) was filled.
  NRECT r(130, 5, 10, 10);
  undo.PushUndoRect(l->img32, &r, 0, "Brush");
  FillRect(l->img32, 130, 5, 10, 10, TBpp32(0xFF0000FFu));
  EXPECT_EQ(l->img32.PixelGet(135, 8).Word(), 0xFF0000FFu);
  int kind = -2;
  EXPECT_EQ(Undo(&kind), 0x11);
  EXPECT_EQ(kind, kUndoRect32);
  EXPECT_EQ(l->img32.PixelGet(135, 8).Word(), 0u);
  EXPECT_EQ(l->img32.PixelGet(135, 12).Word(), 0xFF204080u);
  ASSERT_EQ(view.parts.size(), 1u);
  // The whole tile (1, 0) is redrawn rather than only the 10 x 10 stroke, and no full redraw is
  // asked for.
  EXPECT_EQ(view.parts[0], NRECT(128, 0, 128, 128));
  EXPECT_EQ(view.Count("UpdateView"), 0);
  EXPECT_EQ(Redo(), 0x11);
  EXPECT_EQ(l->img32.PixelGet(135, 8).Word(), 0xFF0000FFu);
}

TEST_F(UndoDriver, SelectAllUndoneThenRedoneGivesShapeKind) {
  CMangaSelect* s = doc.selects.At(0);
  NRECT all(0, 0, kW, kH);
  // Selection 0 starts empty, so the record holds kind kSelectNone.
  undo.PushUndoSelectRect(s->mask, &all, 0, s->kind, "Select (All)");
  // Every tile is allocated before the fill.
  for (int r = 0; r < s->mask.Rows(); ++r)
    for (int c = 0; c < s->mask.Cols(); ++c) s->mask.TileAlloc(c, r);
  s->mask.Fill(TBpp8(255));
  s->kind = kSelectAll;
  EXPECT_EQ(Undo(), fuCanvasView);
  EXPECT_EQ(s->kind, kSelectNone);
  EXPECT_EQ(AllocatedTiles(s->mask), 0);
  EXPECT_EQ(Redo(), fuCanvasView);
  // Redo gives kSelectShape, not the kSelectAll set before the push.
  EXPECT_EQ(s->kind, kSelectShape);
  EXPECT_EQ(s->mask.PixelGet(kW - 1, kH - 1).v, 255);
}

TEST_F(UndoDriver, RotationsUndoAndRedo) {
  // Engine rotation kinds: 0 right, 1 left, 2 mirror, 3 upside down, 4 half turn.
  const int undoKinds[5] = {1, 0, 4, 2, 3};
  const int redoKinds[5] = {0, 1, 4, 2, 3};
  for (int t = 0; t < 5; ++t) {
    // For t 0 and 1 undo takes the opposite turn of redo; t 2 to 4 map to engine kinds 4, 2 and 3
    // both ways, since the half turn, mirror and upside down turns each undo themselves.
    EXPECT_EQ(UndoRotateKind(t, false), undoKinds[t]) << t;
    EXPECT_EQ(UndoRotateKind(t, true), redoKinds[t]) << t;
  }
  // A type outside 0 to 4 maps to -1.
  EXPECT_EQ(UndoRotateKind(5, false), -1);
  undo.PushUndoRotate(kUndoRotate, kUndoRotRight, "Rotate (Right)");
  int kind = -2;
  EXPECT_EQ(Undo(&kind), fuLayerView | fuNaviResize | fuObjectResize);
  EXPECT_EQ(kind, kUndoRotate);
  // The undone record becomes the next redo and keeps its rotation type.
  EXPECT_EQ(undo.NextRedo()->rotType, kUndoRotRight);
}

TEST_F(UndoDriver, NothingToDoReturnsZeroAtOnce) {
  int kind = 7;
  // With an empty history, kind is set to -1 and the view gets no call.
  EXPECT_EQ(Undo(&kind), 0);
  EXPECT_EQ(kind, -1);
  EXPECT_TRUE(view.calls.empty());
  undo.PushUndoDpi(600, 300, "dpi");
  EXPECT_EQ(Redo(&kind), 0);  // only an undo is possible: whole redraw, no record
  EXPECT_EQ(kind, -1);
  EXPECT_EQ(view.Count("UpdateView"), 1);
  // Mode 5 is neither undo nor redo: it returns 0 and leaves the step in place.
  EXPECT_EQ(UndoRedoAct(5, nullptr, &doc, &view, &undo, &kind), 0);
  EXPECT_TRUE(undo.CanUndo());
}

TEST_F(UndoDriver, DamagedRecordReportsMemoryAndKeepsLayerAndStep) {
  CMangaLayer* l = doc.layers.At(0);
  NRECT r(0, 0, 300, 200);
  undo.PushUndoRect(l->img32, &r, 0, "Brush");
  FillRect(l->img32, 0, 0, 300, 200, TBpp32(0xFFABCDEFu));
  TUndoData& rec = undo.undoRing[0];
  // Record 0's packed 32-bit tiles, copied out so the last 4 bytes can be cut before they go back
  // in.
  std::vector<uint8_t> bytes(rec.tiles32->Data(), rec.tiles32->Data() + rec.tiles32->Length());
  bytes.resize(bytes.size() - 4);  // truncated
  ASSERT_TRUE(rec.tiles32->Assign(bytes.data(), bytes.size()));
  const std::string before = Digest();
  int kind = -2;
  // The failed undo returns 0 with kind -1 and sends one message, and the document, the step and
  // changeCount all stay as they were.
  EXPECT_EQ(Undo(&kind), 0);
  EXPECT_EQ(kind, -1);
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0], u"Not enough memory");
  EXPECT_EQ(Digest(), before);
  EXPECT_TRUE(undo.CanUndo());
  EXPECT_FALSE(undo.CanRedo());
  EXPECT_EQ(undo.changeCount, 1);
}

// Undo and redo with the pixel allocator failing from its n-th call on: each one
// either is applied whole or says "Not enough memory" and leaves the document and
// the step where they were, so that it can be tried again once memory is there.
TEST_F(UndoDriver, UndoAndRedoRunningShortAreWholeOrLeaveTheStepWhereItWas) {
  const TUndoType kinds[] = {kUndoRect32, kUndoRect8, kUndoRect1,     kUndoSelectRect,
                             kUndoCore,   kUndoRange, kUndoLayerMerge, kUndoLayerMove, kUndoLayerMoveMany};
  for (TUndoType kind : kinds) {
    // skip runs 0, 3, ..., 21: the number of allocations allowed before failures start, which
    // moves the failure point through the undo.
    for (int skip = 0; skip < 24; skip += 3) {
      SCOPED_TRACE(::testing::Message() << "kind " << kind << ", allocations before the failures " << skip);
      undo.Clear();
      if (kind == kUndoLayerMerge) {
        // An inked 32-bit layer right above the bottom one, to be merged into it.
        const int top = doc.layers.Count();
        Paint(AddLayer(kLayer32bpp), NRECT(40, 30, 200, 150));
        // The new top layer moves down to index 1, right above the bottom layer.
        doc.layers.insert(1, top);
      }
      const std::string before = Digest();
      if (!Change(kind)) continue;
      const std::string after = Digest();
      for (int mode : {0, 1}) {
        view.messages.clear();
        // Failures start after skip allocations; NImageMallocFailNext(0) turns them off before any
        // digest is taken.
        NImageMallocFailNext(1000, skip);
        const int flags = UndoRedoAct(mode, nullptr, &doc, &view, &undo, nullptr);
        NImageMallocFailNext(0);
        // Undo moves from after to before; redo moves from before to after.
        const std::string& was = mode == 0 ? after : before;
        const std::string& done = mode == 0 ? before : after;
        if (view.messages.empty()) {
          ASSERT_EQ(Digest(), done) << (mode == 0 ? "undo" : "redo") << " half applied";
        } else {
          ASSERT_EQ(view.messages.size(), 1u);
          // rfind at position 0 checks that the message starts with the memory text.
          EXPECT_EQ(view.messages[0].rfind(u"Not enough memory", 0), 0u);
          EXPECT_EQ(flags, 0);
          ASSERT_EQ(Digest(), was) << (mode == 0 ? "undo" : "redo") << " that ran short changed the document";
          // Once memory is there the same step goes.
          UndoRedoAct(mode, nullptr, &doc, &view, &undo, nullptr);
          ASSERT_EQ(Digest(), done);
        }
      }
    }
  }
}

TEST_F(UndoDriver, UndoingAnAddedBottomLayerActivatesTheNewBottom) {
  // Index 0 in the record places the added layer at the bottom.
  undo.PushUndoLayerAdd(0, "Layer Add");
  const int top = doc.layers.Count();
  AddLayer(kLayer32bpp);
  // Appended on top, then moved to index 0.
  doc.layers.insert(0, top);
  const int oldBottomId = doc.layers.At(1)->id;
  EXPECT_EQ(Undo(), fuLayerResize | fuObjectResize | fuNaviResize);
  // After undo the old bottom layer is back at index 0 and active.
  EXPECT_EQ(doc.ActiveIndex(), 0);
  EXPECT_EQ(doc.layers.At(0)->id, oldBottomId);
}

TEST_F(UndoDriver, MergeDownUndoRestoresBothLayers) {
  const std::string before = Digest();
  CMangaLayer* upper = doc.layers.At(1);
  CMangaLayer* lower = doc.layers.At(0);
  // The upper layer is the fixture's 8-bit layer 1 and the lower one the 32-bit layer 0.
  undo.PushUndoLayerMerge(upper, 1, lower, 0, false, "Merge Down");
  FillRect(lower->img32, 0, 0, 300, 300, TBpp32(0xFF777777u));
  // The merge is imitated: lower repainted, upper erased.
  doc.layers.erase(1);
  int kind = -2;
  EXPECT_EQ(Undo(&kind), fuLayerResize | fuNaviResize);
  EXPECT_EQ(kind, kUndoLayerMerge);
  EXPECT_EQ(Digest(), before);
  // The restored upper layer becomes active.
  EXPECT_EQ(doc.ActiveIndex(), 1);
}

TEST_F(UndoDriver, LayerOrderUndoRestoresFolders) {
  // Layer 2 is put into layer 3's folder before the record is pushed.
  doc.layers.At(2)->parentId = doc.layers.At(3)->id;
  const std::string before = Digest();
  undo.PushUndoLayerInsert(&doc, 0, 2, "Layer (Insert)");
  doc.layers.insert(0, 2);
  doc.layers.At(0)->parentId = -1;
  EXPECT_EQ(Undo(), fuLayerResize | fuNaviResize);
  EXPECT_EQ(Digest(), before);
}

TEST_F(UndoDriver, MoveSelectedRestoresTheSelectionItUsed) {
  CMangaSelect* s1 = doc.selects.At(1);
  CMangaSelect* s0 = doc.selects.At(0);
  const uint64_t mask1 = testing::TilesHash(s1->mask);
  const uint64_t mask0 = testing::TilesHash(s0->mask);
  NRECT r(20, 20, 100, 100);
  // The record names selection slot 1, so slot 0 must be left alone.
  undo.PushUndoLayerMovePart(doc.layers.At(0), 0, s1, 1, &r, "Move Selected");
  s1->mask.Clear();
  s1->kind = kSelectNone;
  Undo();
  EXPECT_EQ(testing::TilesHash(s1->mask), mask1);
  EXPECT_EQ(s1->kind, kSelectShape);
  EXPECT_EQ(testing::TilesHash(s0->mask), mask0);  // slot 0 untouched
}

TEST_F(UndoDriver, WholeDocumentUndoRestoresEverySelection) {
  const std::string before = Digest();
  undo.PushUndoCore(&doc, "Resize");
  FillRect(doc.selects.At(0)->mask, 0, 0, 50, 50, 255);
  doc.selects.At(1)->mask.Clear();
  doc.selects.current = 0;
  EXPECT_EQ(Undo(), fuLayerResize | fuObjectResize | fuNaviResize | fuCanvasResize);
  EXPECT_EQ(Digest(), before);
  // Undo also restores the active selection to 1.
  EXPECT_EQ(doc.selects.current, 1);
  EXPECT_EQ(view.Count("SetViewCenter"), 0);  // same size: no recentring
}

TEST_F(UndoDriver, WholeDocumentUndoOfAResizeRecentresTheView) {
  const std::string before = Digest();
  undo.PushUndoCore(&doc, "Resize");
  ASSERT_TRUE(doc.Resize(kW + 100, kH, 0, nullptr));
  ASSERT_EQ(doc.width, kW + 100);
  Undo();
  EXPECT_EQ(doc.width, kW);
  EXPECT_EQ(Digest(), before);
  // Undoing a size change recentres the view once.
  EXPECT_EQ(view.Count("SetViewCenter"), 1);
  Redo();
  EXPECT_EQ(doc.width, kW + 100);
}

TEST_F(UndoDriver, RotateRightUndoneTurnsLeft) {
  const std::string before = Digest();
  undo.PushUndoRotate(kUndoRotate, kUndoRotRight, "Rotate (Right)");
  // Engine kind 0 turns right, matching kUndoRotRight in the record, so the 600 x 400 document
  // becomes 400 wide.
  ASSERT_TRUE(doc.Rotate(0, nullptr));
  const std::string after = Digest();
  EXPECT_EQ(doc.width, kH);
  Undo();
  EXPECT_EQ(doc.width, kW);
  EXPECT_EQ(Digest(), before);
  Redo();
  EXPECT_EQ(Digest(), after);
}

TEST_F(UndoDriver, RedoOfAddedPolygonMaterialKeepsPointsAndWidth) {
  CMangaLayer* l = doc.layers.At(0);
  AddMaterialFrame(l, false);
  // Pushed after the frame is added, with no picture, as frames are.
  undo.PushUndoMatAdd(l, 0, nullptr, "Add Material (Koma)");
  const std::string after = Digest();
  Undo();
  // Undo removes the frame, leaving only the fixture's image material.
  EXPECT_EQ(l->overlay.items.Count(), 1);
  Redo();
  EXPECT_EQ(Digest(), after);
  // Redo puts the frame back at index 1 with the width 3 and the three points AddMaterialFrame
  // gave it.
  const CMangaLayerOverlayData* m = l->overlay.items.At(1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->kind, kMaterialFramePoly);
  EXPECT_EQ(m->prop.fw, 3);
  EXPECT_EQ(m->prop.points.size(), 3u);
}

}  // namespace
}  // namespace sarn
