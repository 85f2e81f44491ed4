#include "app/canvas/tablet_adapter.h"

#include <QPointingDevice>
#include <QTabletEvent>

#include "app/canvas/mouse_button.h"
#include "engine/input/manga_event.h"

namespace sarn {

TTabletPacket TabletPacketFromEvent(const QTabletEvent& event) {
  TTabletPacket p;
  const QPointF pos = event.position();
  p.x = pos.x();
  p.y = pos.y();
  const QPointingDevice* device = event.pointingDevice();
  const auto caps = device ? device->capabilities() : QInputDevice::Capabilities();
  p.pressure = event.type() == QEvent::TabletRelease ? 0.0 : event.pressure();
  // Without a pressure axis the reader takes any contact as full pressure.
  p.pressureMax = caps.testFlag(QInputDevice::Capability::Pressure) ? 1.0 : 0.0;
  if (p.pressureMax == 0.0 && event.type() != QEvent::TabletRelease) p.pressure = 1.0;
  p.hasTilt =
      caps.testFlag(QInputDevice::Capability::XTilt) && caps.testFlag(QInputDevice::Capability::YTilt);
  p.tiltX = event.xTilt();
  p.tiltY = event.yTilt();
  p.hasRotation = caps.testFlag(QInputDevice::Capability::Rotation);
  p.rotation = event.rotation();
  p.eraser = event.pointerType() == QPointingDevice::PointerType::Eraser;
  return p;
}

TFormUpdateFlag CTabletAdapter::OnProximity(bool enter) {
  if (!tablet_ || !hub_) return 0;
  tablet_->Open();
  return hub_->OnTabletProximity(enter);
}

TFormUpdateFlag CTabletAdapter::OnTabletEvent(QTabletEvent* event) {
  if (!event || !hub_ || !tablet_) return 0;
  event->accept();
  tablet_->Open();
  tablet_->inProximity = true;
  const TTabletPacket p = TabletPacketFromEvent(*event);
  TFormUpdateFlag r = 0;
  bool closed = false;
  switch (event->type()) {
    case QEvent::TabletPress:
      button_ = MouseButtonCode(event->button());
      // The press starts the gesture; the pen's own point follows from its packet.
      tablet_->OnPacket(p);
      r |= hub_->OnMouseDown(button_, p.x, p.y, 1.0);
      r |= hub_->OnTabletPacket(p, &closed);
      break;
    case QEvent::TabletMove:
      // The pointer road draws only brushes too wide for the pen road, with the
      // pen's pressure; otherwise it just tracks the position.
      tablet_->OnPacket(p);
      r |= hub_->OnMouseMove(button_, p.x, p.y, 1.0);
      r |= hub_->OnTabletPacket(p, &closed);
      break;
    case QEvent::TabletRelease:
      r |= hub_->OnTabletPacket(p, &closed);
      r |= hub_->OnMouseUp(button_, p.x, p.y, 1.0);
      button_ = 0;
      break;
    default:
      break;
  }
  return r;
}

}  // namespace sarn
