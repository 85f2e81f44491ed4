#include "platform/qt/trackbar_widget.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPainter>

#include <vector>

#include "tests/platform/qt/qt_test_app.h"

namespace sarn {
namespace {

// Stands in for an engine slider: records what reaches it and paints one colour.
struct CFakeBar {
  // The origin (40, 50) is what widget coordinates are shifted by, and width and height set the
  // widget's size.
  struct Rect {
    int x, y, width, height;
  } rect{40, 50, 60, 12};
  std::vector<std::string> calls;
  int updates = 0;

  void OnMouseDown(int x, int y) { calls.push_back("down " + std::to_string(x) + "," + std::to_string(y)); }
  void OnMouseMove(int x, int y) { calls.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
  void OnMouseUp(int x, int y) { calls.push_back("up " + std::to_string(x) + "," + std::to_string(y)); }
  void UpdateView() { ++updates; }
  void DisplayDC(ViewDevice dc, int x, int y) {
    // Fills the bar's own width and height from (x, y) on the painter's device.
    FromViewDevice(dc)->fillRect(x, y, rect.width, rect.height, QColor(0x33, 0x99, 0xFF));
  }
};

void Send(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
  // The global position is mapped from the widget so that it agrees with the local point.
  QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST(TrackBarWidget, ForwardsTheMouseInTheSlidersCoordinatesAndPaintsIt) {
  QtTestApp();
  CFakeBar bar;
  CTrackBarWidget widget;
  AttachTrackBar(&widget, &bar);
  EXPECT_EQ(widget.size(), QSize(60, 12));
  int changed = 0;
  QObject::connect(&widget, &CTrackBarWidget::Changed, [&] { ++changed; });

  Send(&widget, QEvent::MouseButtonPress, QPoint(5, 3), Qt::LeftButton, Qt::LeftButton);
  // Widget point (80, -4) becomes bar point (120, 46); a point outside the widget is still
  // forwarded while dragging.
  Send(&widget, QEvent::MouseMove, QPoint(80, -4), Qt::NoButton, Qt::LeftButton);
  // No button is held, so this move is not forwarded.
  Send(&widget, QEvent::MouseMove, QPoint(7, 7), Qt::NoButton, Qt::NoButton);  // not dragging
  // A right-button press is not forwarded either.
  Send(&widget, QEvent::MouseButtonPress, QPoint(5, 3), Qt::RightButton, Qt::RightButton);
  Send(&widget, QEvent::MouseButtonRelease, QPoint(81, 2), Qt::LeftButton, Qt::NoButton);
  // These are the press at (5, 3), the move to (80, -4) and the release at (81, 2), each shifted
  // by (40, 50).
  const std::vector<std::string> expected = {"down 45,53", "move 120,46", "up 121,52"};
  EXPECT_EQ(bar.calls, expected);
  // Changed fires once per forwarded call: down, move and up.
  EXPECT_EQ(changed, 3);

  const QImage shown = widget.grab().toImage();
  EXPECT_EQ(shown.pixel(0, 0), 0xFF3399FFu);
  // Opposite corners of the 60 by 12 widget both show the bar's colour.
  EXPECT_EQ(shown.pixel(59, 11), 0xFF3399FFu);
  EXPECT_GE(bar.updates, 1);
}

}  // namespace
}  // namespace sarn
