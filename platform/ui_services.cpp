/*
 * Holds the installed UI services behind a global pointer that starts at a do-nothing headless
 * instance; null falls back to it, so UiServices() never dereferences null.
 */
#include "platform/ui_services.h"

namespace sarn {
namespace {

class CHeadlessUiServices final : public IUiServices {
 public:
  CursorHandle BeginWaitCursor() override { return nullptr; }
  void EndWaitCursor(CursorHandle) override {}
  void ProcessMessages() override {}
  bool IsKeyDown(uint16_t) override { return false; }
};

CHeadlessUiServices g_headless;
IUiServices* g_services = &g_headless;

}  // namespace

IUiServices& UiServices() { return *g_services; }

void SetUiServices(IUiServices* services) { g_services = services ? services : &g_headless; }

}  // namespace sarn
