#pragma once
// The monitors of the desktop from QScreen, in the order Qt lists them (the primary
// screen first).

#include "platform/display_services.h"

namespace sarn {

class CQtDisplayServices final : public IDisplayServices {
 public:
  ~CQtDisplayServices() override;
  // Installs itself as the engine's display services; the destructor restores the
  // headless default.
  void Install();
  std::vector<TScreenRect> Screens() override;

 private:
  bool installed_ = false;
};

}  // namespace sarn
