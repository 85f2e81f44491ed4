#pragma once
// The engine's "show this rectangle now" for the canvas windows: a rectangle meant for
// a canvas widget is repainted at once from the buffer itself; anything else goes to
// the display surface as before. Pixels drawn straight onto a canvas (the marching
// ants) become the widget's marks.

#include "engine/view/view_presenter.h"

namespace sarn {

class CCanvasPresenter final : public IViewPresenter {
 public:
  void Show(ViewWindow window, CImageViewWin32& image, const NRECT& r) override;
  void DrawPixels(ViewWindow window, const std::vector<TWindowPixel>& pixels) override;
};

// Installs the one canvas presenter (idempotent).
void InstallCanvasPresenter();

}  // namespace sarn
