// UpdateControl: the sheet of the current object's kind, filled from the object.
// Filling runs with the handlers held off, so that moving a track bar or setting a
// field stores nothing back into the object or the view camera.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/objects/object_3d_page_values.h"
#include "app/objects/object_3d_pages.h"
#include "app/objects/up_down_pair.h"
#include "engine/3d/camera_3d.h"
#include "engine/3d/objects_3d_list.h"
#include "engine/util/string_util.h"
#include "engine/util/system.h"

namespace sarn {

namespace {

QString PageText(const std::string& s) { return QString::fromStdString(s); }

// The field keeps its text while that already reads as the value: a user typing
// "12.0" on the way to "12.05" must not see it turned into "12" under the cursor.
void ShowSize(QLineEdit* edit, double value, int digits) {
  double now = 0;
  // A field that does not parse, or parses to another number, is rewritten with the value at the
  // given number of digits.
  if (ParseObject3DSize(edit->text(), &now) && now == value) return;
  edit->setText(PageText(DoubleToString(value, digits)));
}

void ShowCount(QLineEdit* edit, CUpDownPair* upDown, int value) {
  int now = 0;
  // Counts follow the same rule as sizes, but the up-down pair is moved to the value every time,
  // even when the text is kept; a null pair is skipped.
  if (!ParseObject3DCount(edit->text(), &now) || now != value) edit->setText(QString::number(value));
  if (upDown) upDown->SetPosition(value);
}

// The kind's long-division controls, off for a shape with no longer side.
void ShowCube(bool cube, QLabel* label, QLineEdit* edit, CUpDownPair* upDown) {
  label->setEnabled(!cube);
  edit->setEnabled(!cube);
  upDown->setEnabled(!cube);
}

// Raises the flag for its lifetime and then restores the value it had before, not false, so a
// nested fill leaves an outer fill's flag raised.
class CFillingGuard {
 public:
  explicit CFillingGuard(bool* flag) : flag_(flag), was_(*flag) { *flag = true; }
  ~CFillingGuard() { *flag_ = was_; }
  CFillingGuard(const CFillingGuard&) = delete;
  CFillingGuard& operator=(const CFillingGuard&) = delete;

 private:
  bool* flag_;
  bool was_;
};

// A track bar position for a value, held to the bar's range; false for no number.
bool TrackPosition(double value, const QSlider* bar, int* position) {
  // NaN or an infinite value returns false and leaves *position as it was; on a bar from 0 to 180,
  // 200 becomes 180.
  if (!std::isfinite(value)) return false;
  *position = static_cast<int>(
      std::clamp(value, static_cast<double>(bar->minimum()), static_cast<double>(bar->maximum())));
  return true;
}

}  // namespace

CObject3D* CObject3DPages::Current(int kind) const {
  CObject3D* o = target_.list ? target_.list->Current() : nullptr;
  // Null without a list, without a current object, or when the current object is of another kind.
  return o && o->type == kind ? o : nullptr;
}

void CObject3DPages::Redraw() {
  if (target_.UpdateView) target_.UpdateView();
}

void CObject3DPages::UpdateControl() {
  CObject3D* o = target_.list ? target_.list->Current() : nullptr;
  if (!o) return;
  QWidget* sheet = nullptr;
  // Kinds with no sheet return here, before the wait cursor and the guard, and leave the pages as
  // they were.
  switch (o->type) {
    case kPrimitive3DBox:
      sheet = TabSheetBox;
      break;
    case kPrimitive3DPlaneXZ:
      sheet = TabSheetPlane;
      break;
    case kPrimitive3DCamera:
      sheet = TabSheetCamera;
      break;
    case kPrimitive3DRoof:
      sheet = TabSheetRoof;
      break;
    case kPrimitive3DStairway:
      sheet = TabSheetStairway;
      break;
    case kPrimitive3DObj:
      sheet = TabSheetObj;
      break;
    default:
      return;
  }
  const CursorHandle cursor = BeginWaitCursor();
  {
    // The guard lives only inside this block, so UpdateCameraButton below runs after filling_ is
    // back at its earlier value.
    CFillingGuard guard(&filling_);
    setCurrentWidget(sheet);
    switch (o->type) {
      case kPrimitive3DBox:
        FillBox(o);
        break;
      case kPrimitive3DPlaneXZ:
        FillPlane(o);
        break;
      case kPrimitive3DCamera:
        FillCamera(o);
        break;
      case kPrimitive3DRoof:
        FillRoof(o);
        break;
      case kPrimitive3DStairway:
        FillStairway(o);
        break;
      // Only kPrimitive3DObj gets here, because the first switch returned for every other kind.
      default:
        FillObj(o);
        break;
    }
  }
  if (o->type == kPrimitive3DCamera) UpdateCameraButton();
  EndWaitCursor(cursor);
}

void CObject3DPages::FillBox(CObject3D* o) {
  const TPrimitive3DBox& b = o->box;
  ShowSize(EditBoxX, b.x, 2);
  ShowSize(EditBoxY, b.y, 2);
  ShowSize(EditBoxZ, b.z, 2);
  const bool cube = b.x == b.y && b.y == b.z;
  // The one place filling writes to the object: for a 2 x 2 x 2 box, divlong is forced to 1 and
  // its controls are turned off.
  if (cube) o->divlong = 1;
  ShowCube(cube, LabelBoxLong, EditBoxDivLong, UpDownBoxDivLong);
  ShowCount(EditBoxDivLong, UpDownBoxDivLong, o->divlong);
  ShowCount(EditBoxDivShort, UpDownBoxDivShort, o->divshort);
}

void CObject3DPages::FillPlane(CObject3D* o) {
  const TPrimitive3DPlaneXZ& p = o->plane;
  // Index -1 leaves the template combo with no item chosen.
  ComboBoxPlaneTemplate->setCurrentIndex(-1);
  ShowSize(EditPlaneX, p.x, 2);
  ShowSize(EditPlaneZ, p.z, 2);
  const bool square = p.x == p.z;
  if (square) o->divlong = 1;
  ShowCube(square, LabelPlaneLong, EditPlaneDivLong, UpDownPlaneDivLong);
  ShowCount(EditPlaneDivLong, UpDownPlaneDivLong, o->divlong);
  ShowCount(EditPlaneDivShort, UpDownPlaneDivShort, o->divshort);
  // A square plane has no long side, so its cell label is left empty.
  LabelPlaneLongValue->setText(square ? QString()
                                      : QString::fromStdU16String(PlaneCellLabel(p.x, o->divlong)));
  LabelPlaneShortValue->setText(QString::fromStdU16String(PlaneCellLabel(p.z, o->divshort)));
}

void CObject3DPages::FillCamera(CObject3D* o) {
  const TPrimitive3DCamera& c = o->camera;
  const int cameras = target_.list ? target_.list->ObjectNum(kPrimitive3DCamera) : 0;
  CheckBoxDefaultCamera->setChecked(c.defaultCamera);
  // The default can be passed on to another camera but never cleared.
  CheckBoxDefaultCamera->setEnabled(!c.defaultCamera && cameras > 1);
  int position = 0;
  // The angle is truncated, so 45.9 gives 45; setValue is called only when the bar would move.
  if (TrackPosition(std::trunc(c.angle), TrackBarCameraAngle, &position) &&
      position != TrackBarCameraAngle->value()) {
    TrackBarCameraAngle->setValue(position);
  }
  // rz is in radians and is rounded to degrees: 0.5 gives 28.65, which becomes 29.
  if (TrackPosition(std::round(c.rz * 180.0 / std::numbers::pi), TrackBarCameraRot, &position) &&
      position != TrackBarCameraRot->value()) {
    TrackBarCameraRot->setValue(position);
  }
  // The labels read the bars rather than the object, so they show the clamped position; after a
  // NaN they show the old one.
  LabelCameraAngleValue->setText(QStringLiteral("%1 deg").arg(TrackBarCameraAngle->value()));
  LabelCameraRotValue->setText(QStringLiteral("%1 deg").arg(TrackBarCameraRot->value()));
}

void CObject3DPages::FillRoof(CObject3D* o) {
  const TPrimitive3DRoof& r = o->roof;
  ShowSize(EditRoofX, r.x, 2);
  ShowSize(EditRoofY, r.y, 2);
  ShowSize(EditRoofZ, r.z, 2);
  int position = 0;
  // m becomes a percentage: 0.455 gives 45.5, which is truncated to 45. Unlike the camera bars,
  // setValue runs even when the bar is already there.
  if (TrackPosition(std::trunc(r.m * 100), TrackBarRoofCenter, &position))
    TrackBarRoofCenter->setValue(position);
  // The label shows m itself at two digits, not the bar's truncated position.
  LabelRoofCenterValue->setText(PageText(DoubleToString(r.m, 2)));
  const bool cube = r.x == r.y && r.y == r.z;
  if (cube) o->divlong = 1;
  ShowCube(cube, LabelRoofLong, EditRoofDivLong, UpDownRoofDivLong);
  ShowCount(EditRoofDivLong, UpDownRoofDivLong, o->divlong);
  ShowCount(EditRoofDivShort, UpDownRoofDivShort, o->divshort);
}

void CObject3DPages::FillStairway(CObject3D* o) {
  const TPrimitive3DStairway& s = o->stairway;
  ShowSize(EditStairwayX, s.x, 2);
  ShowSize(EditStairwayY, s.y, 2);
  ShowSize(EditStairwayZ, s.z, 2);
  const bool cube = s.x == s.y && s.y == s.z;
  if (cube) o->divlong = 1;
  ShowCube(cube, LabelStairwayLong, EditStairwayDivLong, UpDownStairwayDivLong);
  ShowCount(EditStairwayDivLong, UpDownStairwayDivLong, o->divlong);
  ShowCount(EditStairwayDivShort, UpDownStairwayDivShort, o->divshort);
  // The step count has the same text-and-pair rule as the divisions.
  ShowCount(EditStairwayStep, UpDownStairwayStep, s.n);
}

void CObject3DPages::FillObj(CObject3D* o) {
  // Imported object sizes are shown at one digit, while the primitives use two.
  ShowSize(EditObjX, o->obj.x, 1);
  ShowSize(EditObjY, o->obj.y, 1);
  ShowSize(EditObjZ, o->obj.z, 1);
}

void CObject3DPages::UpdateCameraButton() {
  CObject3D* o = Current(kPrimitive3DCamera);
  if (!o || !target_.camera) return;
  // Enabled only while the view camera differs from this object's camera, as IsSame judges it.
  // With no camera object or no view camera, the button is left as it is.
  ButtonCameraUpdate->setEnabled(!target_.camera->IsSame(o->camera));
}

}  // namespace sarn
