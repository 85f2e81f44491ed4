/*
 * Draws the 3D object list into an off-screen image and turns mouse events into selection,
 * visibility toggles and drag reordering. Rows are stacked from the last object at the top to the
 * first at the bottom, offset by the scroll bar position. The mouse handlers store press and
 * pointer positions relative to left and top. IndexAt and DragPos map those positions through the
 * bar position to object indices. UpdateView paints each visible row through one reused row image
 * and then shows the whole image in the window.
 */
#include "engine/3d/manga_view_list_3d.h"

#include <cstdlib>

#include "engine/3d/object_3d_caption.h"
#include "engine/draw/circle_info.h"
#include "engine/draw/draw_line.h"
#include "engine/draw/fill_circle_flat.h"
#include "engine/raster/blt_info.h"
#include "engine/util/scroll_bar_fit.h"
#include "engine/util/system.h"
#include "engine/util/ui_color.h"

namespace sarn {

namespace {

constexpr TBpp32 kList3DBlack{0xFF000000u};
constexpr TBpp32 kList3DWhite{0xFFFFFFFFu};
constexpr TBpp32 kList3DGrey{0xFF808080u};
constexpr TBpp32 kList3DRed{0xFFFF0000u};

// The right and bottom edges are clamped to at least 1. The side lines skip the corner pixels the
// horizontal lines already drew, so no corner is blended twice.
void FrameList3D(CImage32* image, int w, int h, uint8_t op) {
  const int r = w - 1 < 1 ? 1 : w - 1;
  const int b = h - 1 < 1 ? 1 : h - 1;
  DrawLine(image, 0, 0, r, 0, kList3DBlack, op);
  DrawLine(image, 0, b, r, b, kList3DBlack, op);
  DrawLine(image, 0, 1, 0, b - 1, kList3DBlack, op);
  DrawLine(image, r, 1, r, b - 1, kList3DBlack, op);
}

// The disc is centred at (10, 20) in the eye column at the row's left, the column enclosed by the
// frame lines at x 0 and 19.
void EyeDisc3D(CImage32* row, double radius, TBpp32 colour, int opacity) {
  CCircleInfo<TBpp32> info;
  info.colour = colour;
  info.opacity = static_cast<uint8_t>(opacity);
  info.antialias = true;
  info.subsample = 5;
  info.stepX = 1;
  info.stepY = 1;
  info.destinationAlpha = true;
  FillCircleAA(row, 10.0, 20.0, radius, &info);
}

// The icon slot of a kind: 0 camera .. 5 mesh; -1 for kinds without an icon.
int IconSlot3D(TPrimitive3D kind) {
  switch (kind) {
    case kPrimitive3DCamera: return 0;
    case kPrimitive3DBox: return 1;
    case kPrimitive3DPlaneXZ: return 2;
    case kPrimitive3DRoof: return 3;
    case kPrimitive3DStairway: return 4;
    case kPrimitive3DObj: return 5;
    default: return -1;
  }
}

}  // namespace

// Indices outside 0..5, the range IconSlot3D returns, are ignored.
void CMangaViewList3D::SetLayerIcon(const CImage32* icon, int i) {
  if (i >= 0 && i <= 5) icons[i] = icon;
}

int CMangaViewList3D::BarPos() const { return scrollBar ? scrollBar->State().position : 0; }

// The bar is refitted to Count() rows in the new height before the repaint, so BarPos already
// reads the refitted position.
void CMangaViewList3D::OnResize(ViewWindow hwnd, int w, int h) {
  image.Resize(w, h);
  if (scrollBar) {
    TScrollBarState state = scrollBar->State();
    FitScrollBar(&state, Count(), kRowHeight, h);
    ForceScrollBar(&state);
    scrollBar->SetState(state);
  }
  UpdateView(hwnd);
}

// Row r from the top holds index Count()-1-r. For example, with 5 objects, a row height of 40 and
// the bar at 0, y = 90 gives r = 2 and index 2.
int CMangaViewList3D::IndexAt(int /*x*/, int y) const {
  if (y < 0 || y >= image.height) return -1;
  const int yy = y + BarPos();
  // A yy just below zero truncates to row 0 under integer division, so it still hits the top row.
  if (yy < -(kRowHeight - 1)) return -1;
  const int r = yy / kRowHeight;
  if (r >= Count()) return -1;
  return Count() - 1 - r;
}

// There is no drop target while CurrentPos equals dragSource, before the pointer has moved 20
// pixels vertically from the press, or while the pointer is outside the image.
int CMangaViewList3D::DragPos() const {
  if (CurrentPos() == dragSource) return -1;
  if (std::abs(lastY - downY) < 20 || lastY < 0 || lastY >= image.height) return -1;
  // Half a row back towards the press decides.
  const int yy = lastY + BarPos() + (lastY < downY ? 20 : -20);
  if (yy < -(kRowHeight - 1)) return -1;
  const int r = yy / kRowHeight;
  if (r >= Count()) return -1;
  return Count() - 1 - r;
}

void CMangaViewList3D::DrawRow(CImage32* row, int i, int eyeMode, int underPointer) {
  const CObject3D* o = list->At(i);
  const int w = row->width;
  const bool current = i == list->current;
  row->Fill(kList3DWhite);
  if (current) row->Fill(kEyeWidth, 0, w, kRowHeight, UIColorHighlight(), 128);
  if (i == hover && dragSource == -1 && eyeMode == 0) {
    row->Fill(kEyeWidth, 0, w, kRowHeight, UIColorHighlight(), 24);
  }
  DrawLine(row, 0, 0, 19, 0, kList3DBlack, 128);
  DrawLine(row, 0, 39, 19, 39, kList3DBlack, 128);
  DrawLine(row, 0, 1, 0, 38, kList3DBlack, 128);
  DrawLine(row, 19, 1, 19, 38, kList3DBlack, 128);
  const bool camera = o->type == kPrimitive3DCamera;
  if (o->visible) {
    // Cameras get a quarter of the opacity: 64*64/255 is 16 and 96*64/255 is 24.
    EyeDisc3D(row, 5.0, kList3DBlack, camera ? 64 * 64 / 255 : 64);
    EyeDisc3D(row, 2.5, kList3DWhite, camera ? 96 * 64 / 255 : 96);
  }
  // eyeMode 1 tints only the row under the pointer, and eyeMode 2 tints every other row; this
  // matches what a press in the eye column toggles without and with ctrl.
  if ((eyeMode == 1 && i == underPointer) || (eyeMode == 2 && i != underPointer)) {
    row->Fill(0, 0, kEyeWidth, kRowHeight, kList3DRed, 12);
  }
  const int slot = IconSlot3D(o->type);
  if (slot >= 0 && icons[slot]) {
    CBltInfo<TBpp32> info;
    info.type = kBltNormal;
    row->Blt(&info, 28, 5, icons[slot]);
  }
  text_.Draw(row, 44, 5, Object3DCaption(*o), 12, false, kList3DBlack);
  text_.Draw(row, 28, 21, Object3DListName(*o), 14, current, kList3DBlack);
  FrameList3D(row, w, kRowHeight, 255);
}

void CMangaViewList3D::UpdateView(ViewWindow hwnd) {
  image.Fill(kList3DGrey);
  if (list) {
    const int w = image.width;
    const int p = BarPos();
    const int count = Count();
    int eyeMode = 0;
    // eyeMode is taken from the last pointer x, so the tint follows the pointer while it is inside
    // the 20-pixel eye column.
    if (lastX >= 0 && lastX <= 19) eyeMode = keys.ctrl ? 2 : 1;
    const int underPointer = CurrentPos();
    const int drop = DragPos();
    const bool dragShown = dragSource != -1 && drop != -1 && drop != list->current;
    bool haveDragImage = false;
    // The row image is resized only when the list width changes, so repaints reuse it.
    if (row_.width != w || row_.height != kRowHeight) row_.Resize(w, kRowHeight);
    for (int r = 0; r < count; ++r) {
      const int y = kRowHeight * r - p;
      if (y + kRowHeight <= 0 || y >= image.height) continue;
      const int i = count - 1 - r;
      DrawRow(&row_, i, eyeMode, underPointer);
      if (dragShown && i == dragSource) {
        // The dragged row stays in place, faded; its picture follows the pointer.
        dragImage_.Resize(w, kRowHeight);
        dragImage_.Blt(0, 0, &row_);
        haveDragImage = true;
        row_.Fill(kList3DWhite);
        row_.Blt(0, 0, &dragImage_, 64);
      }
      const CObject3D* o = list->At(i);
      // The colour swatch is drawn after any fade, so it keeps full strength even on the dragged
      // row.
      if (o->type != kPrimitive3DCamera) {
        row_.Fill(w - 16, 24, 12, 12, kList3DGrey);
        row_.Fill(w - 15, 25, 10, 10, o->color);
      }
      int shift = 0;
      if (dragShown) {
        // Rows from the dragged index to the drop index, inclusive, are drawn 10 pixels lower when
        // the drop index is higher. They are drawn 10 pixels higher when it is lower, which opens
        // a gap at the drop point.
        if (drop > dragSource && dragSource <= i && i <= drop) shift = 10;
        if (drop < dragSource && drop <= i && i <= dragSource) shift = -10;
      }
      image.Blt(0, y + shift, &row_);
    }
    // The dragged picture is drawn last, so it lies over every row. It is offset by the pointer's
    // horizontal travel plus 50 and placed with its top 20 above the pointer.
    if (dragShown && haveDragImage) image.Blt(50 + lastX - downX, lastY - 20, &dragImage_);
  }
  if (hwnd) image.Display(hwnd, left, top);
}

// A left press in the label area selects only that row and loads a camera row's saved viewpoint
// into the scene camera. It also starts a drag from that row. In the eye column, ctrl flips every
// other non-camera object, and otherwise only the pressed object flips.
int CMangaViewList3D::OnMouseDown(ViewWindow hwnd, int x, int y, TButtonType b) {
  downX = x - left;
  downY = y - top;
  if (downX < 0) return 0;
  if (ignorePress) {
    ignorePress = false;
    return 0;
  }
  const int i = CurrentPos();
  if (list && i >= 0 && b == kButton3DLeft) {
    CObject3D* o = list->At(i);
    if (downX > 19) {
      if (i != list->current) {
        CursorHandle cursor = BeginWaitCursor();
        list->SelectOnly(i);
        EndWaitCursor(cursor);
      }
      if (o->type == kPrimitive3DCamera && scene) scene->camera.Set(o->camera);
      dragSource = i;
    } else if (keys.ctrl) {
      for (int k = 0; k < list->Count(); ++k) {
        CObject3D* other = list->At(k);
        if (k != i && other->type != kPrimitive3DCamera) other->visible = !other->visible;
      }
    } else if (o->type != kPrimitive3DCamera) {
      o->visible = !o->visible;
    }
  }
  UpdateView(hwnd);
  return 0;
}

int CMangaViewList3D::OnMouseMove(int x, int y) {
  lastX = x - left;
  lastY = y - top;
  hover = CurrentPos();
  return 0;
}

// A drag moves the selection list in step with the objects, then copies the list's current into
// it. dragSource is cleared on every release, whether or not anything moved.
int CMangaViewList3D::OnMouseUp(ViewWindow hwnd, int /*x*/, int /*y*/, TButtonType /*b*/) {
  const int d = DragPos();
  if (d != -1) {
    if (list && dragSource != -1 && dragSource != d) {
      CursorHandle cursor = BeginWaitCursor();
      list->insert(d, dragSource);
      list->selected.insert(d, dragSource);
      list->selected.current = list->current;
      EndWaitCursor(cursor);
    }
    UpdateView(hwnd);
  }
  dragSource = -1;
  return 0;
}

// Over the label area the row index goes back to the caller. Over the eye column the replayed
// press meets ignorePress already set, so it only records the press point and clears the flag.
int CMangaViewList3D::OnDoubleClick(ViewWindow hwnd) {
  ignorePress = true;
  if (lastX >= kEyeWidth) return CurrentPos();
  OnMouseDown(hwnd, lastX + left, lastY + top, kButton3DLeft);
  return -1;
}

}  // namespace sarn
