#pragma once
// The monitors of the desktop, as rectangles in desktop coordinates, and the system
// colours the engine's own drawings follow. The headless default knows no monitor;
// the application installs the Qt implementation.

#include <cstdint>
#include <vector>

namespace sarn {

struct TScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

class IDisplayServices {
 public:
  virtual ~IDisplayServices() = default;
  // In the order the window system reports them.
  virtual std::vector<TScreenRect> Screens() = 0;
  // The background colour of the menu bar as 0x00RRGGBB. Without a window system it
  // is the light grey of the usual desktop themes.
  virtual uint32_t MenuBarColor() { return kDefaultMenuBarColor; }

  static constexpr uint32_t kDefaultMenuBarColor = 0xF0F0F0;
};

IDisplayServices& DisplayServices();

// Installs services (nullptr restores the headless default). The caller keeps
// ownership and keeps them alive until they are replaced.
void SetDisplayServices(IDisplayServices* services);

}  // namespace sarn
