/*
 * Keeps the window-side picture of one document: the display, saved-view and margin buffers, the
 * brush cursor image and the scroll cache, with the mapping between client and image coordinates.
 * ResizeView records the client size, then FitBuffers remakes whatever no longer fits. Whenever a
 * buffer is remade or cannot be had, redrawPending_ is set so the next update draws the whole
 * picture. The feature switches read the system settings of the document given to Initialize at
 * each call. Dirty marks go both to the merged image and to the scroll cache, and buffers reach
 * the window through ViewPresenter.
 */
#include "engine/view/manga_view.h"
#include "engine/draw/trunc_int.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_system.h"
#include "engine/draw/circle_info.h"
#include "engine/draw/draw_line.h"
#include "engine/draw/fill_circle_flat.h"
#include "engine/util/angle.h"
#include "engine/util/memory_shortage.h"
#include "engine/view/manga_view_aux.h"
#include "engine/view/manga_view_draw.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "engine/view/view_presenter.h"

namespace sarn {

// Every buffer starts at 1 x 1, so each buffer pointer holds an object from the start and later
// code resizes rather than creates.
CMangaView::CMangaView()
    : info(std::make_unique<CMangaViewInfo>(this)),
      aux(std::make_unique<CMangaViewAux>(this)),
      floating(std::make_unique<CMangaViewFloating>(this)),
      draw(std::make_unique<CMangaViewDraw>(this)),
      filter(std::make_unique<CMangaViewFilter>(this)),
      event(std::make_unique<CMangaViewEvent>(this)),
      displayBuffer(std::make_unique<CImageViewWin32>(1, 1)),
      savedViewBuffer(std::make_unique<CImageViewWin32>(1, 1)),
      marginBuffer(std::make_unique<CImageViewWin32>(1, 1)),
      stretchImage(std::make_unique<CImage32>(1, 1)),
      brushCursorImage(1, 1) {
  brushCursorImage.Fill(TBpp32(0u));
}

CMangaView::~CMangaView() { sc.ClearScrollCache(); }

// With no document or no system the saved view counts as on, while the other switches count as
// off.
bool CMangaView::SavedViewOn() const { return !document || !document->system || document->system->savedView; }
bool CMangaView::RotFastPathOn() const {
  return document && document->system && document->system->rotFastPath;
}
bool CMangaView::ScrollCacheOn() const {
  return document && document->system && document->system->scrollCache;
}
bool CMangaView::MultiThreadOn() const {
  return document && document->system && document->system->multiThread;
}
bool CMangaView::RulerShown() const { return document && document->system && document->system->rulerShow; }

namespace {

// Puts a w x h window buffer in place of `buffer`, made aside first: when it cannot
// be had the old one stays, picture and all, and the result is false. `remade` is
// set when the buffer is not the one that held the picture.
bool FitWindowBuffer(std::unique_ptr<CImageViewWin32>& buffer, int w, int h, bool* remade) {
  // The early return leaves *remade as the caller set it; a failed allocation leaves buffer
  // untouched.
  if (buffer && buffer->HasSurface() && buffer->width == w && buffer->height == h) return true;
  *remade = true;
  std::unique_ptr<CImageViewWin32> fresh(new (std::nothrow) CImageViewWin32(w, h));
  if (!fresh || !fresh->HasSurface()) return false;
  buffer = std::move(fresh);
  return true;
}

}  // namespace

void CMangaView::ResizeView(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  // The client size is the view's geometry whether or not its buffers can be had
  // now: the view keeps its place and zoom, and what is missing is made by the next
  // update that has the memory.
  clientWidth = w;
  clientHeight = h;
  FitBuffers();
  if (ScrollCacheOn()) {
    const int mw = RotFastPathOn() ? w + kMarginSize : 1;
    const int mh = RotFastPathOn() ? h + kMarginSize : 1;
    // A table that cannot be had leaves none: every tile is then drawn uncached.
    ShortageSafe([&] {
      // The table size grows with the margin sides: mw 1024 and mh 512 give (4 * 6 + 12) * (2 + 2)
      // = 144. With the fast rotation path off both are 1, giving 24.
      sc.InitScrollCache(((mw / 256) * 6 + 12) * ((mh / 256) + 2));
      return true;
    }, false);
  }
}

bool CMangaView::FitBuffers() {
  const int w = clientWidth;
  const int h = clientHeight;
  // The rulers are resized only when their sides differ, and the view counts as fitted only if
  // they took the new size.
  bool fitted = aux->rulerH.width == w && aux->rulerV.height == h;
  if (!fitted) {
    aux->ResizeRuler(w, h);
    fitted = aux->rulerH.width == w && aux->rulerV.height == h;
  }
  // A buffer made anew holds no picture yet: the next update draws all of it.
  bool remade = false;
  // The call stands before && fitted so that each later buffer is still fitted after an earlier
  // one failed.
  fitted = FitWindowBuffer(displayBuffer, w, h, &remade) && fitted;
  if (RotFastPathOn()) {
    fitted = FitWindowBuffer(marginBuffer, w + kMarginSize, h + kMarginSize, &remade) && fitted;
  } else {
    marginBuffer->Resize(1, 1);
  }
  if (SavedViewOn()) fitted = FitWindowBuffer(savedViewBuffer, w, h, &remade) && fitted;
  if (remade || !fitted) redrawPending_ = true;
  return fitted;
}

// Reports the client size, then drops the scroll cache and every picture buffer to 1 x 1. The
// client size, rulers and brush cursor image stay, so FitBuffers can remake the buffers at the
// same size.
void CMangaView::ArrangeHeapBeforeSave(int* w, int* h) {
  if (w) *w = clientWidth;
  if (h) *h = clientHeight;
  sc.ClearScrollCache();
  // The picture goes with the buffers: the first update after the save draws it all.
  redrawPending_ = true;
  displayBuffer->Resize(1, 1);
  marginBuffer->Resize(1, 1);
  savedViewBuffer->Resize(1, 1);
  stretchImage->Resize(1, 1);
  shownImage.Resize(1, 1);
}

// ---- geometry

void CMangaView::GetViewCenter(double* ix, double* iy) const {
  ClientToImage(clientWidth * 0.5, clientHeight * 0.5, ix, iy);
}

// Without UseRM the mapping is left to info. Otherwise the point is taken from the client centre,
// mirrored, rotated by rot, moved by the view offset and divided by zoom. Example: client 800 x
// 600, document 1000 x 800, zoom 2, no rotation, mirroring or offset: client (500, 300) gives
// image (550, 400).
void CMangaView::ClientToImage(double cx, double cy, double* ix, double* iy) const {
  if (!info->UseRM()) {
    info->ClientToImage(cx, cy, ix, iy);
    return;
  }
  const double W = document ? document->width : 0.0;
  const double H = document ? document->height : 0.0;
  const double a = (cx - clientWidth * 0.5) * info->mirrorX;
  const double b = (cy - clientHeight * 0.5) * info->mirrorY;
  double c, s;
  CosSin(info->rot, &c, &s);
  if (ix) *ix = W * 0.5 + (a * c - b * s - info->viewX) / info->zoom;
  if (iy) *iy = H * 0.5 + (a * s + b * c - info->viewY) / info->zoom;
}

// Undoes ClientToImage when the mirror factors are 1 or -1: image (550, 400) gives back client
// (500, 300) in the example there.
void CMangaView::ImageToClient(double ix, double iy, double* cx, double* cy) const {
  if (!info->UseRM()) {
    info->ImageToClient(ix, iy, cx, cy);
    return;
  }
  const double W = document ? document->width : 0.0;
  const double H = document ? document->height : 0.0;
  const double a = (ix - W * 0.5) * info->zoom + info->viewX;
  const double b = (iy - H * 0.5) * info->zoom + info->viewY;
  double c, s;
  CosSin(info->rot, &c, &s);
  if (cx) *cx = clientWidth * 0.5 + (a * c + b * s) * info->mirrorX;
  if (cy) *cy = clientHeight * 0.5 + (-a * s + b * c) * info->mirrorY;
}

// The offset (W / 2 - ix) * zoom makes ClientToImage of the client centre return (ix, iy) at any
// rotation, since a and b are 0 there.
void CMangaView::SetViewCenter(double ix, double iy) {
  const double W = document ? document->width : 0.0;
  const double H = document ? document->height : 0.0;
  info->SetView((W * 0.5 - ix) * info->zoom, (H * 0.5 - iy) * info->zoom);
}

void CMangaView::SetViewCenter() { info->SetView(0.0, 0.0); }

// The point is centred first, then the rotated distance of (cx, cy) from the client centre is
// added, so that ClientToImage(cx, cy) returns (ix, iy). With mirroring, cx is counted from the
// right side.
void CMangaView::SetViewAt(double ix, double iy, int cx, int cy) {
  const double W = document ? document->width : 0.0;
  const double H = document ? document->height : 0.0;
  info->SetView(0.0, 0.0);
  info->AddView((W * 0.5 - ix) * info->zoom, (H * 0.5 - iy) * info->zoom);
  const double u = (info->UseMirror() ? clientWidth - cx : cx) - clientWidth * 0.5;
  const double v = cy - clientHeight * 0.5;
  double c, s;
  CosSin(info->rot, &c, &s);
  info->AddView(u * c - v * s, v * c + u * s);
}

void CMangaView::ImageToView(double x, double y, double s, const NRECT& r, double* vx, double* vy) {
  if (vx) *vx = x * s - r.x * s;
  if (vy) *vy = y * s - r.y * s;
}

// Uses info's mapping even when UseRM is set. A top-left at image x -20 with zoom 2 and client
// width 800 gives w 400, then x 0 and w 380. w and h are then held to the document size.
NRECT CMangaView::ShownClient() const {
  double fx = 0.0;
  double fy = 0.0;
  info->ClientToImage(0.0, 0.0, &fx, &fy);
  int x = TruncInt(fx);
  int y = TruncInt(fy);
  int w = TruncInt(clientWidth * (1.0 / info->zoom));
  int h = TruncInt(clientHeight * (1.0 / info->zoom));
  if (x < 0) {
    w += x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    y = 0;
  }
  if (document) {
    w = std::min(w, document->width);
    h = std::min(h, document->height);
  }
  return NRECT(x, y, w, h);
}

void CMangaView::ImageToViewRange(int x, int y, int w, int h, bool rotated, double s, int* ox, int* oy,
                                  int* ow, int* oh) const {
  double cx = 0.0;
  double cy = 0.0;
  ImageToClient(x + 0.5 * w, y + 0.5 * h, &cx, &cy);
  if (rotated) {
    // A square whose side is the longer side times s times the square root of 2, plus 2, holds the
    // area at any rotation: 100 x 50 at s 1 gives 143.
    const int side = TruncInt(std::max(w, h) * s * 1.4142135623730951 + 2.0);
    *ox = TruncInt(cx - side / 2);
    *oy = TruncInt(cy - side / 2);
    *ow = *oh = side;
  } else {
    // Unrotated, one pixel is added on each side: w 100 at s 1.5 gives width 152, starting at cx -
    // 76.
    const double ww = w * s;
    const double hh = h * s;
    *ox = TruncInt(cx - TruncInt(ww * 0.5) - 1.0);
    *oy = TruncInt(cy - TruncInt(hh * 0.5) - 1.0);
    *ow = TruncInt(ww) + 2;
    *oh = TruncInt(hh) + 2;
  }
}

// Above zoom 1 the zoom is split into cz from PreStretchOf and mz = z / cz, whose product is z;
// otherwise the given pair stays. Both values are also stored in drawScale and residualScale.
void CMangaView::GetCzMz(double& cz, double& mz, double cz0, double mz0, double z) {
  cz = cz0;
  mz = mz0;
  if (z > 1.0) {
    cz = PreStretchOf(z);
    mz = z / cz;
  }
  drawScale = cz;
  residualScale = mz;
}

// ---- dirty marking

void CMangaView::AddDirty() {
  if (document && document->merged) document->merged->AddDirty();
  sc.ClearScrollCache();
}

void CMangaView::DropCacheOnTintChange() {
  uint64_t look = 0;
  if (document && document->system) {
    const CMangaSystem& s = *document->system;
    if (s.selectPen) {
      // The key holds the mode tag from bit 40, the alpha from bit 32 and the colour word below
      // it. The quick mask takes precedence over the select colour, and no tint gives 0; the cache
      // is dropped only when the key changes.
      look = (uint64_t{2} << 40) | (uint64_t{s.quickMaskAlpha} << 32) | s.quickMaskColor.Word();
    } else if (s.selectDisplay == 2 || s.selectDisplay == 3) {
      look = (uint64_t{1} << 40) | (uint64_t{s.selectColorAlpha} << 32) | s.selectColor.Word();
    }
  }
  if (look == tintLook_) return;
  tintLook_ = look;
  sc.ClearScrollCache();
}

void CMangaView::AddDirty(int x, int y, int w, int h) {
  if (document && document->merged) document->merged->AddDirty(x, y, w, h);
  sc.ClearScrollCache(x, y, w, h);
}

// ---- brush cursor

void CMangaView::UpdateBrushCursor(int d) {
  // Diameters outside 2 to 511 turn the cursor off. The image is d + 2 on a side and is redrawn
  // only when that side changes: d 20 gives 22 x 22 with centre (10, 10) and radius 10.
  if (d < 2 || d > 511) {
    cursorOn = false;
    brushCursorImage.Resize(1, 1);
    brushCursorImage.Fill(TBpp32(0u));
    return;
  }
  cursorOn = true;
  if (brushCursorImage.width == d + 2) return;
  brushCursorImage.Resize(d + 2, d + 2);
  brushCursorImage.Fill(TBpp32(0u));
  DrawBrushCursor(&brushCursorImage, TruncInt(d * 0.5), TruncInt(d * 0.5), d * 0.5);
}

void CMangaView::DrawBrushCursor(CImage32* img, int cx, int cy, double r) {
  if (!img) return;
  // Above radius 4, two circle outlines are drawn: white at r - 1 inside black at r. Smaller
  // cursors are a filled black disc under a white one of radius r - 1, leaving a black ring one
  // pixel wide.
  if (r > 4.0) {
    DrawLineCircle(img, cx, cy, TruncInt(r - 1.0), TBpp32(0xFFFFFFFFu), 255);
    DrawLineCircle(img, cx, cy, TruncInt(r), TBpp32(0xFF000000u), 255);
  } else {
    CCircleInfo<TBpp32> black;
    black.colour = TBpp32(0xFF000000u);
    black.opacity = 255;
    FillCircleAA(img, static_cast<double>(cx), static_cast<double>(cy), r, &black);
    CCircleInfo<TBpp32> white;
    white.colour = TBpp32(0xFFFFFFFFu);
    white.opacity = 255;
    FillCircleAA(img, static_cast<double>(cx), static_cast<double>(cy), r - 1.0, &white);
  }
}

void CMangaView::DisplayBrushSize(ViewWindow hwnd, bool local, bool withSecond, int dx, int dy) {
  const int mx = event->pointerX;
  const int my = event->pointerY;
  const int cw2 = brushCursorImage.width;
  const int ch2 = brushCursorImage.height;
  const NRECT r(mx - cw2 / 2, my - ch2 / 2, cw2, ch2);
  // u joins the previous and new cursor rectangles, grown by 2, so that restoring it from
  // displayBuffer also wipes the old cursor.
  NRECT u = cursorRect;
  u.Add(&r);
  u.Extend(2, 2);
  if (!cursorOn || !cursorInside) return;
  const bool whole = !local || withSecond;
  if (cursorRect.IsNull() || whole) {
    if (SavedViewOn()) savedViewBuffer->Copy(displayBuffer.get());
  } else {
    savedViewBuffer->Blt(u.x, u.y, displayBuffer.get(), u.x, u.y, u.width, u.height);
  }
  CBltInfo<TBpp32> bi;
  bi.type = kBltNormal;
  bi.opacity = 255;
  savedViewBuffer->Blt(&bi, r.x, r.y, &brushCursorImage);
  if (withSecond) {
    // A second cursor at half opacity is drawn (dx, dy) image pixels away, scaled by zoom into
    // client pixels.
    bi.opacity = 128;
    savedViewBuffer->Blt(&bi, TruncInt(r.x + dx * info->zoom), TruncInt(r.y + dy * info->zoom),
                         &brushCursorImage);
  }
  cursorRect = r;
  if (whole) {
    ShowAll(hwnd, savedViewBuffer.get());
  } else {
    Show(hwnd, savedViewBuffer.get(), u);
  }
}

void CMangaView::DisplayBrushSize(ViewWindow hwnd, double size) {
  if (!SavedViewOn()) return;
  savedViewBuffer->Copy(displayBuffer.get());
  // The radius is in client pixels. Under 2 nothing is drawn, but the copied view is still shown.
  const double r = size * 0.5 * info->zoom;
  if (r >= 2.0)
    DrawBrushCursor(savedViewBuffer.get(), savedViewBuffer->width / 2, savedViewBuffer->height / 2, r);
  ShowAll(hwnd, savedViewBuffer.get());
}

// ---- memory

int64_t CMangaView::Size() const {
  // Counts four bytes per pixel of each listed 32-bit image, plus the filter and the scroll cache;
  // the tile and count outputs of sc.Size go unused.
  auto bytes = [](const CImage32& img) { return int64_t{4} * img.width * img.height; };
  int64_t n =
      bytes(*savedViewBuffer) + bytes(*stretchImage) + bytes(*displayBuffer) + bytes(brushCursorImage);
  n += filter->Size();
  int tiles = 0;
  int count = 0;
  n += sc.Size(tiles, count);
  return n;
}

// ---- presenting

void CMangaView::Show(ViewWindow hwnd, CImageViewWin32* img, const NRECT& r) {
  if (img) ViewPresenter().Show(hwnd, *img, r);
}

void CMangaView::ShowAll(ViewWindow hwnd, CImageViewWin32* img) {
  if (img) Show(hwnd, img, NRECT(0, 0, img->width, img->height));
}

void CMangaView::DisplayView(ViewWindow hwnd) { ShowAll(hwnd, displayBuffer.get()); }

void CMangaView::PushDisplay(ViewWindow hwnd, CImageViewWin32* img) { ShowAll(hwnd, img); }

void CMangaView::PushDisplay(ViewWindow hwnd, CImageViewWin32* img, int x, int y, int w, int h) {
  Show(hwnd, img, NRECT(x, y, w, h));
}

void CMangaView::DisplayAll(ViewWindow hwnd) {
  DrawRulerAll();
  DisplayView(hwnd);
}

void CMangaView::DrawRulerAll() {
  if (!RulerShown()) return;
  aux->UpdateRuler();
  aux->rulerV.Fill(0, 0, 19, 19, TBpp32(0xFFFFFFFFu), 255);
  const TBpp32 black(0xFF000000u);
  aux->rulerV.DrawXLine(0, 17, 0, black, 127);
  aux->rulerV.DrawXLine(0, 17, 17, black, 127);
  aux->rulerV.DrawYLine(0, 1, 16, black, 127);
  aux->rulerV.DrawYLine(17, 1, 16, black, 127);
  displayBuffer->Blt(0, 0, &aux->rulerH);
  displayBuffer->Blt(0, 0, &aux->rulerV);
}

void CMangaView::UpdateViewRuler(ViewWindow hwnd) {
  if (!RulerShown()) return;
  DrawRulerAll();
  Show(hwnd, displayBuffer.get(), NRECT(kRulerSize, 0, displayBuffer->width - kRulerSize, kRulerSize));
  Show(hwnd, displayBuffer.get(), NRECT(0, kRulerSize, kRulerSize, displayBuffer->height - kRulerSize));
}

void CMangaView::Initialize(CMangaEngine* doc) {
  // floating->Abandon runs only when a different document is given.
  if (doc != document && floating) floating->Abandon();
  document = doc;
}

}  // namespace sarn
