/*
 * Draws the overlays that sit in client space on top of the composed canvas. These are the anchor
 * boxes and lines of selected vector objects, the frames, handles and icon bar of layer materials,
 * and the box of a floating transform; it also sizes the ruler strips. Each image point is first
 * passed through the owner view's ImageToClient, so the marks stay one pixel wide and axis-aligned
 * at any zoom, rotation or mirror. DrawAnchorLine(A) and DrawAnchorRect are the primitives the
 * other drawing methods build on. DrawAnchorMaterial also records materialBarRect, which the mouse
 * handler hit-tests later.
 */
#include "engine/view/manga_view_aux.h"

#include <cmath>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/draw_line.h"
#include "engine/draw/trunc_int.h"
#include "engine/input/manga_tool.h"
#include "engine/util/units.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"

namespace sarn {
namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Rounds both coordinates down to whole image pixels; material corners, handles and midpoints are
// snapped this way before they are turned into client positions.
CVector2<double> Floor(const CVector2<double>& p) {
  return CVector2<double>(std::floor(p.x), std::floor(p.y));
}

}  // namespace

// Converts in place: ImageToClient takes the coordinates by value, so the same pointers serve as
// input and output. A null view or pointer leaves the values unchanged.
void ImageToClientAnchor(CMangaView* view, double* x, double* y) {
  if (!view || !x || !y) return;
  view->ImageToClient(*x, *y, x, y);
}

// Both strips are kRulerSize (20) thick; their other side follows the client size.
void CMangaViewAux::ResizeRuler(int w, int h) {
  rulerH.Resize(w, 20);
  rulerV.Resize(20, h);
  rulerH.Fill(TBpp32(kWhite));
  rulerV.Fill(TBpp32(kWhite));
}

void CMangaViewAux::SetMaterialOpIcon(int i, const CImage32& image) {
  if (i < 0 || i >= kMaterialIcons) return;
  materialOpIcons[static_cast<size_t>(i)].Copy(image);
}

// With no document the centre is reported as client (0, 0); a 1000 x 800 document uses image point
// (500, 400).
void CMangaViewAux::GetCenter(double* x, double* y) const {
  const CMangaEngine* doc = owner ? owner->document : nullptr;
  if (!doc) {
    if (x) *x = 0.0;
    if (y) *y = 0.0;
    return;
  }
  owner->ImageToClient(doc->width * 0.5, doc->height * 0.5, x, y);
}

// Needs an owner with a document and info: none of them is checked here.
double CMangaViewAux::CmToClient(double cm) const {
  return Cm2Pixel(cm, owner->document->dpi) * owner->info->zoom;
}

void CMangaViewAux::DrawAnchorLine(CImage32* image, double x0, double y0, double x1, double y1) {
  DrawAnchorLineA(image, x0, y0, x1, y1, 128);
}

void CMangaViewAux::DrawAnchorLineA(CImage32* image, double x0, double y0, double x1, double y1, int alpha) {
  if (!image || !owner) return;
  owner->ImageToClient(x0, y0, &x0, &y0);
  owner->ImageToClient(x1, y1, &x1, &y1);
  const auto a = static_cast<unsigned char>(alpha);
  DrawLine(image, x0, y0, x1, y1, TBpp32(kBlack), a);
  // The white companion line goes one pixel across the line's main direction, so the pair shows on
  // light and dark pixels. (0,0)-(10,3) is flat (10 > 3), so white is drawn at y + 1.
  if (std::fabs(x0 - x1) > std::fabs(y0 - y1)) {
    DrawLine(image, x0, y0 + 1.0, x1, y1 + 1.0, TBpp32(kWhite), a);
  } else {
    DrawLine(image, x0 + 1.0, y0, x1 + 1.0, y1, TBpp32(kWhite), a);
  }
}

void CMangaViewAux::DrawAnchorRect(CImage32* image, double x, double y, bool inverted) {
  if (!image || !owner) return;
  owner->ImageToClient(x, y, &x, &y);
  // Truncated client position: the outer box covers cx-2..cx+3 and the inner one cx-1..cx+2,
  // leaving a one-pixel rim. Inverted swaps the two colours.
  const int cx = TruncInt(x);
  const int cy = TruncInt(y);
  image->Fill(cx - 2, cy - 2, 6, 6, TBpp32(inverted ? kWhite : kBlack));
  image->Fill(cx - 1, cy - 1, 4, 4, TBpp32(inverted ? kBlack : kWhite));
}

void CMangaViewAux::DrawAnchor(CMangaLayer* layer) {
  // Nothing is drawn unless the current object index is valid, even when other objects are
  // selected.
  if (!layer || layer->vectors.Count() == 0) return;
  const int current = layer->vectors.current;
  if (current < 0 || current >= layer->vectors.Count() || !layer->vectors.At(current)) return;
  const bool multi = layer->vectors.SelectedCount() > 1;
  for (int i = 0; i < layer->vectors.Count(); ++i) {
    if (!layer->vectors.IsSelected(i)) continue;
    if (CMangaVector* v = layer->vectors.At(i)) DrawAnchor(v, multi);
  }
}

void CMangaViewAux::DrawAnchor(CMangaVector* object, bool multi) {
  if (!object || !owner) return;
  CImage32* image = owner->displayBuffer.get();
  const std::vector<CVector2<double>>& a = object->anchors;
  const int n = static_cast<int>(a.size());
  if (n == 0) return;
  const TVectorType type = object->prop.type;
  // Rounded polygons show their control polygon, lines and strokes their point
  // chain; straight outlines need no lines between their boxes.
  const bool plainOutline = type == kVectorRect || type == kVectorFrame || type == kVectorFrameRect ||
                            (type == kVectorPolygon && !object->prop.round);
  // Lines join consecutive anchors only and do not close the chain. A single anchor gets just its
  // box.
  if (!plainOutline && n != 1) {
    for (int i = 0; i + 1 < n; ++i) DrawAnchorLine(image, a[i].x, a[i].y, a[i + 1].x, a[i + 1].y);
  }
  for (const CVector2<double>& p : a) DrawAnchorRect(image, p.x, p.y, multi);
  // Frames also get a box on every edge midpoint, including the closing edge: with n = 4, i = 4
  // pairs a[3] with a[0].
  if (type == kVectorFrame) {
    for (int i = 1; i <= n; ++i) {
      const CVector2<double>& p = a[i - 1];
      const CVector2<double>& q = a[i % n];
      DrawAnchorRect(image, (p.x + q.x) * 0.5, (p.y + q.y) * 0.5, multi);
    }
  }
}

void CMangaViewAux::DrawAnchorMaterial(CMangaLayer* layer) {
  // Material marks appear only while the path tool is chosen and the layer has an overlay.
  if (!layer || !owner || !owner->document || !layer->overlay.Exists() || !MangaTool().IsPath()) return;
  CImage32* image = owner->displayBuffer.get();
  auto& items = layer->overlay.items;
  const int current = items.current;
  for (int i = 0; i < items.Count(); ++i) {
    const CMangaLayerOverlayData* m = items.At(i);
    if (!m) continue;
    const bool isCurrent = i == current;
    // The current material is drawn at opacity 128 and the others at 64.
    const int alpha = isCurrent ? 128 : 64;
    if (m->kind == kMaterialImage || m->kind == kMaterialFrameRect) {
      CVector2<double> p[4];
      m->GetCoordinate(&p[0], &p[1], &p[2], &p[3]);
      for (CVector2<double>& q : p) q = Floor(q);
      for (int k = 0; k < 4; ++k) {
        const CVector2<double>& q = p[(k + 1) % 4];
        DrawAnchorLineA(image, p[k].x, p[k].y, q.x, q.y, alpha);
      }
      if (isCurrent) {
        for (const CVector2<double>& h : m->GetCoordinate8()) {
          const CVector2<double> f = Floor(h);
          DrawAnchorRect(image, f.x, f.y, false);
        }
      }
    } else if (m->kind == kMaterialFramePoly) {
      const std::vector<CVector2<double>>& pts = m->prop.points;
      const int n = static_cast<int>(pts.size());
      // The polygon is closed through j % n; with no points the loop does not run.
      for (int j = 1; j <= n; ++j) {
        const CVector2<double>& p = pts[j - 1];
        const CVector2<double>& q = pts[j % n];
        DrawAnchorLineA(image, p.x, p.y, q.x, q.y, alpha);
      }
      if (isCurrent) {
        for (const CVector2<double>& p : pts) DrawAnchorRect(image, p.x, p.y, false);
        for (int j = 1; j <= n; ++j) {
          const CVector2<double> mid = Floor((pts[j - 1] + pts[j % n]) * 0.5);
          DrawAnchorRect(image, mid.x, mid.y, false);
        }
      }
    }
  }

  // The icon bar belongs to the current material alone; nothing more is drawn when At gives null.
  const CMangaLayerOverlayData* m = items.At(current);
  if (!m) return;
  const CVector2<double> c = m->GetCenterCoordinate();
  const CVector2<double> b = m->GetBottomCoordinate();
  double X = 0.0;
  double Y = 0.0;
  owner->ImageToClient(c.x, b.y, &X, &Y);
  // The bar starts 60 client pixels left of the material's centre x and 5 below its bottom. It is
  // 150 x 30: five 30-pixel icons.
  materialBarRect =
      NRECT(TruncInt(X - 60.0), TruncInt(Y + 5.0), kMaterialIconSize * kMaterialIcons, kMaterialIconSize);
  const NRECT& bar = materialBarRect;
  image->Fill(bar.x, bar.y, bar.width, bar.height, TBpp32(kWhite));
  const CMangaEngine* doc = owner->document;
  // In icon order: rotate is active only for images, move up and down follow the document, delete
  // is always active, and properties are dimmed for images. Dimmed icons are drawn at opacity 64.
  const bool dimmed[kMaterialIcons] = {m->kind != kMaterialImage, !doc->CanMaterialUpper(),
                                       !doc->CanMaterialLower(), false, m->kind == kMaterialImage};
  for (int k = 0; k < kMaterialIcons; ++k) {
    image->Blt(bar.x + kMaterialIconSize * k, bar.y, &materialOpIcons[static_cast<size_t>(k)],
               static_cast<uint8_t>(dimmed[k] ? 64 : 255));
  }
}

void CMangaViewAux::DrawTransformHandles(CImage32* image) {
  // Drawn only in transform mode 1.
  if (!image || !owner || !owner->floating || owner->floating->TransformMode() != 1) return;
  const CMangaViewFloating& f = *owner->floating;
  // The box's outline joins its handles in order: all 8 of the affine box, the 4
  // corners of the free quad, whose edge midpoints are handles too.
  std::vector<CVector2<double>> handles;
  if (f.TransformFree())
    f.GetTransformAnchor4(handles);
  else
    f.GetTransformAnchor8(handles);
  const size_t n = handles.size();
  for (size_t j = 0; j < n; ++j) {
    const CVector2<double>& p = handles[j];
    const CVector2<double>& q = handles[(j + 1) % n];
    DrawAnchorLine(image, p.x, p.y, q.x, q.y);
  }
  if (f.TransformFree()) {
    // Midpoints are appended after the outline is drawn, so the lines join only the 4 corners
    // while 8 boxes appear. The loop stops at the corner count n taken before the appends.
    for (size_t j = 0; j < n; ++j) handles.push_back((handles[j] + handles[(j + 1) % n]) * 0.5);
  }
  for (const CVector2<double>& p : handles) DrawAnchorRect(image, p.x, p.y, false);
}

}  // namespace sarn
