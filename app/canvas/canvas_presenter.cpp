/*
 * Routes the engine's show requests. A window handle that is a live canvas widget gets the
 * rectangle repainted from the buffer; any other handle goes to the buffer's own Display at the
 * same place.
 */
#include "app/canvas/canvas_presenter.h"

#include <QRect>

#include "app/canvas/canvas_widget.h"

namespace sarn {

void CCanvasPresenter::Show(ViewWindow window, CImageViewWin32& image, const NRECT& r) {
  if (CCanvasWidget* canvas = CCanvasWidget::Find(window)) {
    canvas->Present(&image, QRect(r.x, r.y, r.width, r.height));
    return;
  }
  image.Display(window, r.x, r.y, r.x, r.y, r.width, r.height);
}

// Pixels for a window that is no canvas are dropped.
void CCanvasPresenter::DrawPixels(ViewWindow window, const std::vector<TWindowPixel>& pixels) {
  if (CCanvasWidget* canvas = CCanvasWidget::Find(window)) canvas->SetMarks(pixels);
}

void InstallCanvasPresenter() {
  static CCanvasPresenter presenter;
  // The address check keeps a repeated call from installing the same presenter again.
  if (&ViewPresenter() != &presenter) SetViewPresenter(&presenter);
}

}  // namespace sarn
