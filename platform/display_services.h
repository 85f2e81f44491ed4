#pragma once
// The monitors of the desktop, as rectangles in desktop coordinates. The headless
// default knows no monitor; the application installs the Qt implementation.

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
};

IDisplayServices& DisplayServices();

// Installs services (nullptr restores the headless default). The caller keeps
// ownership and keeps them alive until they are replaced.
void SetDisplayServices(IDisplayServices* services);

}  // namespace sarn
