#pragma once
// The QApplication of the Qt platform tests: the one that exists, or a new one made
// on first use that lives to the end of the program.

#include <QApplication>

namespace sarn {

inline QApplication& QtTestApp() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  static int argc = 1;
  static char arg0[] = "tests_platform_qt";
  static char* argv[] = {arg0, nullptr};
  return *new QApplication(argc, argv);
}

}  // namespace sarn
