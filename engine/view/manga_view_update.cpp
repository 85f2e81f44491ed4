// The update pipeline of the view: compose the visible area at a mip level, enlarge
// it by a whole power of two above 1:1, rotate and scale the rest into the display
// buffer, draw the handles and rulers and present the result.

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <numbers>

#include "engine/devtools/manga_bench.h"
#include "engine/document/image_rows.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/draw/trunc_int.h"
#include "engine/raster/blt_rot32.h"
#include "engine/raster/clip.h"
#include "engine/raster/vector2.h"
#include "engine/util/angle.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/units.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_aux.h"
#include "engine/view/manga_view_draw.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "platform/worker_pool.h"

namespace sarn {
namespace {

int FloorInt(double v) { return TruncInt(std::floor(v)); }
int Even(int n) { return n + (n & 1); }

// Times one step of an update in the developer timing table.
class CBenchScope {
 public:
  explicit CBenchScope(int slot) : slot_(slot) {
    if (CMangaBench* b = MangaBench()) b->Begin(slot_);
  }
  ~CBenchScope() {
    if (CMangaBench* b = MangaBench()) b->End(slot_);
  }
  CBenchScope(const CBenchScope&) = delete;
  CBenchScope& operator=(const CBenchScope&) = delete;

 private:
  int slot_;
};

// Rows per chunk of the whole-buffer copies spread over the worker pool, and the
// least pixels worth spreading (a smaller copy takes about as long as waking the
// threads, and a call the threads lose sends the pool's next calls to the caller
// alone).
constexpr int kCopyRows = 64;
constexpr int64_t kCopyMinPixels = 1 << 18;

// dst->Blt(x, y, src): on the worker pool when threaded, each chunk of dst's rows
// copied by whichever thread is free (rows are copied independently, so the bytes
// are those of the one blit).
void BltRows(CImage32* dst, int x, int y, const CImage32* src, bool threaded) {
  const int chunks = (dst->height + kCopyRows - 1) / kCopyRows;
  if (!threaded || chunks < 2 || static_cast<int64_t>(dst->width) * dst->height < kCopyMinPixels) {
    dst->Blt(x, y, src);
    return;
  }
  CWorkerPool::Global().RunChunks(chunks, [&](int chunk, int /*thread*/) {
    const int top = chunk * kCopyRows;
    CImageRows rows(*dst, top, std::min(kCopyRows, dst->height - top));
    rows.Blt(x, y - top, src);
  });
}

// Leaves a redraw pending when memory ran short while an update drew: a buffer, a
// tile or a work image it could not have left part of the picture undrawn.
class CShortageScope {
 public:
  explicit CShortageScope(bool* pending)
      : pending_(pending), count_(MemoryShortageCount()), unwinding_(std::uncaught_exceptions()) {}
  ~CShortageScope() {
    if (MemoryShortageCount() != count_ || std::uncaught_exceptions() > unwinding_) *pending_ = true;
  }
  CShortageScope(const CShortageScope&) = delete;
  CShortageScope& operator=(const CShortageScope&) = delete;

 private:
  bool* pending_;
  uint64_t count_;
  int unwinding_;
};

}  // namespace

void CMangaView::UpdateView(ViewWindow hwnd) {
  CUpdateViewState st = CUpdateViewState::Default();
  UpdateView(hwnd, st);
}

void CMangaView::UpdateView(ViewWindow hwnd, CUpdateViewState& st) {
  if (!document) return;
  if (document->busy) {
    DisplayView(hwnd);
    return;
  }
  UpdateViewPart(hwnd, 0, 0, 0, 0, st);
}

void CMangaView::UpdateViewDirty(ViewWindow hwnd) {
  AddDirty();
  UpdateView(hwnd);
}

void CMangaView::UpdateViewRot(ViewWindow hwnd) {
  CUpdateViewState st;
  st.interactive = st.plain = st.quality = st.guides = st.display = true;
  UpdateView(hwnd, st);
}

void CMangaView::UpdateViewBeforeCurveOp(ViewWindow hwnd) {
  CUpdateViewState st;
  st.quality = true;
  UpdateView(hwnd, st);
}

void CMangaView::UpdateViewCache() {
  if (SavedViewOn()) savedViewBuffer->Copy(displayBuffer.get());
}

void CMangaView::UpdateViewSnapCurve(ViewWindow hwnd) {
  displayBuffer->Copy(savedViewBuffer.get());
  aux->DrawBrushSnapCurve(displayBuffer.get(), NRECT(0, 0, displayBuffer->width, displayBuffer->height),
                          false);
  DisplayView(hwnd);
}

bool CMangaView::RotAA(double angle) {
  if (angle == 0.0) return false;
  const double deg = angle * 180.0 / std::numbers::pi;
  for (double right : {90.0, 180.0, 270.0, 360.0}) {
    if (std::fabs(deg - right) < 0.1) return false;
  }
  return true;
}

bool CMangaView::IsAA(double m, double angle, const CUpdateViewState& st) const {
  const bool aa = RotAA(angle) ? !st.interactive : (m != 1.0);
  return aa && !st.plain && st.quality;
}

void CMangaView::UpdateViewPart(ViewWindow hwnd, int x, int y, int w, int h, CUpdateViewState& st) {
  if (!document) return;
  // Without its buffers the view draws nothing: the window keeps its last picture
  // and the geometry stays as it is until an update has the memory.
  if (!FitBuffers()) return;
  if (redrawPending_) {
    // What an earlier update could not draw: this one draws the whole view, and the
    // turning margin afresh.
    x = y = w = h = 0;
    ResetMargin();
    redrawPending_ = false;
  }
  const CShortageScope shortage(&redrawPending_);
  DropCacheOnTintChange();
  const TViewScale vs = ViewScaleOf(info->zoom);
  level = vs.level;
  levelScale = vs.levelScale;
  drawScale = vs.drawScale;
  residualScale = vs.residualScale;
  const double o = vs.levelScale;
  const double m = vs.residualScale;
  CImage32* target = displayBuffer.get();

  if (RotFastPathOn() && st.interactive && !st.plain) {
    const int dx = TruncInt(marginX - info->viewX);
    const int dy = TruncInt(marginY - info->viewY);
    double c, sn;
    CosSin(info->rot, &c, &sn);
    double sx = dx * c + dy * sn;
    const double sy = -dx * sn + dy * c;
    if (info->UseMirror()) sx = -sx;
    if (std::fabs(sx) >= 256 || std::fabs(sy) >= 256 || st.forceRender) {
      marginX = TruncInt(info->viewX);
      marginY = TruncInt(info->viewY);
      target = marginBuffer.get();
    } else {
      const int dw = displayBuffer->width;
      const int dh = displayBuffer->height;
      const int mw = marginBuffer->width;
      const int mh = marginBuffer->height;
      displayBuffer->Blt(TruncInt((dw - mw) / 2 - sx), TruncInt((dh - mh) / 2 - sy), marginBuffer.get());
      DrawRulerAll();
      DisplayView(hwnd);
      st.updated = NRECT(0, 0, dw, dh);
      return;
    }
  }

  const bool all = IsAll(x, y, w, h);
  const bool full = all || static_cast<int64_t>(w * o) * static_cast<int64_t>(h * o) >= kFullUpdateArea;
  lastUpdateFull = full;
  if (full) {
    CBenchScope t(kBenchResTmp);
    // Without its turning buffer the update would compose a one-pixel view: it stops,
    // leaving the window as it was.
    if (!UVResizeViewTmp(target, m, info->rot)) return;
  }

  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  if (!UVShownCoord(full, x, y, w, h, &x0, &y0, &x1, &y1)) {
    if (full) {
      stretchImage->Fill(TBpp32(kOutsideColor));
      target->Fill(TBpp32(kOutsideColor));
      if (target != displayBuffer.get()) displayBuffer->Fill(TBpp32(kOutsideColor));
      DrawRulerAll();
      DisplayView(hwnd);
      st.updated = NRECT(0, 0, displayBuffer->width, displayBuffer->height);
    }
    return;
  }

  NRECT s(x0, y0, x1 - x0, y1 - y0);
  const int step = o < 1.0 ? TruncInt(1.0 / o) : 1;
  if (info->zoom < 1.0 && step > 1) s.Align(step, step);
  shownRect = s;
  int sw = TruncInt(s.width * o);
  int sh = TruncInt(s.height * o);
  if (full && o < 1.0 && step > 0) {
    if ((y1 - y0) % step != 0 && sh > 1) sh -= 1;
    if ((x1 - x0) % step != 0 && sw > 1) sw -= 1;
  }
  {
    CBenchScope t(kBenchResShow);
    if (!shownImage.Resize(sw, sh)) {
      if (full) stretchImage->Fill(TBpp32(kOutsideColor));
      return;
    }
  }

  if (full && !st.interactive && st.quality) {
    CBenchScope t(kBenchVector);
    for (int i = 0; i < document->layers.Count(); ++i) UpdateVectorCache(i);
  }
  {
    CBenchScope t(kBenchDrawShow);
    turnTarget_ = target;
    UVDrawShown(s, vs.level, o, full, !all, st);
    turnTarget_ = nullptr;
  }
  draw->DrawOverlay(&shownImage, s, vs.level, o);
  {
    CBenchScope t(kBenchShowTmp);
    UVShownToTmp(s, info->viewX / m, info->viewY / m, full, st);
  }
  {
    CBenchScope t(kBenchTmpDest);
    UVTmpToDest(target, x, y, w, h, st);
  }
  if (target == marginBuffer.get()) {
    // The fresh margin is shown at once rather than one hand-drag step later.
    const int dw = displayBuffer->width;
    const int dh = displayBuffer->height;
    displayBuffer->Blt((dw - marginBuffer->width) / 2, (dh - marginBuffer->height) / 2, marginBuffer.get());
  }
  CBenchScope t(kBenchPost);
  UVPostProcess(hwnd, x, y, w, h, st, target);
}

bool CMangaView::UVResizeViewTmp(CImage32* target, double m, double angle) {
  const int tw = target->width;
  const int th = target->height;
  bool sized = false;
  if (m == 1.0 && angle == 0.0) {
    sized = stretchImage->Resize(tw, th);
  } else {
    double rw = 0.0;
    double rh = 0.0;
    const NRECT box(0, 0, tw + 4, th + 4);
    MinRotRect(&box, angle, &rw, &rh);
    sized = stretchImage->Resize(Even(TruncInt(rw / m + 1.0)), Even(TruncInt(rh / m + 1.0)));
  }
  // The outside colour is filled in by UVShownToTmp (or by the caller when it
  // stops early): there the copied shown image is known and is not filled twice.
  return sized;
}

void CMangaView::FillTmpAround(const CImage32& shown, int px, int py) {
  const CImage32& t = *stretchImage;
  // Rows are independent, so chunks of them go to the worker pool.
  const bool threaded = MultiThreadOn() && static_cast<int64_t>(t.width) * t.height >= kCopyMinPixels;
  const int per = threaded ? kCopyRows : std::max(t.height, 1);
  const int chunks = (t.height + per - 1) / per;
  CWorkerPool::Global().RunChunks(chunks, [&](int chunk, int /*thread*/) {
    FillTmpRows(shown, px, py, chunk * per, std::min(t.height, (chunk + 1) * per));
  });
}

void CMangaView::FillTmpRows(const CImage32& shown, int px, int py, int first, int last) {
  CImage32& t = *stretchImage;
  const TBpp32 v(kOutsideColor);
  const int x0 = static_cast<int>(std::clamp<int64_t>(px, 0, t.width));
  const int y0 = static_cast<int>(std::clamp<int64_t>(py, 0, t.height));
  const int x1 = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(px) + shown.width, x0, t.width));
  const int y1 = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(py) + shown.height, y0, t.height));
  first = std::max(first, 0);
  last = std::min(last, t.height);
  for (int y = first; y < last; ++y) {
    TBpp32* row = t.PixelAddress(0, y);
    if (!row) continue;
    const TBpp32* src = y >= y0 && y < y1 && x0 < x1 ? shown.PixelAddress(x0 - px, y - py) : nullptr;
    if (!src) {
      std::fill_n(row, t.width, v);
      continue;
    }
    std::fill_n(row, x0, v);
    std::copy_n(src, x1 - x0, row + x0);
    std::fill_n(row + x1, t.width - x1, v);
  }
}

bool CMangaView::UVShownCoord(bool full, int x, int y, int w, int h, int* x0, int* y0, int* x1,
                              int* y1) const {
  const int W = document->width;
  const int H = document->height;
  int a0 = x;
  int b0 = y;
  int a1 = x + w;
  int b1 = y + h;
  if (full) {
    const double tw = stretchImage->width;
    const double th = stretchImage->height;
    const double ds = drawScale;
    const double m = residualScale;
    a0 = TruncInt(std::floor(W * 0.5 - (tw / ds) * 0.5 - (info->viewX / m) / ds));
    b0 = TruncInt(std::floor(H * 0.5 - (th / ds) * 0.5 - (info->viewY / m) / ds));
    a1 = TruncInt(a0 + tw / ds + 2.0);
    b1 = TruncInt(b0 + th / ds + 2.0);
  }
  if (a0 >= W || b0 >= H || a1 < 0 || b1 < 0 || a1 - a0 <= 0 || b1 - b0 <= 0) return false;
  *x0 = std::clamp(a0, 0, W);
  *y0 = std::clamp(b0, 0, H);
  *x1 = std::clamp(a1, 0, W);
  *y1 = std::clamp(b1, 0, H);
  return *x1 > *x0 && *y1 > *y0;
}

void CMangaView::UVDrawShown(const NRECT& s, int lvl, double o, bool full, bool partial,
                             CUpdateViewState& st) {
  tmpFilled = false;
  if (ScrollCacheOn() && (st.interactive || (document->VisibleVectorObjectNum() == 0 && full && !partial))) {
    UVDrawShownSC(s, lvl, o, full, st);
  } else {
    UVDrawShownNS(s, lvl, o, full, st);
  }
}

void CMangaView::UVDrawShownNS(const NRECT& s, int lvl, double o, bool full, CUpdateViewState& st) {
  const bool noVector = !st.quality;
  tmpFilled = false;
  if (MultiThreadOn()) {
    const bool overlays = document->overlay && document->overlay->OverlayNum() > 0;
    if (full && info->zoom <= 1.0 && !overlays) {
      // Nothing is drawn onto the shown image after it is composed, so each chunk
      // also fills its rows of the turning buffer (UVShownToTmp's copy) while they
      // are still in its core's cache. The chunk at the top also fills the rows
      // above the shown image, the one at the bottom those below; every row of the
      // turning buffer is written once.
      int px = 0;
      int py = 0;
      TmpPlace(s, info->viewX / residualScale, info->viewY / residualScale, &px, &py);
      const int sh = shownImage.height;
      const int th = stretchImage->height;
      auto at = [&](int64_t y) { return static_cast<int>(std::clamp<int64_t>(y, 0, th)); };
      if (turnColumnsOnly && turnTarget_ && RotAA(info->rot)) {
        // Turned, the window covers about half of the shown image (its bounding
        // box): each chunk composes only the columns the turn reads and copies them
        // straight into the turning buffer, the rest of its rows getting the outside
        // colour. The shown image itself is left as it was.
        const int tw = turnTarget_->width;
        const int tth = turnTarget_->height;
        draw->DrawCanvasColumnsMT(
            shownImage.width, sh, s, lvl, o, noVector,
            [&](int top, int bottom, int* left, int* right) {
              int a = 0;
              int b = 0;
              if (!TurnReadColumns(tw, tth, py + top, py + bottom, &a, &b)) a = b = 0;
              *left = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(a) - px, INT_MIN, INT_MAX));
              *right = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(b) - px, INT_MIN, INT_MAX));
            },
            [&](int top, int bottom, const CImage32& part, int left) {
              if (top == 0) FillTmpRows(shownImage, px, py, 0, at(py));
              FillTmpRows(part, px + left, py + top, at(static_cast<int64_t>(py) + top),
                          at(static_cast<int64_t>(py) + bottom));
              if (bottom == sh) FillTmpRows(shownImage, px, py, at(static_cast<int64_t>(py) + sh), th);
            });
      } else {
        draw->DrawCanvasMT(&shownImage, s, lvl, o, noVector, [&](int top, int bottom) {
          if (top == 0) FillTmpRows(shownImage, px, py, 0, at(py));
          FillTmpRows(shownImage, px, py, at(static_cast<int64_t>(py) + top),
                      at(static_cast<int64_t>(py) + bottom));
          if (bottom == sh) FillTmpRows(shownImage, px, py, at(static_cast<int64_t>(py) + sh), th);
        });
      }
      tmpFilled = true;
      tmpFilledX = px;
      tmpFilledY = py;
    } else if (full) {
      draw->DrawCanvasMT(&shownImage, s, lvl, o, noVector);
    } else {
      draw->DrawCanvas(&shownImage, false, s, lvl, o, noVector, -1, 0);
    }
  } else {
    draw->DrawCanvas(&shownImage, full, s, lvl, o, noVector, -1, 0);
  }
}

bool CMangaView::TurnReadColumns(int w, int h, int top, int bottom, int* first, int* last) const {
  // Beyond a sample's own pixel the turn reads its right and lower neighbours when
  // smoothing, and the positions step in 16.16 fixed point: three pixels cover both
  // with room to spare.
  constexpr double kReach = 3.0;
  const double m = residualScale;
  if (!(m > 0.0) || w <= 0 || h <= 0 || bottom <= top) return false;
  // As BltRot32: target pixel (X, Y) samples the buffer at its centre plus the
  // turned, mirrored and scaled offset of (X, Y) from the target's centre.
  const double c = std::cos(info->rot);
  const double sn = std::sin(info->rot);
  const double cx = TruncInt(stretchImage->width * 0.5);
  const double cy = TruncInt(stretchImage->height * 0.5);
  struct TPoint {
    double u, v;
  };
  auto sample = [&](double x, double y) {
    const double dx = info->mirrorX * (x - w * 0.5) / m;
    const double dy = info->mirrorY * (y - h * 0.5) / m;
    return TPoint{dx * c - dy * sn + cx, dx * sn + dy * c + cy};
  };
  const TPoint corner[4] = {sample(0, 0), sample(w, 0), sample(w, h), sample(0, h)};
  const double lo = top - kReach;
  const double hi = bottom + kReach;
  double u0 = 0.0;
  double u1 = 0.0;
  bool any = false;
  auto take = [&](double u) {
    u0 = any ? std::min(u0, u) : u;
    u1 = any ? std::max(u1, u) : u;
    any = true;
  };
  // The footprint is a parallelogram: its part inside the band of rows is bounded
  // by its edges clipped to the band.
  for (int i = 0; i < 4; ++i) {
    const TPoint& p = corner[i];
    const TPoint& q = corner[(i + 1) % 4];
    const double dv = q.v - p.v;
    if (dv == 0.0) {
      if (p.v >= lo && p.v <= hi) {
        take(p.u);
        take(q.u);
      }
      continue;
    }
    const double ta = (lo - p.v) / dv;
    const double tb = (hi - p.v) / dv;
    const double t0 = std::max(0.0, std::min(ta, tb));
    const double t1 = std::min(1.0, std::max(ta, tb));
    if (t0 > t1) continue;
    take(p.u + t0 * (q.u - p.u));
    take(p.u + t1 * (q.u - p.u));
  }
  if (!any || !std::isfinite(u0) || !std::isfinite(u1)) return false;
  const double limit = static_cast<double>(stretchImage->width) + 2.0 * kReach;
  *first = TruncInt(std::clamp(std::floor(u0 - kReach), -limit, limit));
  *last = TruncInt(std::clamp(std::ceil(u1 + kReach) + 1.0, -limit, limit));
  return *last > *first;
}

void CMangaView::UVDrawShownSC(const NRECT& s, int lvl, double o, bool full, CUpdateViewState& /*st*/) {
  const int e = TruncInt(256.0 / o);
  const int cols = shownImage.width / 256 + 2;
  const int rows = shownImage.height / 256 + 2;
  int tiles = cols * rows;
  const int fx = IMod(s.x, static_cast<unsigned long>(e));
  const int fy = IMod(s.y, static_cast<unsigned long>(e));
  const int gx = s.x - fx;
  const int gy = s.y - fy;
  const int ox = TruncInt(-fx * o);
  const int oy = TruncInt(-fy * o);
  auto square = [&](int col, int row) { return NRECT(gx + col * e, gy + row * e, e, e); };
  int hits = 0;
  // Turned, the window covers about half of the shown image (its bounding box): a
  // full update composes and places only the tiles the turn reads, and asks the
  // cache for no others. The shown image keeps whatever it held under those, which
  // the turn never reads.
  const bool narrow = full && turnColumnsOnly && turnTarget_ && RotAA(info->rot) && info->zoom <= 1.0;
  int tmpX = 0;
  int tmpY = 0;
  if (narrow) TmpPlace(s, info->viewX / residualScale, info->viewY / residualScale, &tmpX, &tmpY);
  auto read = [&](int col, int row) {
    if (!narrow) return true;
    const int64_t top = int64_t{tmpY} + oy + int64_t{row} * 256;
    const int64_t left = int64_t{tmpX} + ox + int64_t{col} * 256;
    auto clampInt = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN / 2, INT_MAX / 2)); };
    int a = 0;
    int b = 0;
    if (!TurnReadColumns(turnTarget_->width, turnTarget_->height, clampInt(top), clampInt(top + 256), &a, &b))
      return false;
    return left < b && left + 256 > a;
  };

  if (MultiThreadOn() && sc.Count() > 0) {
    sc.frame += 1;
    sc.pending.clear();
    sc.SetScrollCacheUsedFlag(false);
    // The squares taken for this update hold their keys before they are drawn: any
    // not drawn when the drawing fails (memory ran out) lose them again, so that no
    // later update finds them as made.
    size_t drawn = 0;
    try {
      const int grid = tiles;
      for (int i = 0; i < grid; ++i) {
        if (!read(i % cols, i / cols)) {
          --tiles;
          continue;
        }
        bool hit = false;
        sc.GetScrollCache(square(i % cols, i / cols), lvl, o, &hit, true, i % cols, i / cols);
        if (hit) ++hits;
      }
      const size_t n = sc.pending.size();
      for (size_t b = 0; b < n; b += CMangaViewDraw::kBands) {
        const size_t end = std::min(n, b + CMangaViewDraw::kBands);
        std::vector<TDrawCanvasThreadInfo> infos;
        for (size_t k = b; k < end; ++k) {
          const TScrollCacheStack& rec = sc.pending[k];
          // A tile found in the cache needs no thread; the others each get one.
          if (!rec.entry || rec.hit) continue;
          TDrawCanvasThreadInfo ti;
          ti.stop = false;
          ti.index = static_cast<int>(infos.size());
          ti.count = CMangaViewDraw::kBands;
          ti.view = this;
          ti.buffer = rec.entry->tile.get();
          ti.rect = rec.rect;
          ti.level = rec.level;
          ti.scale = o;
          ti.noVector = true;
          ti.absolute = true;
          infos.push_back(ti);
        }
        // Every tile of the batch is composed before any is placed.
        if (!infos.empty()) {
          CWorkerPool::Global().Run(static_cast<int>(infos.size()), [&](int k) {
            CMangaViewDraw::DrawCanvasThreadProc(&infos[static_cast<size_t>(k)]);
          });
        }
        drawn = end;
        for (size_t k = b; k < end; ++k) {
          const TScrollCacheStack& rec = sc.pending[k];
          if (!rec.entry || !rec.entry->tile) continue;
          shownImage.Blt(ox + rec.col * 256, oy + rec.row * 256, rec.entry->tile.get());
        }
      }
    } catch (...) {
      for (size_t k = drawn; k < sc.pending.size(); ++k) {
        if (sc.pending[k].entry && !sc.pending[k].hit) CMangaViewSC::FreeCache(sc.pending[k].entry);
      }
      throw;
    }
    CImage32 temp(256, 256);
    for (const TScrollCacheStack& rec : sc.pending) {
      if (rec.entry) continue;
      draw->DrawCanvas(&temp, true, rec.rect, lvl, o, true, 0, 0);
      shownImage.Blt(ox + rec.col * 256, oy + rec.row * 256, &temp);
    }
  } else {
    for (int row = 0; row < rows; ++row) {
      for (int col = 0; col < cols; ++col) {
        if (!read(col, row)) {
          --tiles;
          continue;
        }
        bool hit = false;
        const NRECT r = square(col, row);
        TScrollCache* entry = sc.GetScrollCache(r, lvl, o, &hit, false, col, row);
        if (!entry || !entry->tile) {
          // No entry at all (the cache was switched on before it was sized): the
          // tile is composed without being kept, so the picture stays complete.
          CImage32 temp(256, 256);
          draw->DrawCanvas(&temp, true, r, lvl, o, true, -1, 0);
          shownImage.Blt(ox + col * 256, oy + row * 256, &temp);
          continue;
        }
        if (hit) {
          ++hits;
        } else {
          try {
            draw->DrawCanvas(entry->tile.get(), true, r, lvl, o, true, -1, 0);
          } catch (...) {
            CMangaViewSC::FreeCache(entry);  // not drawn: no key
            throw;
          }
        }
        shownImage.Blt(ox + col * 256, oy + row * 256, entry->tile.get());
      }
    }
  }
  sc.hitRate = tiles > 0 ? hits * 100 / tiles : 0;
}

void CMangaView::DrawGuides(CImage32* img, const NRECT& r, bool interactive) {
  aux->DrawGrid(img, r, interactive);
  aux->DrawBrushSnap(img, r, interactive);
}

void CMangaView::TmpPlace(const NRECT& s, double ofsX, double ofsY, int* px, int* py) const {
  const double ds = drawScale;
  const double baseX = stretchImage->width * 0.5 - document->width * 0.5 * ds;
  const double baseY = stretchImage->height * 0.5 - document->height * 0.5 * ds;
  *px = FloorInt(s.x * ds + baseX + ofsX);
  *py = FloorInt(s.y * ds + baseY + ofsY);
}

void CMangaView::UVShownToTmp(const NRECT& s, double ofsX, double ofsY, bool full, CUpdateViewState& st) {
  const int W = document->width;
  const int H = document->height;
  const double ds = drawScale;
  const double tw = stretchImage->width;
  const double th = stretchImage->height;
  const double baseX = tw * 0.5 - W * 0.5 * ds;
  const double baseY = th * 0.5 - H * 0.5 * ds;
  int px = 0;
  int py = 0;
  TmpPlace(s, ofsX, ofsY, &px, &py);
  const bool filled = tmpFilled && tmpFilledX == px && tmpFilledY == py;
  tmpFilled = false;
  canvasOriginX = baseX + ofsX;
  canvasOriginY = baseY + ofsY;
  workOffsetX = workOffsetY = 0;
  const int sw = shownImage.width;
  const int sh = shownImage.height;

  NRECT r;
  if (info->zoom <= 1.0) {
    // A full update resized the buffer without filling it: the shown image is
    // copied and only the rest gets the outside colour.
    if (full) {
      if (!filled) FillTmpAround(shownImage, px, py);
    } else {
      stretchImage->Blt(px, py, &shownImage);
    }
    r = NRECT(px, py, sw, sh);
  } else {
    if (full) stretchImage->Fill(TBpp32(kOutsideColor));
    CBltInfo<TBpp32> copy;
    copy.type = kBltCopy;
    const int ew = TruncInt(sw * ds);
    const int eh = TruncInt(sh * ds);
    stretchImage->BltStr(&copy, px, py, ew, eh, &shownImage, 0, 0, sw, sh);
    const TClipSize size{stretchImage->width, stretchImage->height};
    TClipFillInfo c{px, py, ew, eh};
    if (!ClipFillInfo(&size, &c)) return;
    r = NRECT(c.x, c.y, c.w, c.h);
  }
  if (full) {
    DrawGuides(stretchImage.get(), r, st.interactive);
    return;
  }
  // A partial update draws the guides on a copy of its own rectangle, so that lines
  // crossing it are drawn exactly as a full update would.
  CImage32 work(r.width, r.height);
  work.Blt(0, 0, stretchImage.get(), r.x, r.y, r.width, r.height);
  canvasOriginX -= r.x;
  canvasOriginY -= r.y;
  workOffsetX = r.x;
  workOffsetY = r.y;
  DrawGuides(&work, NRECT(0, 0, r.width, r.height), st.interactive);
  stretchImage->Blt(r.x, r.y, &work);
}

void CMangaView::UVTmpToDest(CImage32* target, int x, int y, int w, int h, CUpdateViewState& st) {
  const double m = residualScale;
  const bool aa = IsAA(m, info->rot, st);
  const int tw = stretchImage->width;
  const int th = stretchImage->height;
  const int cx = TruncInt(tw * 0.5);
  const int cy = TruncInt(th * 0.5);
  const CVector2<double> axis(info->mirrorX, info->mirrorY);
  if (!IsAll(x, y, w, h)) {
    int rx = 0;
    int ry = 0;
    int rw = 0;
    int rh = 0;
    ImageToViewRange(x, y, w, h, info->UseRM(), drawScale, &rx, &ry, &rw, &rh);
    BltRot32(target, stretchImage.get(), info->rot, m, aa, &axis, rx, ry, rw, rh, cx, cy);
    if (st.guides) aux->DrawBrushSnapCurve(target, NRECT(rx, ry, rw, rh), st.interactive);
    return;
  }
  const bool mirrored = info->mirrorX != 1.0 || info->mirrorY != 1.0;
  // Unturned, unmirrored and unsmoothed, the turning blit would only copy (1:1) or
  // sample the nearest pixel: the plain placement gives the same picture cheaper.
  const bool identity = info->rot == 0.0 && !aa && !mirrored && m == 1.0;
  if (info->rot == 0.0 && !aa && !mirrored && (st.interactive || identity)) {
    const int dx = FloorInt(target->width * 0.5 - tw * 0.5 * m);
    const int dy = FloorInt(target->height * 0.5 - th * 0.5 * m);
    if (m == 1.0) {
      BltRows(target, dx, dy, stretchImage.get(), MultiThreadOn());
    } else {
      CBltInfo<TBpp32> copy;
      copy.type = kBltCopy;
      target->BltStr(&copy, dx, dy, TruncInt(tw * m), TruncInt(th * m), stretchImage.get(), 0, 0, tw, th);
    }
  } else if (MultiThreadOn()) {
    BltRot32MT(target, stretchImage.get(), info->rot, m, aa, &axis, cx, cy);
  } else {
    BltRot32(target, stretchImage.get(), info->rot, m, aa, &axis, cx, cy);
  }
  if (st.guides) aux->DrawBrushSnapCurve(target, NRECT(0, 0, target->width, target->height), st.interactive);
}

void CMangaView::UVPostProcess(ViewWindow hwnd, int x, int y, int w, int h, CUpdateViewState& st,
                               CImage32* target) {
  const bool full = IsAll(x, y, w, h);
  const bool selectPen = document->system && document->system->selectPen;
  if (!st.interactive && (full || selectPen)) {
    CMangaLayer* active = document->ActiveLayer();
    if (active && active->visible && aux->showAnchors) aux->DrawAnchor(active);
    if (floating->TransformMode() == 1) aux->DrawTransformHandles(displayBuffer.get());
  }
  aux->DrawAnchorMaterial(document->ActiveLayer());
  if (!st.interactive && document->comicGuide.visible) aux->DrawComicTemplate(target);

  if (full) {
    DrawRulerAll();
    if (st.display) DisplayView(hwnd);
    st.updated = NRECT(0, 0, displayBuffer->width, displayBuffer->height);
    if (SavedViewOn()) {
      if (MultiThreadOn() && savedViewBuffer->Resize(displayBuffer->width, displayBuffer->height)) {
        BltRows(savedViewBuffer.get(), 0, 0, displayBuffer.get(), true);
      } else {
        savedViewBuffer->Copy(displayBuffer.get());
      }
    }
    return;
  }
  int rx = 0;
  int ry = 0;
  int rw = 0;
  int rh = 0;
  ImageToViewRange(x, y, w, h, info->UseRM(), drawScale, &rx, &ry, &rw, &rh);
  const NRECT r(rx, ry, rw, rh);
  if (RulerShown()) {
    displayBuffer->Blt(rx, ry, &aux->rulerH, rx, ry, rw, rh);
    displayBuffer->Blt(rx, ry, &aux->rulerV, rx, ry, rw, rh);
  }
  if (st.display) Show(hwnd, displayBuffer.get(), r);
  st.updated = r;
  if (SavedViewOn()) savedViewBuffer->Blt(rx, ry, displayBuffer.get(), rx, ry, rw, rh);
}

void CMangaView::UpdateCanvas(int i) {
  if (!document) return;
  if (i >= 0) {
    UpdateVectorCache(i);
    return;
  }
  for (int k = 0; k < document->layers.Count(); ++k) UpdateVectorCache(k);
}

void CMangaView::UpdateVectorCache(int i) {
  if (!document) return;
  CMangaLayer* layer = document->layers.At(i);
  if (!layer || layer->type != kLayerVector) return;
  for (int j = 0; j < layer->vectors.Count(); ++j) {
    if (CMangaVector* v = layer->vectors.At(j)) v->anchors.clear();
  }
  if (!layer->visible) return;
  if (!layer->VectorVisible()) {
    layer->vectorCache.Resize(1, 1);
    layer->vectorCache.Fill(TBpp32(0u));
    return;
  }
  const TViewScale vs = ViewScaleOf(info->zoom);
  level = vs.level;
  levelScale = vs.levelScale;
  drawScale = vs.drawScale;
  residualScale = vs.residualScale;
  const double o = vs.levelScale;
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  if (!UVShownCoord(true, 0, 0, 0, 0, &x0, &y0, &x1, &y1)) return;
  NRECT r(x0, y0, x1 - x0, y1 - y0);
  const int step = o < 1.0 ? TruncInt(1.0 / o) : 1;
  if (info->zoom < 1.0 && step > 1) r.Align(step, step);
  vectorOriginX = r.x;
  vectorOriginY = r.y;
  layer->vectorCache.Resize(TruncInt(r.width * o), TruncInt(r.height * o));
  layer->vectorCache.Fill(TBpp32(0u));
  CMangaLayer* active = document->ActiveLayer();
  for (int j = 0; j < layer->vectors.Count(); ++j) {
    CMangaVector* v = layer->vectors.At(j);
    if (!v || !v->prop.visible) continue;
    CRenderVectorInfo ri;
    ri.ofsX = -r.x * o;
    ri.ofsY = -r.y * o;
    ri.scaleX = o;
    ri.scaleY = o;
    ri.renderMode = layer->aa;
    ri.showPoints = aux->showAnchors;
    const bool linked = layer->group != -1 && active && active->group == layer->group;
    if (linked || layer->vectors.IsSelected(j)) {
      ri.moveX = std::floor(layer->MovingX() + 0.5);
      ri.moveY = std::floor(layer->MovingY() + 0.5);
    }
    if (editingObject && document->system) {
      const CMangaSystem& sys = *document->system;
      if (sys.frameMarginUnit == 1) {
        ri.gutterX = TruncInt(sys.frameMarginX * o);
        ri.gutterY = TruncInt(sys.frameMarginY * o);
      } else {
        ri.gutterX = TruncInt(Cm2Pixel((sys.frameMarginX / 10.0) * o, document->dpi) + 1);
        ri.gutterY = TruncInt(Cm2Pixel((sys.frameMarginY / 10.0) * o, document->dpi) + 1);
      }
      if (layer == active && j == layer->vectors.current) ri.guideVertex = editingPart;
    }
    v->RenderObject(&layer->vectorCache, &ri);
  }
}

}  // namespace sarn
