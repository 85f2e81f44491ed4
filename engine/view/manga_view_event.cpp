/*
 * Turns window and command events into changes of the view's zoom, centre, rotation and mirror,
 * and draws the selection's marching ants. Each zoom path reads an image point before changing
 * zoom, then places that point back at the same screen spot before UpdateView. Rotation changes
 * take UpdateViewRot only when the view was rotated both before and after, and a full UpdateView
 * otherwise. OnAnts writes short outlines straight to the window and long ones into the saved
 * picture, and antsOnWindow_ records which was done so the next tick can erase window pixels that
 * nothing covers.
 */
#include "engine/view/manga_view_event.h"

#include "engine/draw/trunc_int.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/view/ants_draw.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "engine/view/view_presenter.h"

namespace sarn {

// Wraps by at most one turn each way: inputs in [-2π, 4π) land in [0, 2π). For example, -0.5 gives
// about 5.783, and 7.0 gives about 0.717.
double NormalizeRotOnce(double angle) {
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  if (angle < 0.0) angle += kTwoPi;
  if (angle >= kTwoPi) angle -= kTwoPi;
  return angle;
}

void CMangaViewEvent::OnResize(int w, int h) {
  // Nothing is resized until a display buffer exists.
  if (!view->displayBuffer) return;
  view->ResizeView(w, h);
  view->ResizeScrollBar();
}

void CMangaViewEvent::OnCenter(ViewWindow hwnd, double ix, double iy) {
  view->SetViewCenter(ix, iy);
  view->UpdateView(hwnd);
}

// Puts image point (ix, iy) at client point (cx, cy).
void CMangaViewEvent::OnMove(ViewWindow hwnd, double ix, double iy, int cx, int cy) {
  view->SetViewAt(ix, iy, cx, cy);
  view->UpdateView(hwnd);
}

// Same placement as OnMove, but the update redraws only the guides and display parts of the update
// state.
void CMangaViewEvent::OnMoveNA(ViewWindow hwnd, double ix, double iy, int cx, int cy) {
  view->SetViewAt(ix, iy, cx, cy);
  CUpdateViewState st;
  st.guides = st.display = true;
  view->UpdateView(hwnd, st);
}

// Clamps into [0, width] x [0, height]; with no document both end up at 0.
void CMangaViewEvent::ClampToCanvas(double* ix, double* iy) const {
  const double W = view->document ? view->document->width : 0.0;
  const double H = view->document ? view->document->height : 0.0;
  *ix = std::clamp(*ix, 0.0, W);
  *iy = std::clamp(*iy, 0.0, H);
}

// The centre is read before the zoom changes and restored after it, so the same image point,
// clamped onto the canvas, stays centred.
void CMangaViewEvent::ZoomAboutCenter(ViewWindow hwnd, TZoomStep step) {
  double ix = 0.0;
  double iy = 0.0;
  view->GetViewCenter(&ix, &iy);
  ClampToCanvas(&ix, &iy);
  if (step == TZoomStep::kIn) {
    view->info->ZoomIn();
  } else {
    view->info->ZoomOut();
  }
  view->SetViewCenter(ix, iy);
  view->UpdateView(hwnd);
}

void CMangaViewEvent::ZoomAboutPoint(ViewWindow hwnd, int x, int y, TZoomStep step) {
  // The zoomCenter setting makes cursor zooms act like centre zooms.
  if (view->document && view->document->system && view->document->system->zoomCenter) {
    ZoomAboutCenter(hwnd, step);
    return;
  }
  double ix = 0.0;
  double iy = 0.0;
  // The image point under the cursor is read before zooming and put back under (x, y) afterward.
  view->ClientToImage(x, y, &ix, &iy);
  ClampToCanvas(&ix, &iy);
  if (step == TZoomStep::kIn) {
    view->info->ZoomIn();
  } else {
    view->info->ZoomOut();
  }
  view->SetViewAt(ix, iy, x, y);
  view->UpdateView(hwnd);
}

void CMangaViewEvent::OnZoomIn(ViewWindow hwnd) { ZoomAboutCenter(hwnd, TZoomStep::kIn); }
void CMangaViewEvent::OnZoomOut(ViewWindow hwnd) { ZoomAboutCenter(hwnd, TZoomStep::kOut); }
void CMangaViewEvent::OnZoomIn(ViewWindow hwnd, int x, int y) { ZoomAboutPoint(hwnd, x, y, TZoomStep::kIn); }
void CMangaViewEvent::OnZoomOut(ViewWindow hwnd, int x, int y) {
  ZoomAboutPoint(hwnd, x, y, TZoomStep::kOut);
}

void CMangaViewEvent::OnZoom(ViewWindow hwnd, double z) {
  double ix = 0.0;
  double iy = 0.0;
  view->GetViewCenter(&ix, &iy);
  ClampToCanvas(&ix, &iy);
  view->info->SetZoom(z);
  view->SetViewCenter(ix, iy);
  view->UpdateView(hwnd);
}

// Fits the document to the client area, less the rulers, and returns early if less than 10 pixels
// remain either way. For an 800 x 600 area and an unrotated 1000 x 1500 document, the zoom is
// min(0.8, 0.4) * 0.99 = 0.396.
void CMangaViewEvent::OnZoomAdjust() {
  if (!view->document) return;
  const bool rulers = view->document->system && view->document->system->rulerShow;
  int aw = view->ClientWidth();
  int ah = view->ClientHeight();
  if (rulers) {
    aw -= CMangaView::kRulerSize;
    ah -= CMangaView::kRulerSize;
  }
  if (aw < 10 || ah < 10) return;
  double cw = view->document->width;
  double ch = view->document->height;
  if (view->info->rot != 0.0) {
    double rw = 0.0;
    double rh = 0.0;
    const NRECT box(0, 0, view->document->width, view->document->height);
    // When rotated, the turned document's bounding size is fitted instead, truncated after adding
    // 1.
    MinRotRect(&box, view->info->rot, &rw, &rh);
    cw = TruncInt(rw + 1.0);
    ch = TruncInt(rh + 1.0);
  }
  view->info->SetZoom(std::min(aw / cw, ah / ch) * 0.99);
  view->DisposeScrollCache();
  view->SetViewCenter();
  // With rulers on, the view is shifted 10 pixels each way after recentring.
  if (rulers) view->info->AddView(10.0, 10.0);
}

void CMangaViewEvent::OnSetRot(ViewWindow hwnd, double angle, bool /*ignored*/, bool noQuick) {
  angle = NormalizeRotOnce(angle);
  const double old = view->info->rot;
  view->info->SetRot(angle);
  // The quick rotated redraw needs a non-zero angle both before and after, and noQuick false; the
  // third argument is never read.
  if (old != 0.0 && view->info->rot != 0.0 && !noQuick) {
    view->UpdateViewRot(hwnd);
  } else {
    view->UpdateView(hwnd);
  }
}

void CMangaViewEvent::OnAddRot(ViewWindow hwnd, double delta) {
  const double old = view->info->rot;
  view->info->SetRot(NormalizeRotOnce(old + delta));
  if (old != 0.0 && view->info->rot != 0.0) {
    view->UpdateViewRot(hwnd);
  } else {
    view->UpdateView(hwnd);
  }
}

void CMangaViewEvent::OnClearRotMirror(ViewWindow hwnd) {
  view->ResetMargin();
  view->info->SetRot(0.0);
  view->info->mirrorX = 1.0;
  view->UpdateView(hwnd);
}

void CMangaViewEvent::OnReverse(ViewWindow hwnd) {
  view->ResetMargin();
  view->info->mirrorX = -view->info->mirrorX;
  view->UpdateView(hwnd);
}

// Returns false when there is no selection outline to show, and true otherwise, including when the
// display mode hides the ants. antsBuffered is 1 only after the saved-picture path.
bool CMangaViewEvent::OnAnts(ViewWindow hwnd, int phase, int ox, int oy, bool force, bool keepSaved) {
  antsBuffered = 0;
  // Ants drawn straight onto the window by an earlier tick go whenever nothing
  // replaces them (selection gone, ants switched off), so none are left behind.
  auto clearWindow = [&] {
    if (antsOnWindow_) ViewPresenter().DrawPixels(hwnd, {});
    antsOnWindow_ = false;
  };
  CMangaEngine* doc = view->document;
  if (!doc || !doc->system) return false;
  CMangaSelect* sel = doc->ActiveSelect();
  if (!sel || !doc->system->selectShow || sel->ants.Count() == 0 || view->floating->Transforming() ||
      doc->system->selectPen) {
    clearWindow();
    return false;
  }
  const int mode = doc->system->selectDisplay;
  // Only display modes 1 and 3 show ants, unless force is set.
  if (mode != 1 && mode != 3 && !force) {
    clearWindow();
    return true;
  }
  // The outline's mapping follows the view; (x, y) is where mask point (0, 0) shows,
  // moved by the selection's drag offset.
  double cx = 0.0, cy = 0.0;
  view->ImageToClient(ox, oy, &cx, &cy);
  const int x = TruncInt(cx);
  const int y = TruncInt(cy);
  CAnts& ants = sel->ants;
  const int cw = view->ClientWidth();
  const int ch = view->ClientHeight();
  const int ruler = doc->system->rulerShow ? CMangaView::kRulerSize : 0;
  // The ants are clipped inside the ruler strips when the rulers are shown.
  ants.clipRect = NRECT(ruler, ruler, cw - ruler, ch - ruler);
  ants.offsetX = 0;
  ants.offsetY = 0;
  ants.angle = -view->info->rot;
  ants.scale = view->info->zoom;
  ants.mirrored = view->info->UseMirror();
  const auto ph = static_cast<unsigned long>(phase);
  // Long outlines go through the saved picture, short ones straight to the window.
  if (ants.Count() > kDirectAntsMax) {
    antsBuffered = 1;
    antsOnWindow_ = false;  // the whole picture shown below covers them
    // With keepSaved, the ants go on a copy so savedViewBuffer keeps its picture; otherwise it is
    // first refreshed from displayBuffer and then drawn on.
    if (keepSaved) {
      CImageViewWin32 temp(view->savedViewBuffer->width, view->savedViewBuffer->height);
      temp.Copy(view->savedViewBuffer.get());
      PutRegionFast(ants, &temp, ph, 0xFFFFFFFF, 0xFF000000, x, y);
      view->PushDisplay(hwnd, &temp);
    } else {
      view->savedViewBuffer->Copy(view->displayBuffer.get());
      PutRegionFast(ants, view->savedViewBuffer.get(), ph, 0xFFFFFFFF, 0xFF000000, x, y);
      view->PushDisplay(hwnd, view->savedViewBuffer.get());
    }
    return true;
  }
  // Pixels are gathered through the callback and sent in one call; antsOnWindow_ is set only if
  // any pixel was drawn, so the next tick knows to erase them.
  std::vector<TWindowPixel> pixels;
  PutRegion(
      ants,
      [&](int px, int py, unsigned long c) { pixels.push_back({px, py, static_cast<uint32_t>(c)}); }, ph,
      0xFFFFFF, 0x000000, x, y);
  ViewPresenter().DrawPixels(hwnd, pixels);
  antsOnWindow_ = !pixels.empty();
  return true;
}

}  // namespace sarn
