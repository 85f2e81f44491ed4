/*
 * Draws the active layer's object list and turns pointer input into selection, visibility and
 * reorder edits on the layer's vector list. UpdateView draws object rows here when the layer has a
 * vector list, or raster panels through UpdateViewBitmap otherwise, and records which in viewKind.
 * OnMouseMove stores the pointer and hover row that CurrentPos, DragPos and the drawing read.
 * OnMouseDown records the press and the row being dragged, and OnMouseUp moves that object to
 * DragPos with one undo record, then clears the drag. Rows run backwards: the last index is drawn
 * on the top row.
 */
#include "engine/palettes/manga_view_object.h"

#include <algorithm>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/draw/fill_circle_flat.h"
#include "engine/palettes/object_caption.h"
#include "engine/palettes/object_row_text.h"
#include "engine/raster/blt_info.h"
#include "engine/util/system.h"
#include "engine/view/manga_view.h"

namespace sarn {

namespace {

constexpr uint16_t kVkShift = 0x10;
constexpr uint16_t kVkControl = 0x11;

constexpr uint32_t kBackground = 0xFF808080u;
constexpr uint32_t kHighlight = 0xFF80C4F7u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kChecker = 0xFFE0E0E0u;

// Both read the key state at the moment of the call, not the state recorded with the mouse event.
bool Shift() { return IsKeydown(kVkShift); }
bool Ctrl() { return IsKeydown(kVkControl); }

// A 1-pixel frame with both corners inside it, each pixel blended once.
void Frame(CImage32* img, int x0, int y0, int x1, int y1, uint8_t op) {
  const TBpp32 c(kBlack);
  const int w = x1 - x0 + 1;
  img->Fill(x0, y0, w, 1, c, op);
  if (y1 > y0) img->Fill(x0, y1, w, 1, c, op);
  if (y1 - y0 > 1) {
    img->Fill(x0, y0 + 1, 1, y1 - y0 - 1, c, op);
    if (x1 > x0) img->Fill(x1, y0 + 1, 1, y1 - y0 - 1, c, op);
  }
}

// Antialiased disc with 5 subsamples per axis that also writes destination alpha, so the eye
// blends onto the row image at the given opacity.
void Disc(CImage32* img, double cx, double cy, double r, uint32_t colour, uint8_t op) {
  CCircleInfo<TBpp32> info;
  info.antialias = true;
  info.subsample = 5;
  info.stepX = 1;
  info.stepY = 1;
  info.destinationAlpha = true;
  info.colour = TBpp32(colour);
  info.opacity = op;
  FillCircleAA(img, cx, cy, r, &info);
}

}  // namespace

CMangaViewObject::CMangaViewObject() = default;

void CMangaViewObject::SetLayerIcon(const CImage32* icon, int slot) {
  // Slots outside 0 to kIcons - 1 are ignored; the picture stays owned by the caller.
  if (slot >= 0 && slot < kIcons) icons[slot] = icon;
}

// A null view or a view without a document gives null, so every caller has to check.
CMangaLayer* CMangaViewObject::ActiveLayer(CMangaView* view) {
  return view && view->document ? view->document->ActiveLayer() : nullptr;
}

TVectorList* CMangaViewObject::Vectors(CMangaView* view) {
  return view && view->document ? view->document->ActiveVectors() : nullptr;
}

// The image is kept at least 1 by 1 pixels. Without a vector list the bar is fitted for zero rows.
// The active layer's objectScroll is then put back, so each layer keeps its own position.
void CMangaViewObject::OnResize(CMangaView* v, int width, int height) {
  view.Resize(std::max(1, width), std::max(1, height));
  const TVectorList* list = Vectors(v);
  if (scrollBar) {
    FitScrollBar(scrollBar, list ? list->Count() : 0, kRowHeight, height);
    if (const CMangaLayer* layer = ActiveLayer(v)) ForceSetScrollBar(scrollBar, layer->objectScroll);
  }
  UpdateView(v);
}

void CMangaViewObject::UpdateView(CMangaView* v) {
  // viewKind is reset first, so a view without a document is left at -1 over a plain grey fill.
  viewKind = -1;
  view.Fill(TBpp32(kBackground));
  if (!v || !v->document) return;
  CMangaLayer* layer = ActiveLayer(v);
  if (TVectorList* list = Vectors(v)) {
    UpdateViewVector(layer, list);
    viewKind = 1;
  } else {
    const CMangaSystem* sys = v->document->system;
    UpdateViewBitmap(layer, sys ? &sys->dither : nullptr);
    viewKind = 0;
  }
}

int CMangaViewObject::RowAt(const TVectorList* list, int y) const {
  if (!list) return -1;
  // c is the content coordinate. Example: 3 objects, bar at 0, y = 85 gives 85 / 40 = 2, so index
  // 3 - 1 - 2 = 0, the bottom row.
  const int c = y + BarPos();
  // Truncation toward zero keeps the 39 pixels above the content on the top row.
  if (c < -39 || c / kRowHeight >= list->Count()) return -1;
  return list->Count() - 1 - c / kRowHeight;
}

int CMangaViewObject::CurrentPos(const TVectorList* list) const {
  // The pointer must be inside the list image vertically, even where RowAt alone would still map
  // it to a row.
  if (mouseY < 0 || mouseY >= view.height) return -1;
  return RowAt(list, mouseY);
}

int CMangaViewObject::DragPos(const TVectorList* list) const {
  // No drop while the pointer is still over the dragged row, before it has moved 20 pixels from
  // the press, or while it is outside the image.
  if (!list || CurrentPos(list) == dragSource) return -1;
  if (std::abs(mouseY - downY) < kDragTravel || mouseY < 0 || mouseY >= view.height) return -1;
  // The drop row is taken half a row back toward the press.
  const int back = mouseY < downY ? kDragTravel : -kDragTravel;
  // Example: press at y = 50, pointer at 130, so back = -20 and RowAt(110) gives the third row
  // from the top.
  return RowAt(list, mouseY + back);
}

// ---------------------------------------------------------------- drawing

void CMangaViewObject::DrawRow(CImage32* row, const CMangaVector& o, int i, bool selected, bool current,
                               int hoverRow, int eyeMode) {
  const int w = row->width;
  const int h = kRowHeight;
  row->Fill(TBpp32(kWhite));
  // Highlights stack: selected rows get 64, the current row another 128, and the hovered row 24
  // only when no drag is running and the pointer is not in the eye column.
  if (selected) row->Fill(kEyeWidth, 0, w, h, TBpp32(kHighlight), 64);
  if (current) row->Fill(kEyeWidth, 0, w, h, TBpp32(kHighlight), 128);
  if (i == hoverIndex && dragSource == -1 && eyeMode == 0) row->Fill(kEyeWidth, 0, w, h, TBpp32(kHighlight), 24);
  Frame(row, 0, 0, kEyeWidth - 1, h - 1, 128);
  if (o.prop.visible) {
    Disc(row, 10, 20, 5.0, kBlack, 64);
    Disc(row, 10, 20, 2.5, kWhite, 96);
  }
  // Shows which eyes a click would change: mode 1 the hovered row, mode 2 (Shift) every other row,
  // as Shift-click in OnMouseDown flips all rows but the clicked one.
  if ((eyeMode == 1 && i == hoverRow) || (eyeMode == 2 && i != hoverRow))
    row->Fill(0, 0, kEyeWidth, h, TBpp32(kRed), 12);

  // The thumbnail is centred on (42, 20) over a checkerboard; a 32-bit one is copied, while an
  // 8-bit one is drawn in the object's colour.
  const bool colour32 = o.ThumbBpp() == 32;
  const int tw = colour32 ? o.thumb32.width : o.thumb8.width;
  const int th = colour32 ? o.thumb32.height : o.thumb8.height;
  const int tx = 42 - tw / 2;
  const int ty = 20 - th / 2;
  if (tw > 0 && th > 0) {
    row->FillChecker(tx, ty, tw, th, TBpp32(kWhite), TBpp32(kChecker), 8, 0, 0);
    CBltInfo<TBpp32> info;
    info.type = kBltNormal;
    if (colour32) {
      row->Blt(&info, tx, ty, &o.thumb32);
    } else {
      info.color = o.prop.color;
      row->Blt(&info, tx, ty, &o.thumb8);
    }
    Frame(row, tx, ty, tx + tw - 1, ty + th - 1, 128);
  }

  const int slot = ObjectIconSlot(o.prop.type);
  if (slot >= 0 && icons[slot]) row->Blt(72, 4, icons[slot]);
  DrawObjectCaption(row, 87, 4, ObjectTypeText(o), 10, false);
  DrawObjectCaption(row, 72, 20, ObjectRowName(o), 12, current);
  Frame(row, 0, 0, w - 1, h - 1, 255);

  // Colour chips sit at the right edge; a text object whose balloon has an edge gets a second
  // chip, up and to the left, in the edge colour.
  if (ObjectHasColourChip(o.prop.type)) {
    if (o.prop.type == kVectorText && o.balloon.edgePixel > 0) {
      row->Fill(w - 17, 23, 10, 10, TBpp32(kBackground));
      row->Fill(w - 16, 24, 8, 8, o.balloon.edgeColor);
    }
    row->Fill(w - 14, 26, 10, 10, TBpp32(kBackground));
    row->Fill(w - 13, 27, 8, 8, o.prop.color);
  }
}

void CMangaViewObject::UpdateViewVector(CMangaLayer* /*layer*/, TVectorList* list) {
  if (!list) return;
  const int n = list->Count();
  const int W = view.width;
  const int p = CurrentPos(list);
  const int d = DragPos(list);
  int eyeMode = 0;
  // The pointer is over the eye column (x 0 to 19): mode 1, or mode 2 while Shift is held.
  if (mouseX >= 0 && mouseX <= kEyeWidth - 1) eyeMode = Shift() ? 2 : 1;
  // Once a drag has a drop row, the rows from the source to the drop slide 10 pixels toward the
  // source. The source row is drawn faint, and a copy of it follows the pointer.
  const bool moving = dragSource != -1 && d != -1 && d != dragSource;
  // The scratch row is reallocated only when the list width changes.
  if (row_.width != W || row_.height != kRowHeight) row_.Resize(W, kRowHeight);
  bool ghost = false;
  for (int r = 0; r < n; ++r) {
    const int i = n - 1 - r;
    const int top = r * kRowHeight - BarPos();
    // Rows outside the image are skipped, but the dragged row is always drawn because the ghost
    // copy is taken from it.
    if (!view.FillTest(0, top, W, kRowHeight) && i != dragSource) continue;
    const CMangaVector* o = list->At(i);
    if (!o) continue;
    DrawRow(&row_, *o, i, list->IsSelected(i), i == list->current, p, eyeMode);
    int shift = 0;
    if (moving) {
      // Example: source 2, drop 5: rows 2 to 5 are drawn 10 pixels lower; a drop below the source
      // moves that range 10 pixels higher.
      if (d > dragSource && i >= dragSource && i <= d) shift = 10;
      if (d < dragSource && i >= d && i <= dragSource) shift = -10;
    }
    if (moving && i == dragSource) {
      ghost_.Copy(row_);
      ghost = true;
      view.Blt(0, top + shift, &row_, 64);
    } else if (o->prop.cutState) {
      view.Blt(0, top + shift, &row_, 196);
    } else {
      view.Blt(0, top + shift, &row_);
    }
  }
  // The ghost keeps the press's horizontal offset plus 50 pixels and is centred vertically on the
  // pointer.
  if (ghost) view.Blt(mouseX - downX + 50, mouseY - 20, &ghost_);
}

// ---------------------------------------------------------------- events

TFormUpdateFlag CMangaViewObject::OnMouseDown(CMangaView* v, int x, int y, bool /*left*/) {
  downX = x;
  downY = y;
  buttonDown = true;
  // The press that follows a double click is swallowed: both flags are cleared and nothing is
  // redrawn.
  if (doubleClicked) {
    doubleClicked = false;
    buttonDown = false;
    return 0;
  }
  TVectorList* list = Vectors(v);
  CMangaLayer* layer = ActiveLayer(v);
  if (!list || !layer) return 0;
  const int i = CurrentPos(list);
  // A press below the last row only redraws.
  if (i < 0) {
    UpdateView(v);
    return 0;
  }
  TFormUpdateFlag flags = fuCanvasView;
  const int n = list->Count();
  if (x < kEyeWidth) {
    // Shift-click inverts the visibility of every object except the clicked one. A plain click
    // snapshots all visibilities for a paint drag, marks the clicked row as done and flips it.
    if (Shift()) {
      for (int k = 0; k < n; ++k)
        if (k != i) list->At(k)->prop.visible = !list->At(k)->prop.visible;
    } else {
      visibleBefore.assign(static_cast<size_t>(n), false);
      visibilityDone.assign(static_cast<size_t>(n), false);
      for (int k = 0; k < n; ++k) visibleBefore[static_cast<size_t>(k)] = list->At(k)->prop.visible;
      visibilityDone[static_cast<size_t>(i)] = true;
      visibilityDrag = true;
      list->At(i)->prop.visible = !list->At(i)->prop.visible;
    }
    CursorHandle cursor = BeginWaitCursor();
    layer->UpdateNavi();
    v->AddDirty();
    v->document->Edit();
    EndWaitCursor(cursor);
    flags = fuCanvasView | fuNaviView;
  } else if (Ctrl()) {
    const bool now = !list->IsSelected(i);
    list->SetSelected(i, now);
    if (now) {
      list->current = i;
      list->selected.current = i;
    }
    list->select_adjust();
  } else if (Shift()) {
    list->select_to(i, true);
  } else {
    // Clicking the current row of a selection of two or more keeps the selection. Any other click
    // selects just that row.
    if (!(i == list->current && list->SelectedCount() >= 2)) {
      list->ClearSelection();
      list->current = i;
      list->selected.current = i;
      list->SetSelected(i, true);
      list->select_adjust();
    }
    // A reorder drag starts only on an unlocked layer.
    if (!layer->locked) {
      dragSource = i;
      dragging = true;
    }
  }
  UpdateView(v);
  return flags;
}

TFormUpdateFlag CMangaViewObject::OnMouseMove(CMangaView* v, int x, int y) {
  mouseX = x;
  mouseY = y;
  // Hover state is reset on every move and set again only for the kind of list now shown.
  hoverIndex = -1;
  hoverPanel1 = hoverPanel8 = hoverPanel32 = -1;
  TFormUpdateFlag flags = 0;
  if (TVectorList* list = Vectors(v)) {
    hoverIndex = CurrentPos(list);
    const auto k = static_cast<size_t>(hoverIndex);
    // The bits were sized at the press; the list may have changed since.
    if (visibilityDrag && hoverIndex >= 0 && k < visibilityDone.size() && !visibilityDone[k]) {
      list->At(hoverIndex)->prop.visible = !visibleBefore[k];
      visibilityDone[k] = true;
      if (CMangaLayer* layer = ActiveLayer(v)) layer->UpdateNavi();
      v->AddDirty();
      flags = fuCanvasView | fuNaviResize;
    }
  } else if (const CMangaLayer* layer = ActiveLayer(v); layer && x >= 0 && x < view.width) {
    // Without a vector list, the hover is on raster panel 0 (y 0 to 69) or 1 (y 70 to 139); a
    // 1-bit layer has only panel 0.
    const int panel = y >= 0 && y < 70 ? 0 : (y >= 70 && y < 140 ? 1 : -1);
    if (layer->type == kLayer32bpp) hoverPanel32 = panel;
    if (layer->type == kLayer8bpp) hoverPanel8 = panel;
    if (layer->type == kLayer1bpp && panel == 0) hoverPanel1 = 0;
  }
  UpdateView(v);
  return flags;
}

TFormUpdateFlag CMangaViewObject::OnMouseUp(CMangaView* v, CMangaUndo* undo, int /*x*/, int /*y*/,
                                            bool /*left*/) {
  buttonDown = false;
  TVectorList* list = Vectors(v);
  if (!list) return 0;
  TFormUpdateFlag flags = 0;
  // The drop comes from the last move's pointer position, and both indexes are checked against the
  // list before anything changes.
  const int d = DragPos(list);
  if (d != -1 && dragSource != -1 && d != dragSource && list->Valid(dragSource) && list->Valid(d)) {
    CMangaEngine* doc = v->document;
    // The undo record is pushed before the list changes. The selection bits are moved with the
    // same insert as the objects, so the selection follows them.
    if (undo) undo->PushUndoVectorInsert(doc->ActiveIndex(), d, dragSource, "Vector (Insert)");
    list->selected.insert(d, dragSource);
    list->insert(d, dragSource);
    if (CMangaLayer* layer = ActiveLayer(v)) layer->OnUpdate();
    UpdateView(v);
    v->AddDirty();
    flags = fuLayerResize | fuCanvasView | fuObjectResize | fuNaviResize;
  }
  // With a list present, drag and paint state are cleared on every release, whether or not a move
  // happened.
  dragSource = -1;
  dragging = false;
  visibilityDrag = false;
  return flags;
}

int CMangaViewObject::OnDoubleClick(CMangaView* v) {
  // In the eye column, the OnMouseDown call below sees the flag just set, so it only clears the
  // flag. The next real press is then handled, not swallowed. Elsewhere the flag stays set.
  doubleClicked = true;
  if (mouseX < kEyeWidth) {
    OnMouseDown(v, mouseX, mouseY, true);
    return -1;
  }
  return CurrentPos(Vectors(v));
}

}  // namespace sarn
