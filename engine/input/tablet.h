#pragma once
// The pen tablet reader: the latest pen state (position, pressure, orientation and
// proximity), fed one event at a time by the window system's tablet events. Every
// event becomes its own stroke point, so there is no packet queue to drain.

#include <cstdint>

namespace sarn {

// One pen event as the window system reports it.
struct TTabletPacket {
  // Client pixels of the canvas.
  double x = 0.0;
  double y = 0.0;
  // Normal pressure in device units and the axis maximum (0 or less: the device has
  // no pressure axis).
  double pressure = 0.0;
  double pressureMax = 1.0;
  // Tilt from the vertical towards +x and +y in degrees, and the barrel rotation in
  // degrees; each only meaningful when the device reports it.
  double tiltX = 0.0;
  double tiltY = 0.0;
  double rotation = 0.0;
  bool hasTilt = false;
  bool hasRotation = false;
  // The pen's eraser end touches.
  bool eraser = false;
};

// Orientation in the reader's units from tilt and rotation: azimuth 0..1 of a full
// turn, altitude 0..1 from flat to upright (negated for the eraser end, never 0 then),
// twist 0..1 of a full turn.
void TabletOrientation(const TTabletPacket& p, double* azimuth, double* altitude, double* twist);

class CTablet {
 public:
  bool opened = false;
  bool inProximity = false;
  // Position of the last event (client pixels).
  double x = 0.0;
  double y = 0.0;
  // 0..1.
  double pressure = 0.0;
  double rawPressure = 0.0;
  // 0..1; -1..1 (negative for the eraser end); 0..1.
  double azimuth = 0.0;
  double altitude = 0.0;
  double twist = 0.0;

  // The window system delivers pen events from now on.
  void Open() { opened = true; }
  void Close() {
    opened = false;
    inProximity = false;
  }
  // After a change of the tablet settings.
  void Reset() {
    if (opened) inProximity = false;
  }
  // Nothing is queued: each event is handled when it arrives.
  void ClearCue() {}
  // Proximity enter or leave; false while closed.
  bool OnProximity(bool enter);
  // Takes one pen event; false while closed. The pressure is clamped to 0..1, and a
  // device without a pressure axis gives 1 while touching.
  bool OnPacket(const TTabletPacket& p);
};

}  // namespace sarn
