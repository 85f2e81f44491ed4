/*
 * Holds the installed presenter in a file-local pointer; the built-in default passes each
 * rectangle to the image's Display at the same window position.
 */
#include "engine/view/view_presenter.h"

namespace sarn {
namespace {

class CSurfacePresenter final : public IViewPresenter {
 public:
  void Show(ViewWindow window, CImageViewWin32& image, const NRECT& r) override {
    image.Display(window, r.x, r.y, r.x, r.y, r.width, r.height);
  }
};

CSurfacePresenter gDefault;
IViewPresenter* gPresenter = &gDefault;

}  // namespace

IViewPresenter& ViewPresenter() { return *gPresenter; }

void SetViewPresenter(IViewPresenter* presenter) { gPresenter = presenter ? presenter : &gDefault; }

}  // namespace sarn
