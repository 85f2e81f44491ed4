// The Effect functions: a sheet read back into the current object, field by field,
// then the sheet refilled and the 3D view redrawn; and the handlers that call them.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <numbers>

#include "app/objects/object_3d_page_values.h"
#include "app/objects/object_3d_pages.h"
#include "engine/3d/camera_3d.h"
#include "engine/3d/objects_3d_list.h"
#include "engine/util/string_util.h"

namespace sarn {

namespace {

// The target is written only on success, so a field that fails leaves the stored value as it was.
bool ReadSize(const QLineEdit* edit, double* to) {
  double v = 0;
  if (!ParseObject3DSize(edit->text(), &v)) return false;
  *to = v;
  return true;
}

// Counts typed into a field are held to the range the up-downs keep.
bool ReadCount(const QLineEdit* edit, int32_t* to) {
  int v = 0;
  if (!ParseObject3DCount(edit->text(), &v)) return false;
  *to = ClampObject3DCount(v);
  return true;
}

}  // namespace

void CObject3DPages::SetTarget(TObject3DPagesTarget target) { target_ = std::move(target); }

void CObject3DPages::UpDownEdit(QLineEdit* edit, int delta) {
  int v = 0;
  if (!edit || !ParseObject3DCount(edit->text(), &v)) return;
  // In 64 bits: a field at the int limit must not overflow on the step.
  const long long stepped = static_cast<long long>(v) + delta;
  // Two steps show the holding: "1" stepped by -1 gives 0, stored as 1, and "1024" stepped by +1
  // is held at 1024.
  const int held = stepped <= 0                  ? kObject3DCountMin
                   : stepped > kObject3DCountMax ? kObject3DCountMax
                                                 : static_cast<int>(stepped);
  edit->setText(QString::number(held));
}

void CObject3DPages::EffectBox() {
  CObject3D* o = Current(kPrimitive3DBox);
  if (!o) return;
  // Sizes are stored one by one, so when Y fails, the X read before it has already been written
  // and Refresh is skipped.
  if (!ReadSize(EditBoxX, &o->box.x) || !ReadSize(EditBoxY, &o->box.y) || !ReadSize(EditBoxZ, &o->box.z))
    return;
  o->Refresh();
  // Counts are read only after Refresh. A count that fails skips the refill and the redraw, though
  // the sizes are already refreshed.
  if (!ReadCount(EditBoxDivLong, &o->divlong) || !ReadCount(EditBoxDivShort, &o->divshort)) return;
  UpdateControl();
  Redraw();
}

void CObject3DPages::EffectPlane() {
  CObject3D* o = Current(kPrimitive3DPlaneXZ);
  if (!o) return;
  if (!ReadSize(EditPlaneX, &o->plane.x) || !ReadSize(EditPlaneZ, &o->plane.z)) return;
  o->Refresh();
  if (!ReadCount(EditPlaneDivLong, &o->divlong) || !ReadCount(EditPlaneDivShort, &o->divshort)) return;
  UpdateControl();
  Redraw();
}

void CObject3DPages::EffectRoof(bool refresh) {
  CObject3D* o = Current(kPrimitive3DRoof);
  if (!o) return;
  if (!ReadSize(EditRoofX, &o->roof.x) || !ReadSize(EditRoofY, &o->roof.y) ||
      !ReadSize(EditRoofZ, &o->roof.z)) {
    return;
  }
  // Slider 37 gives a centre of 0.37.
  o->roof.m = TrackBarRoofCenter->value() / 100.0;
  o->Refresh();
  if (!ReadCount(EditRoofDivLong, &o->divlong) || !ReadCount(EditRoofDivShort, &o->divshort)) return;
  LabelRoofCenterValue->setText(QString::fromStdString(DoubleToString(o->roof.m, 2)));
  // Slider moves pass false, so the sheet is not refilled while the slider moves.
  if (refresh) UpdateControl();
  Redraw();
}

void CObject3DPages::EffectStairway() {
  CObject3D* o = Current(kPrimitive3DStairway);
  if (!o) return;
  TPrimitive3DStairway& s = o->stairway;
  // The step count is read with the sizes, before Refresh, unlike the two division counts read
  // after it.
  if (!ReadSize(EditStairwayX, &s.x) || !ReadSize(EditStairwayY, &s.y) || !ReadSize(EditStairwayZ, &s.z) ||
      !ReadCount(EditStairwayStep, &s.n)) {
    return;
  }
  o->Refresh();
  if (!ReadCount(EditStairwayDivLong, &o->divlong) || !ReadCount(EditStairwayDivShort, &o->divshort)) return;
  UpdateControl();
  Redraw();
}

void CObject3DPages::EffectObj() {
  CObject3D* o = Current(kPrimitive3DObj);
  if (!o) return;
  // Reading into locals means a failing field leaves the mesh untouched, since SetObj takes all
  // three sizes at once.
  double x = 0, y = 0, z = 0;
  if (!ReadSize(EditObjX, &x) || !ReadSize(EditObjY, &y) || !ReadSize(EditObjZ, &z)) return;
  o->SetObj(x, y, z);
  UpdateControl();
  Redraw();
}

void CObject3DPages::ObjFieldEdited(int axis) {
  CObject3D* o = Current(kPrimitive3DObj);
  QLineEdit* const fields[3] = {EditObjX, EditObjY, EditObjZ};
  if (o && axis >= 0 && axis < 3 && CheckBoxObjAspect->isChecked()) {
    const double stored[3] = {o->obj.x, o->obj.y, o->obj.z};
    // Starting from the stored size means a field that does not convert scales the others by the
    // size already held.
    double s = stored[axis];
    ReadSize(fields[axis], &s);
    double size[3];
    ProportionalObjSize(o->obj, axis, s, size);
    o->SetObj(size[0], size[1], size[2]);
    for (int k = 0; k < 3; ++k) {
      // The other fields are rewritten to one decimal, so EffectObj reads the proportional sizes
      // back; the edited field keeps the user's text.
      if (k != axis) fields[k]->setText(QString::fromStdString(DoubleToString(size[k], 1)));
    }
  }
  EffectObj();
}

void CObject3DPages::EffectCamera() {
  CObject3D* o = Current(kPrimitive3DCamera);
  if (!o || !target_.camera) return;
  CCamera3D* view = target_.camera;
  view->angle = TrackBarCameraAngle->value();
  // Degrees to radians: a slider at 90 gives pi/2.
  view->rz = TrackBarCameraRot->value() * std::numbers::pi / 180.0;
  view->SetAim();
  LabelCameraAngleValue->setText(QStringLiteral("%1 deg").arg(TrackBarCameraAngle->value()));
  LabelCameraRotValue->setText(QStringLiteral("%1 deg").arg(TrackBarCameraRot->value()));
  o->camera.defaultCamera = CheckBoxDefaultCamera->isChecked();
  if (o->camera.defaultCamera) target_.list->SetDefaultCamera(target_.list->current);
  Redraw();
}

void CObject3DPages::TrackBarCameraChange() {
  if (filling_) return;
  EffectCamera();
  // After moving the view camera, the button's state is worked out again, since the view may now
  // differ from the camera object.
  UpdateCameraButton();
}

void CObject3DPages::CheckBoxDefaultCameraClick() {
  if (filling_) return;
  EffectCamera();
  // The check box refills the sheet; the sliders only redraw.
  UpdateControl();
}

void CObject3DPages::StoreViewCamera() {
  CObject3D* o = Current(kPrimitive3DCamera);
  if (!o || !target_.camera) return;
  const CCamera3D& view = *target_.camera;
  TPrimitive3DCamera& c = o->camera;
  // Aim, distance, rotations and angle are copied from the view, so the camera object reproduces
  // it.
  c.ax = view.aim.x;
  c.ay = view.aim.y;
  c.az = view.aim.z;
  c.distance = view.distance;
  c.rx = view.rx;
  c.ry = view.ry;
  c.rz = view.rz;
  c.angle = view.angle;
  UpdateControl();
  Redraw();
}

void CObject3DPages::ApplyPlaneTemplate(int index) {
  CObject3D* o = Current(kPrimitive3DPlaneXZ);
  if (!o || index < 0 || index >= kPlaneTemplate3DCount) return;
  const TPlaneTemplate3D& t = PlaneTemplate3D(index);
  // The plane is set with one division each way, and then the template's own counts are stored
  // over them.
  o->SetPlaneXZ(t.x, t.z, 1, 1);
  o->divlong = t.divlong;
  o->divshort = t.divshort;
  UpdateControl();
  Redraw();
}

}  // namespace sarn
