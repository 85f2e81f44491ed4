#include "tests/app/canvas/canvas_env.h"

#include <gtest/gtest.h>

#include <memory>

namespace sarn::test {
namespace {

int g_argc = 1;
char g_arg0[] = "tests_canvas";
char* g_argv[] = {g_arg0, nullptr};
std::unique_ptr<QApplication> g_app;

// The application object goes before the process's exit handlers run.
class CAppEnvironment final : public ::testing::Environment {
 public:
  void TearDown() override { g_app.reset(); }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new CAppEnvironment);

}  // namespace

QApplication& CanvasApp() {
  if (!g_app) g_app = std::make_unique<QApplication>(g_argc, g_argv);
  return *g_app;
}

}  // namespace sarn::test
