#include "tests/app/shell/app_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace sarn::test {

namespace {

int g_argc = 1;
char g_arg0[] = "tests_app";
char* g_argv[] = {g_arg0, nullptr};

QTemporaryDir& Root() {
  static QTemporaryDir dir;
  return dir;
}

std::unique_ptr<QApplication> g_app;

// The application object goes before the process's exit handlers run, while Qt's
// own globals still exist.
class CAppEnvironment final : public ::testing::Environment {
 public:
  void TearDown() override { g_app.reset(); }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new CAppEnvironment);

}  // namespace

QString ConfigHome() { return Root().filePath(QStringLiteral("config")); }
QString RuntimeDir() { return Root().filePath(QStringLiteral("run")); }

QApplication& App() {
  static const bool homes = [] {
    QDir().mkpath(ConfigHome());
    QDir().mkpath(RuntimeDir());
    setenv("XDG_CONFIG_HOME", ConfigHome().toLocal8Bit().constData(), 1);
    setenv("XDG_RUNTIME_DIR", RuntimeDir().toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return true;
  }();
  (void)homes;
  // The palette tests that run in this executable may have made the application.
  if (auto* made = qobject_cast<QApplication*>(QCoreApplication::instance())) return *made;
  g_app = std::make_unique<QApplication>(g_argc, g_argv);
  return *g_app;
}

}  // namespace sarn::test
