#pragma once
// The monitors of the desktop from QScreen, in the order Qt lists them (the primary
// screen first), and the menu bar's colour from the application's palette.

#include "platform/display_services.h"

namespace sarn {

class CQtDisplayServices final : public IDisplayServices {
 public:
  ~CQtDisplayServices() override;
  // Installs itself as the engine's display services; the destructor restores the
  // headless default.
  void Install();
  std::vector<TScreenRect> Screens() override;
  uint32_t MenuBarColor() override;

 private:
  bool installed_ = false;
};

}  // namespace sarn
