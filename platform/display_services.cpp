#include "platform/display_services.h"

namespace sarn {
namespace {

class CHeadlessDisplays final : public IDisplayServices {
 public:
  std::vector<TScreenRect> Screens() override { return {}; }
};

CHeadlessDisplays g_headlessDisplayServices;
IDisplayServices* g_servicesDisplayServices = &g_headlessDisplayServices;

}  // namespace

IDisplayServices& DisplayServices() { return *g_servicesDisplayServices; }

void SetDisplayServices(IDisplayServices* services) { g_servicesDisplayServices = services ? services : &g_headlessDisplayServices; }

}  // namespace sarn
