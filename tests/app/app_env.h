#pragma once
// One application object for every test of the executable, with the settings and
// the instance socket in a private temporary folder.

#include <QApplication>
#include <QString>

namespace sarn::test {

QApplication& App();
// The temporary XDG_CONFIG_HOME (settings end up in <it>/tavrik++/).
QString ConfigHome();
// The temporary XDG_RUNTIME_DIR (the instance socket lives there).
QString RuntimeDir();

}  // namespace sarn::test
