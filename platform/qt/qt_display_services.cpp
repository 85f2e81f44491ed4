/*
 * Reports the desktop's screens and the menu bar colour from Qt, falling back to an empty list or
 * the default colour when no QGuiApplication runs.
 */
#include "platform/qt/qt_display_services.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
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
  // Without a GUI application there are no screens to list, and the list stays empty.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return out;
  for (const QScreen* screen : QGuiApplication::screens()) {
    // Device-independent pixels, the coordinates of window positions.
    const QRect g = screen->geometry();
    out.push_back(TScreenRect{g.x(), g.y(), g.width(), g.height()});
  }
  return out;
}

uint32_t CQtDisplayServices::MenuBarColor() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return kDefaultMenuBarColor;
  const QColor c = QGuiApplication::palette().color(QPalette::Window);
  // Packed as 0xRRGGBB with red in the high byte: red 0x12, green 0x34, blue 0x56 give 0x123456.
  return (static_cast<uint32_t>(c.red()) << 16) | (static_cast<uint32_t>(c.green()) << 8) |
         static_cast<uint32_t>(c.blue());
}

}  // namespace sarn
