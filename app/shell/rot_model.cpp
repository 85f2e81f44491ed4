/*
 * Converts the typed degrees into a radian angle, and turns pointer drags into changes of that
 * angle.
 */
#include "app/shell/rot_model.h"

#include "app/shell/dialog_text.h"
#include "engine/util/angle.h"

namespace sarn {

void CRotModel::UpdateRad() {
  const auto deg = ParseDoubleText(degText);
  if (!deg) return;
  // For example, "90" gives π/2, which becomes −π/2 below when the clockwise switch is on.
  angle = *deg / 360.0 * 2.0 * kPi;
  if (clockwise) angle = -angle;
}

void CRotModel::Drag(int x, int y, int previewWidth, int previewHeight, bool leftDown) {
  if (leftDown) {
    const int cx = previewWidth / 2;
    const int cy = previewHeight / 2;
    const double a0 = Atan3(lastY - cy, lastX - cx);
    const double a1 = Atan3(y - cy, x - cx);
    // The angle moves against the on-screen sweep, and the degrees text is rewritten with the sign
    // that matches the clockwise switch.
    angle -= a1 - a0;
    degText = FixedStr(clockwise ? angle * -180.0 / kPi : angle * 180.0 / kPi, 1);
  }
  // The last point is updated even with the button up, so the next drag measures from where the
  // pointer actually was.
  lastX = x;
  lastY = y;
}

}  // namespace sarn
