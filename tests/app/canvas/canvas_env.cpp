#include "tests/app/canvas/canvas_env.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/document/manga_engine.h"
#include "engine/util/manga_string.h"
#include "platform/qt/qt_ui_services.h"

namespace sarn::test {
namespace {

int g_argc = 1;
char g_arg0[] = "tests_canvas";
char* g_argv[] = {g_arg0, nullptr};
std::unique_ptr<QApplication> g_app;

// The application object goes before the process's exit handlers run. The tests
// read the English texts, as a main window on an English system would choose.
class CAppEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override { SetSLocale(kLocaleEnglish); }
  void TearDown() override { g_app.reset(); }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new CAppEnvironment);

}  // namespace

QApplication& CanvasApp() {
  if (!g_app) {
    g_app = std::make_unique<QApplication>(g_argc, g_argv);
    // Held keys are tracked as the application tracks them, from the key events.
    static CQtUiServices* const services = new CQtUiServices;
    services->Install();
  }
  return *g_app;
}

TMDIChild* ShowCanvasWindow(QMdiArea& area, CMangaSystem* system, CMangaAlign* align, int w, int h) {
  auto* child = new TMDIChild(system);
  auto doc = std::make_unique<CMangaEngine>(align, system);
  EXPECT_TRUE(doc->Initialize(w, h, kLayer32bpp));
  doc->UpdateCopy();
  child->SetCore(std::move(doc));
  area.addSubWindow(child);
  child->show();
  QCoreApplication::processEvents();
  return child;
}

}  // namespace sarn::test
