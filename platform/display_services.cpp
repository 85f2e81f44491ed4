/*
 * Keeps the single installed display services, a headless object reporting no screens, until
 * SetDisplayServices installs another; null restores the headless one.
 */
#include "platform/display_services.h"

namespace sarn {
namespace {

class CHeadlessDisplays final : public IDisplayServices {
 public:
  std::vector<TScreenRect> Screens() override { return {}; }
};

CHeadlessDisplays g_headless;
IDisplayServices* g_services = &g_headless;

}  // namespace

IDisplayServices& DisplayServices() { return *g_services; }

void SetDisplayServices(IDisplayServices* services) { g_services = services ? services : &g_headless; }

}  // namespace sarn
