#pragma once
// Turns the window system's pen events on a canvas into the hub's pen road: every
// event becomes one pen packet with its own position and pressure, the pen's contact
// reaches the hub as a press and a release, and proximity enter and leave tell the
// hub whether the pen or the mouse draws.

#include "engine/document/form_update_flag.h"
#include "engine/input/tablet.h"

class QTabletEvent;

namespace sarn {

class CMangaEvent;

// The packet of one pen event, in the receiving widget's coordinates.
TTabletPacket TabletPacketFromEvent(const QTabletEvent& event);

class CTabletAdapter {
 public:
  // hub and tablet are not owned; the tablet is the one the hub was given.
  CTabletAdapter(CMangaEvent* hub, CTablet* tablet) : hub_(hub), tablet_(tablet) {}

  // A press, move or release on the canvas; the event is accepted so that no mouse
  // event is made from it.
  TFormUpdateFlag OnTabletEvent(QTabletEvent* event);
  // Proximity enter and leave (delivered to the application object).
  TFormUpdateFlag OnProximity(bool enter);

 private:
  CMangaEvent* hub_;
  CTablet* tablet_;
  int button_ = 0;
};

}  // namespace sarn
