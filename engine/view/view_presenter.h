#pragma once
// Where the view puts its pictures: "show this rectangle of this buffer on the
// window now". The default hands the rectangle to the buffer's display surface
// (which shows nothing without a display); the canvas window installs a presenter
// that repaints at once, so a dab appears on the pointer move that made it.

#include "engine/raster/image_view_win32.h"
#include "engine/raster/rect.h"
#include "platform/view_surface.h"

namespace sarn {

class IViewPresenter {
 public:
  virtual ~IViewPresenter() = default;
  // Shows the rectangle r of image at the same place of the window.
  virtual void Show(ViewWindow window, CImageViewWin32& image, const NRECT& r) = 0;
};

// The installed presenter (the default until SetViewPresenter is called).
IViewPresenter& ViewPresenter();

// Installs a presenter (nullptr restores the default). The caller keeps ownership
// and keeps it alive until it is replaced.
void SetViewPresenter(IViewPresenter* presenter);

}  // namespace sarn
