#pragma once
// Pixel buffers that the display layer can put on the screen without a copy.
// An engine image composes its pixels straight into a surface's buffer; one block
// transfer then shows a part of it on a window or a paint device. The default
// provider is headless: its surfaces are plain memory, every transfer does
// nothing and no bitmap can be loaded. The application installs the Qt provider
// at start-up.

#include <cstdint>
#include <memory>

namespace sarn {

// Opaque handles of the display layer; the engine only passes them through.
struct TViewWindowHandle;
struct TViewDeviceHandle;
struct TViewModuleHandle;
using ViewWindow = TViewWindowHandle*;  // a window to show pixels on
using ViewDevice = TViewDeviceHandle*;  // a paint device to copy to or read from
using ViewModule = TViewModuleHandle*;  // where bitmaps are looked up by number

// One buffer of width x height pixels, 4 bytes each in the order blue, green, red
// and a fourth byte that the screen ignores; row 0 is the top row and rows follow
// each other without padding (width x 4 bytes apart).
class IViewSurface {
 public:
  virtual ~IViewSurface() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The first byte of row 0; stays valid for the life of the surface.
  virtual uint8_t* Bits() = 0;
  // Copies the w x h block at (sx, sy) of the buffer to (x, y) of the target.
  // The block is clipped to the buffer; nothing happens for a null target.
  virtual void CopyToWindow(ViewWindow window, int x, int y, int sx, int sy, int w, int h) = 0;
  virtual void CopyToDevice(ViewDevice device, int x, int y, int sx, int sy, int w, int h) = 0;
  // Copies the w x h block at (sx, sy) of the device to (0, 0) of the buffer,
  // clipped to the buffer.
  virtual void CopyFromDevice(ViewDevice device, int sx, int sy, int w, int h) = 0;
  // Fills the whole buffer with bitmap number id of the module, scaled by the
  // display layer to the buffer's size. False (buffer unchanged) when there is none.
  virtual bool LoadBitmap(ViewModule module, uint16_t id) = 0;
};

class IViewSurfaceProvider {
 public:
  virtual ~IViewSurfaceProvider() = default;
  // A new surface of w x h pixels (both at least 1), or null when it cannot be made.
  // The pixels of a new surface are not defined.
  virtual std::unique_ptr<IViewSurface> CreateSurface(int w, int h) = 0;
  // True when transfers reach a screen; false for the headless provider.
  virtual bool CanDisplay() const = 0;
};

// The installed provider (the headless default until SetViewSurfaces is called).
IViewSurfaceProvider& ViewSurfaces();

// Installs a provider (nullptr restores the headless default). The caller keeps
// ownership and must keep it alive, and every surface it made, until it is replaced.
void SetViewSurfaces(IViewSurfaceProvider* provider);

// The largest buffer, in bytes, that the headless provider makes: a byte count
// that fits a signed 32-bit integer.
inline constexpr uint64_t kViewSurfaceMaxBytes = 0x7FFFFFFFu;

}  // namespace sarn
