#pragma once
// Where the view puts its pictures: "show this rectangle of this buffer on the
// window now". The default hands the rectangle to the buffer's display surface
// (which shows nothing without a display); the canvas window installs a presenter
// that repaints at once, so a dab appears on the pointer move that made it.

#include <cstdint>
#include <vector>

#include "engine/raster/image_view_win32.h"
#include "engine/raster/rect.h"
#include "platform/view_surface.h"

namespace sarn {

// One pixel drawn straight onto a window; the colour is 0x00BBGGRR.
struct TWindowPixel {
  int x = 0;
  int y = 0;
  uint32_t colour = 0;
};

class IViewPresenter {
 public:
  virtual ~IViewPresenter() = default;
  // Shows the rectangle r of image at the same place of the window.
  virtual void Show(ViewWindow window, CImageViewWin32& image, const NRECT& r) = 0;
  // Draws single pixels straight onto the window, over whatever it shows, in place of
  // the pixels drawn this way before (an empty list takes those away). A pixel stays
  // until the window is next shown from a buffer at its place. Nothing without a
  // display.
  virtual void DrawPixels(ViewWindow /*window*/, const std::vector<TWindowPixel>& /*pixels*/) {}
};

// The installed presenter (the default until SetViewPresenter is called).
IViewPresenter& ViewPresenter();

// Installs a presenter (nullptr restores the default). The caller keeps ownership
// and keeps it alive until it is replaced.
void SetViewPresenter(IViewPresenter* presenter);

}  // namespace sarn
