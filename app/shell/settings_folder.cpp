#include "app/shell/settings_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdlib>

namespace sarn {

std::u16string MakeSettingsFolder(std::u16string* failedPath) {
  QString base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is invalid by the XDG rules and would write into the
  // current folder; it is ignored.
  if (xdg && *xdg && QDir::isAbsolutePath(QString::fromLocal8Bit(xdg))) {
    base = QString::fromLocal8Bit(xdg);
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home || !QDir::isAbsolutePath(QString::fromLocal8Bit(home))) return {};
    base = QString::fromLocal8Bit(home) + QStringLiteral("/.config");
  }
  const QString folder = QDir::cleanPath(base + QStringLiteral("/tavrik++"));
  QFileInfo info(folder);
  if (!(info.isDir() || QDir().mkpath(folder)) || !QFileInfo(folder).isWritable()) {
    if (failedPath) *failedPath = folder.toStdU16String();
    return {};
  }
  return (folder + QLatin1Char('/')).toStdU16String();
}

}  // namespace sarn
