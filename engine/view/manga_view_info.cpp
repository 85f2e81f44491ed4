/*
 * Holds one view's zoom, offset, rotation and mirror, and steps the zoom along the zoom table of
 * the document's system settings, which Table() fetches through the owning view on every call. The
 * image-client maps centre the image on the client area and shift it by the view offset;
 * ImageToClient and ClientToImage undo each other.
 */
#include "engine/view/manga_view_info.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/util/angle.h"
#include "engine/view/manga_view.h"

namespace sarn {

// Null with n = 0 when the owner, the document or its settings is missing or the table is empty;
// each caller then has its own fallback.
const double* CMangaViewInfo::Table(int* n) const {
  *n = 0;
  if (!owner || !owner->document || !owner->document->system) return nullptr;
  const auto& t = owner->document->system->zoomTable;
  *n = static_cast<int>(t.size());
  return t.empty() ? nullptr : t.data();
}

double CMangaViewInfo::Width() const { return (owner && owner->document) ? owner->document->width : 0.0; }
double CMangaViewInfo::Height() const { return (owner && owner->document) ? owner->document->height : 0.0; }
double CMangaViewInfo::ClientW() const { return owner ? owner->ClientWidth() : 1.0; }
double CMangaViewInfo::ClientH() const { return owner ? owner->ClientHeight() : 1.0; }

void CMangaViewInfo::SetZoom(double z) {
  int n = 0;
  const double* t = Table(&n);
  // The first and last entries serve as the bounds, so std::clamp needs the table ascending here.
  if (t) z = std::clamp(z, t[0], t[n - 1]);
  zoom = z;
}

void CMangaViewInfo::ZoomIn() {
  int n = 0;
  const double* t = Table(&n);
  if (!t) return;
  int k = -1;
  for (int i = 0; i < n; ++i) {
    if (t[i] == zoom) {
      k = i;
      break;
    }
  }
  // Off the table, k becomes the last entry below the zoom: over {0.5, 1, 2} a zoom of 1.5 gives k
  // = 1 and steps to 2, and the top entry stays the top.
  if (k < 0) {
    k = 0;
    for (int i = 0; i < n; ++i) {
      if (zoom > t[i]) k = i;
    }
  }
  zoom = t[std::min(k + 1, n - 1)];
}

void CMangaViewInfo::ZoomOut() {
  int n = 0;
  const double* t = Table(&n);
  if (!t) return;
  // On the first entry k ends at -1 and the zoom stays t[0]; off the table the last entry below
  // the zoom is taken, so 1.5 over {0.5, 1, 2} gives 1.
  int k = 0;
  bool exact = false;
  for (int i = 0; i < n; ++i) {
    if (t[i] == zoom) {
      k = i - 1;
      exact = true;
      break;
    }
  }
  if (!exact) {
    for (int i = 0; i < n; ++i) {
      if (zoom > t[i]) k = i;
    }
  }
  zoom = k < 0 ? t[0] : t[std::min(k, n - 1)];
}

double CMangaViewInfo::ZoomNearest(double z, int* index, bool* exact) const {
  int n = 0;
  const double* t = Table(&n);
  if (index) *index = 0;
  if (exact) *exact = false;
  if (!t) return z;
  int k = 0;
  for (int i = 0; i < n; ++i) {
    if (t[i] == z) {
      if (index) *index = i;
      if (exact) *exact = true;
      return t[i];
    }
    if (t[i] <= z) k = i;
  }
  if (index) *index = k;
  return t[k];
}

double CMangaViewInfo::ZoomConstant(int i) const {
  int n = 0;
  const double* t = Table(&n);
  if (!t) return 1.0;
  return t[std::clamp(i, 0, n - 1)];
}

void CMangaViewInfo::Copy(const CMangaViewInfo* other) {
  if (!other) return;
  zoom = other->zoom;
  viewX = other->viewX;
  viewY = other->viewY;
  rot = other->rot;
  mirrorX = other->mirrorX;
  mirrorY = other->mirrorY;
}

// Only the negative part of a and b shifts the result: a = -30 gives x * zoom - 30, while a = 30
// gives x * zoom.
void CMangaViewInfo::ImageToCanvas(double a, double b, double x, double y, double* cx, double* cy) const {
  if (cx) *cx = x * zoom + std::min(a, 0.0);
  if (cy) *cy = y * zoom + std::min(b, 0.0);
}

void CMangaViewInfo::ImageToCanvas(double x, double y, double* cx, double* cy) const {
  ImageToCanvas(viewX, viewY, x, y, cx, cy);
}

// Example: image width 1000, client width 800, viewX 0 and zoom 2 map client x 400 to image x 500,
// the image centre.
void CMangaViewInfo::ClientToImage(double cx, double cy, double* ix, double* iy) const {
  if (ix) *ix = Width() * 0.5 + (cx - ClientW() * 0.5 - viewX) / zoom;
  if (iy) *iy = Height() * 0.5 + (cy - ClientH() * 0.5 - viewY) / zoom;
}

void CMangaViewInfo::ImageToClient(double ix, double iy, double* cx, double* cy) const {
  if (cx) *cx = (ix - Width() * 0.5) * zoom + ClientW() * 0.5 + viewX;
  if (cy) *cy = (iy - Height() * 0.5) * zoom + ClientH() * 0.5 + viewY;
}

void CMangaViewInfo::AlignView() {
  if (zoom < 1.0) {
    viewX = std::trunc(viewX);
    viewY = std::trunc(viewY);
  }
}

void CMangaViewInfo::SetRot(double a) {
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  if (a < 0.0) a += kTwoPi;
  if (a >= kTwoPi) a -= kTwoPi;
  rot = a;
}

// The window delta is turned by rot and signed by the mirrors: with rot = pi/2 and no mirror, dx =
// 10 adds 10 to viewY and nothing to viewX.
void CMangaViewInfo::AddViewOnWindow(double dx, double dy) {
  double c, s;
  CosSin(rot, &c, &s);
  viewX += dx * mirrorX * c - dy * mirrorY * s;
  viewY += dx * mirrorX * s + dy * mirrorY * c;
}

}  // namespace sarn
