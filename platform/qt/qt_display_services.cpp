#include "platform/qt/qt_display_services.h"

#include <QGuiApplication>
#include <QScreen>

namespace sarn {

CQtDisplayServices::~CQtDisplayServices() {
  if (installed_) SetDisplayServices(nullptr);
}

void CQtDisplayServices::Install() {
  SetDisplayServices(this);
  installed_ = true;
}

std::vector<TScreenRect> CQtDisplayServices::Screens() {
  std::vector<TScreenRect> out;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return out;
  for (const QScreen* screen : QGuiApplication::screens()) {
    // Device-independent pixels, the coordinates of window positions.
    const QRect g = screen->geometry();
    out.push_back(TScreenRect{g.x(), g.y(), g.width(), g.height()});
  }
  return out;
}

}  // namespace sarn
