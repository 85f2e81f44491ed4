#include "tests/app/l10n/l10n_env.h"

#include <QDir>
#include <QTemporaryDir>

namespace sarn::test {

QApplication& L10nApp() {
  static QTemporaryDir home;
  static int argc = 1;
  static char name[] = "tests_app_l10n";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    // Settings the windows may write stay in a private folder.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    return new QApplication(argc, argv);
  }();
  return *app;
}

}  // namespace sarn::test
