/*
 * Supplies the headless surface provider, whose surfaces are zeroed buffers of 4 bytes per pixel
 * and whose copy, capture and bitmap calls do nothing or fail. A global pointer selects the
 * provider, starting at this headless one and falling back to it when set to null.
 */
#include "platform/view_surface.h"

#include <cstddef>
#include <new>

namespace sarn {
namespace {

// Plain memory: engine images work the same without a display, and nothing is shown.
class CHeadlessViewSurface final : public IViewSurface {
 public:
  CHeadlessViewSurface(int w, int h, std::unique_ptr<uint8_t[]> bits)
      : width_(w), height_(h), bits_(std::move(bits)) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  uint8_t* Bits() override { return bits_.get(); }
  void CopyToWindow(ViewWindow, int, int, int, int, int, int) override {}
  void CopyToDevice(ViewDevice, int, int, int, int, int, int) override {}
  void CopyFromDevice(ViewDevice, int, int, int, int) override {}
  bool LoadBitmap(ViewModule, uint16_t) override { return false; }

 private:
  int width_;
  int height_;
  std::unique_ptr<uint8_t[]> bits_;
};

class CHeadlessViewSurfaceProvider final : public IViewSurfaceProvider {
 public:
  std::unique_ptr<IViewSurface> CreateSurface(int w, int h) override {
    // Zero or negative sizes give no surface; the byte count is computed in 64 bits, so 65536 x
    // 65536 x 4 cannot wrap to zero before the limit check.
    if (w < 1 || h < 1) return nullptr;
    const uint64_t bytes = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4u;
    if (bytes > kViewSurfaceMaxBytes) return nullptr;
    // Zeroed so that a capture from a missing device reads as black, not as garbage.
    std::unique_ptr<uint8_t[]> bits(new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]());
    if (!bits) return nullptr;
    return std::unique_ptr<IViewSurface>(new (std::nothrow) CHeadlessViewSurface(w, h, std::move(bits)));
  }
  // False tells callers that nothing these surfaces hold is ever shown.
  bool CanDisplay() const override { return false; }
};

CHeadlessViewSurfaceProvider g_headless;
IViewSurfaceProvider* g_provider = &g_headless;

}  // namespace

IViewSurfaceProvider& ViewSurfaces() { return *g_provider; }

void SetViewSurfaces(IViewSurfaceProvider* provider) {
  g_provider = provider ? provider : &g_headless;
}

}  // namespace sarn
