#include "platform/dialog_services.h"

namespace sarn {
namespace {

// Without a display nobody can answer: every dialog behaves as one that could not
// be shown, so a question never turns into a silent "yes".
class CHeadlessDialogServices final : public IDialogServices {
 public:
  int MessageBox(ViewWindow, const std::u16string&, const std::u16string&, uint32_t) override { return 0; }
  bool ChooseColor(ViewWindow, uint32_t, uint32_t*, uint32_t*) override { return false; }
  bool BrowseFolder(ViewWindow, const std::u16string&, std::u16string*) override { return false; }
};

CHeadlessDialogServices g_headless;
IDialogServices* g_services = &g_headless;

}  // namespace

IDialogServices& DialogServices() { return *g_services; }

void SetDialogServices(IDialogServices* services) { g_services = services ? services : &g_headless; }

}  // namespace sarn
