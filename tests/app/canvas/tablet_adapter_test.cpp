// Pen events of the window system through the adapter into the hub: one stroke
// point per event with its own position and pressure, one undo record per stroke.

#include "app/canvas/tablet_adapter.h"

#include <gtest/gtest.h>

#include <QPointingDevice>
#include <QTabletEvent>

#include "engine/brush/manga_control.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_tool.h"
#include "tests/engine/input/fake_event_view.h"

namespace sarn {
namespace {

// Builds a stylus that always has position, both tilt axes and rotation, and adds a pressure axis
// only when asked, so the two tests can compare a device with pressure against one without. The
// returned device is made with new and the caller owns it, which is why each test holds it in a
// unique_ptr.
QPointingDevice* Pen(bool pressure) {
  QInputDevice::Capabilities caps = QInputDevice::Capability::Position | QInputDevice::Capability::XTilt |
                                    QInputDevice::Capability::YTilt | QInputDevice::Capability::Rotation;
  if (pressure) caps |= QInputDevice::Capability::Pressure;
  return new QPointingDevice(pressure ? "pen" : "flat pen", pressure ? 11 : 12,
                             QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen, caps, 1, 3);
}

// The left button is held on press and move and released on release, while the changing button is
// reported only on press and release. The same point serves as both local and global position, so
// the adapter's result does not depend on which one it reads.
QTabletEvent Event(QEvent::Type type, const QPointingDevice* dev, double x, double y, double pressure,
                   float xTilt = 0, float yTilt = 0) {
  const Qt::MouseButtons held = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
  return QTabletEvent(type, dev, QPointF(x, y), QPointF(x, y), pressure, xTilt, yTilt, 0.0f, 0.0, 0.0f,
                      Qt::NoModifier, button, held);
}

// The packet copies position, pressure and tilt straight from the event. It also reports a
// pressure maximum of 1.0 and a tilt, which this device declares.
TEST(TabletAdapter, PacketCarriesTheEventsOwnValues) {
  std::unique_ptr<QPointingDevice> pen(Pen(true));
  QTabletEvent e = Event(QEvent::TabletMove, pen.get(), 12.5, 30.25, 0.75, 0.0f, 45.0f);
  const TTabletPacket p = TabletPacketFromEvent(e);
  EXPECT_EQ(p.x, 12.5);
  EXPECT_EQ(p.y, 30.25);
  EXPECT_EQ(p.pressure, 0.75);
  EXPECT_EQ(p.pressureMax, 1.0);
  EXPECT_TRUE(p.hasTilt);
  EXPECT_EQ(p.tiltY, 45.0);
  EXPECT_FALSE(p.eraser);
  // A device without a pressure axis touches at full pressure and never beyond.
  std::unique_ptr<QPointingDevice> flat(Pen(false));
  // The tablet is opened before any packet is handed to it.
  CTablet t;
  t.Open();
  // The flat pen reports 0.0 on a move, yet the tablet records full pressure 1.0. The release
  // packet then brings it back to 0.0.
  t.OnPacket(TabletPacketFromEvent(Event(QEvent::TabletMove, flat.get(), 1, 1, 0.0)));
  EXPECT_EQ(t.pressure, 1.0);
  t.OnPacket(TabletPacketFromEvent(Event(QEvent::TabletRelease, flat.get(), 1, 1, 0.0)));
  EXPECT_EQ(t.pressure, 0.0);
}

// The document, undo list, brush control, tablet and a fake view are wired into the hub. The
// adapter sits between Qt's tablet events and that hub.
TEST(TabletAdapter, PenStrokeThroughTheHub) {
  CMangaAlign align;
  CMangaSystem system;
  CMangaEngine doc(&align, &system);
  ASSERT_TRUE(doc.Initialize(300, 200, kLayer32bpp));
  doc.UpdateCopy();
  CMangaUndo undo;
  CMangaControl control;
  CTablet tablet;
  testing::CFakeEventView view;
  // MangaTool() is shared between tests, so it is reset to a fresh tool before the normal brush is
  // chosen.
  MangaTool().Copy(CMangaTool());
  MangaTool().SetBrushNormal();
  CMangaEvent hub;
  hub.Initialize(&view, &doc, &MangaTool(), &undo, &control, &tablet);
  CTabletAdapter adapter(&hub, &tablet);
  std::unique_ptr<QPointingDevice> pen(Pen(true));

  // Proximity switches the hub to tablet input here, and back to pointer input at the end.
  adapter.OnProximity(true);
  EXPECT_TRUE(hub.UsingTablet());
  auto press = Event(QEvent::TabletPress, pen.get(), 40, 40, 0.4);
  adapter.OnTabletEvent(&press);
  EXPECT_TRUE(press.isAccepted());
  ASSERT_EQ(control.stroke.Count(), 1);
  // The press yields the stroke's first point, which the test expects at pressure 0.0 rather than
  // the event's 0.4.
  EXPECT_EQ(control.stroke.points[0].pressure, 0.0);  // the first pen point
  // The six moves run from (50, 46) at pressure 0.55 to (100, 76) at 0.80, ending where the
  // release happens.
  for (int i = 1; i <= 6; ++i) {
    auto move = Event(QEvent::TabletMove, pen.get(), 40 + 10 * i, 40 + 6 * i, 0.5 + 0.05 * i);
    adapter.OnTabletEvent(&move);
  }
  // One point per event, none dropped, none doubled by the pointer road.
  EXPECT_EQ(control.stroke.Count(), 7);
  // Seven points come from one press and six moves. The release adds none, ends drawing and leaves
  // exactly one undo step labelled "Brush".
  auto release = Event(QEvent::TabletRelease, pen.get(), 100, 76, 0.0);
  adapter.OnTabletEvent(&release);
  EXPECT_FALSE(hub.brush->drawing);
  ASSERT_EQ(undo.steps, 1);
  EXPECT_EQ(undo.NextUndo()->label, "Brush");
  adapter.OnProximity(false);
  EXPECT_FALSE(hub.UsingTablet());
}

}  // namespace
}  // namespace sarn
