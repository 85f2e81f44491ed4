#pragma once
// The 32-bit image whose pixels live in a buffer of the display layer, so that the
// engine composes straight into what one block transfer puts on a window. The rows
// are the CImage32 layout (top-down, width x 4 bytes apart), so every inherited
// operation works unchanged.

#include <memory>

#include "engine/raster/image32.h"
#include "engine/raster/rect.h"
#include "platform/view_surface.h"

namespace sarn {

class CImageViewWin32 : public CImage32 {
 public:
  // 8 x 8.
  CImageViewWin32();
  CImageViewWin32(int w, int h);
  CImageViewWin32(const CImageViewWin32&) = delete;
  CImageViewWin32& operator=(const CImageViewWin32&) = delete;
  ~CImageViewWin32() override;

  // Releases the surface; only Resize or destruction may follow.
  void Free() override;
  // A new surface of w x h (sizes below 1 become 1); its pixels are not initialised.
  // When no surface can be made the result is false and the image is a valid 1 x 1
  // image that shows nothing.
  bool Resize(int w, int h) override;

  // Whether the pixels are in a display surface (false after a failed Resize or Free).
  bool HasSurface() const { return surface_ != nullptr; }

  // Copies the whole image, the w x h block at (sx, sy), or the block r, to the same
  // size at (x, y) (for r: at r's own position) of a paint device or a window.
  void DisplayDC(ViewDevice dc, int x, int y);
  void DisplayDC(ViewDevice dc, int x, int y, int sx, int sy, int w, int h);
  void DisplayDC(ViewDevice dc, const NRECT* r);
  void Display(ViewWindow wnd);
  void Display(ViewWindow wnd, int x, int y);
  void Display(ViewWindow wnd, int x, int y, int sx, int sy, int w, int h);
  void Display(ViewWindow wnd, const NRECT* r);

 private:
  std::unique_ptr<IViewSurface> surface_;

  friend bool LoadResource(CImage32* img, ViewModule inst, unsigned short id);
  friend bool GetDCImage(CImage32* img, ViewDevice dc, int w, int h);
};

// Reads bitmap number id of the module, scaled to img's current size, into img and
// makes every pixel opaque. False (img unchanged) when there is no such bitmap.
bool LoadResource(CImage32* img, ViewModule inst, unsigned short id);

// Resizes img to w x h and copies the w x h block at (0, 0) of the device into it,
// every pixel opaque. True also when the resize failed (img is then 1 x 1).
bool GetDCImage(CImage32* img, ViewDevice dc, int w, int h);

}  // namespace sarn
