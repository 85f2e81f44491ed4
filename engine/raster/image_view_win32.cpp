/*
 * Gives a 32-bit image its pixel rows inside a display surface obtained from ViewSurfaces().
 * Resize creates the surface and points the inherited pixels at its bits, and Free drops both
 * together. Every Display and DisplayDC overload ends in a seven-argument form that hands a block
 * copy to the surface. LoadResource and GetDCImage fill a temporary instance of the target's size
 * through its surface, Blt it into the caller's image and then force every alpha to 255.
 */
#include "engine/raster/image_view_win32.h"

#include <algorithm>
#include <cstdint>

namespace sarn {

CImageViewWin32::CImageViewWin32() : CImageViewWin32(8, 8) {}

// Resize is what gives the image its pixels; when it fails, the image falls back to the inline 1 x
// 1 pixel.
CImageViewWin32::CImageViewWin32(int w, int h) : CImage32(nullptr) { Resize(w, h); }

CImageViewWin32::~CImageViewWin32() { Free(); }

void CImageViewWin32::Free() {
  surface_.reset();
  // Cleared together with the surface, so the base never points into memory the surface has
  // released.
  pixels = nullptr;
}

bool CImageViewWin32::Resize(int w, int h) {
  // The existing pixels are kept unchanged; the comparison uses the requested size before
  // clamping, so Resize(0, 0) on a 1 x 1 image still builds a new surface.
  if (w == width && h == height && surface_) return true;
  Free();
  // For example, Resize(0, 5) gives a 1 x 5 surface.
  w = std::max(w, 1);
  h = std::max(h, 1);
  // Checked here too: the provider must never be asked for a byte count that
  // overflows.
  const uint64_t bytes = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4u;
  std::unique_ptr<IViewSurface> surface;
  if (bytes <= kImageMaxBytes) surface = ViewSurfaces().CreateSurface(w, h);
  // The inherited operations assume w x h x 4 contiguous bytes, so a surface with null bits or
  // another size is refused.
  if (!surface || !surface->Bits() || surface->Width() != w || surface->Height() != h) {
    // Without a surface the image stays usable as a 1 x 1 image that shows nothing.
    UseInlinePixel();
    return false;
  }
  surface_ = std::move(surface);
  // pixels only aliases memory that surface_ owns; it stays valid until the next Free or Resize.
  pixels = reinterpret_cast<TBpp32*>(surface_->Bits());
  SetWidthHeight(w, h, 4.0);
  return true;
}

void CImageViewWin32::DisplayDC(ViewDevice dc, int x, int y) { DisplayDC(dc, x, y, 0, 0, width, height); }

void CImageViewWin32::DisplayDC(ViewDevice dc, int x, int y, int sx, int sy, int w, int h) {
  // Without a surface, such as after a failed Resize, nothing is drawn.
  if (surface_) surface_->CopyToDevice(dc, x, y, sx, sy, w, h);
}

void CImageViewWin32::DisplayDC(ViewDevice dc, const NRECT* r) {
  // r's position serves as both source and destination, and a null r draws nothing.
  if (r) DisplayDC(dc, r->x, r->y, r->x, r->y, r->width, r->height);
}

void CImageViewWin32::Display(ViewWindow wnd) { Display(wnd, 0, 0); }

void CImageViewWin32::Display(ViewWindow wnd, int x, int y) { Display(wnd, x, y, 0, 0, width, height); }

void CImageViewWin32::Display(ViewWindow wnd, int x, int y, int sx, int sy, int w, int h) {
  if (surface_) surface_->CopyToWindow(wnd, x, y, sx, sy, w, h);
}

void CImageViewWin32::Display(ViewWindow wnd, const NRECT* r) {
  if (r) Display(wnd, r->x, r->y, r->x, r->y, r->width, r->height);
}

bool LoadResource(CImage32* img, ViewModule inst, unsigned short id) {
  if (!img) return false;
  CImageViewWin32 loaded(img->width, img->height);
  // img is left untouched when there is no surface or no bitmap with that id.
  if (!loaded.surface_ || !loaded.surface_->LoadBitmap(inst, id)) return false;
  img->Blt(0, 0, &loaded);
  // OR-ing in 0xFF000000 sets every alpha byte to 255, so the surface's fourth byte is never
  // relied on.
  img->Filter(kFilterOr, TBpp32(0xFF000000u));
  return true;
}

bool GetDCImage(CImage32* img, ViewDevice dc, int w, int h) {
  if (!img) return false;
  // The result is ignored: after a failed resize img is 1 x 1, and the staging image follows img's
  // actual size.
  img->Resize(w, h);
  CImageViewWin32 captured(img->width, img->height);
  if (captured.surface_) captured.surface_->CopyFromDevice(dc, 0, 0, w, h);
  img->Blt(0, 0, &captured);
  img->Filter(kFilterOr, TBpp32(0xFF000000u));
  // The result is true whenever img is non-null.
  return true;
}

}  // namespace sarn
