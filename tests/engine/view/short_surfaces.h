#pragma once
// Memory short for a view, as the tests make it: while short, the window buffers'
// provider makes no surface and every pixel buffer of the engine fails. Installed
// over the provider there was, which it puts back when it goes.

#include <memory>

#include "engine/raster/image_malloc.h"
#include "platform/view_surface.h"

namespace sarn {

class CShortSurfaces final : public IViewSurfaceProvider {
 public:
  CShortSurfaces() : base_(ViewSurfaces()) { SetViewSurfaces(this); }
  ~CShortSurfaces() override {
    Back();
    SetViewSurfaces(&base_);
  }
  CShortSurfaces(const CShortSurfaces&) = delete;
  CShortSurfaces& operator=(const CShortSurfaces&) = delete;

  std::unique_ptr<IViewSurface> CreateSurface(int w, int h) override {
    return short_ ? nullptr : base_.CreateSurface(w, h);
  }
  bool CanDisplay() const override { return base_.CanDisplay(); }

  void Short() {
    short_ = true;
    NImageMallocFailNext(1 << 20);
  }
  void Back() {
    short_ = false;
    NImageMallocFailNext(0);
  }

 private:
  IViewSurfaceProvider& base_;
  bool short_ = false;
};

}  // namespace sarn
