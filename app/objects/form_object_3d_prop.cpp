#include "app/objects/form_object_3d_prop.h"

#include <QEvent>

namespace sarn {

TFormObject3DProperty::TFormObject3DProperty(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormObject3DProperty"));
}
TFormObject3DProperty::~TFormObject3DProperty() = default;

bool TFormObject3DProperty::Prop(QWidget* parent, const TObject3DPropTarget& target, int index) {
  TFormObject3DProperty dialog(parent);
  if (!dialog.Begin(target, index)) return false;
  const bool ok = dialog.exec() == QDialog::Accepted;
  dialog.Finish(ok);
  return ok;
}

bool TFormObject3DProperty::Begin(const TObject3DPropTarget& target, int index) {
  target_ = target;
  index_ = index;
  return false;
}
void TFormObject3DProperty::Finish(bool) {}
void TFormObject3DProperty::GetProperty(const CObject3D*) {}
void TFormObject3DProperty::UpdateView() {}
void TFormObject3DProperty::SetActiveColor() {}
void TFormObject3DProperty::ApplyColor() {}
void TFormObject3DProperty::showEvent(QShowEvent* event) { QDialog::showEvent(event); }
void TFormObject3DProperty::paintEvent(QPaintEvent* event) { QDialog::paintEvent(event); }
void TFormObject3DProperty::mousePressEvent(QMouseEvent* event) { QDialog::mousePressEvent(event); }
void TFormObject3DProperty::mouseMoveEvent(QMouseEvent* event) { QDialog::mouseMoveEvent(event); }
void TFormObject3DProperty::mouseReleaseEvent(QMouseEvent* event) { QDialog::mouseReleaseEvent(event); }
bool TFormObject3DProperty::eventFilter(QObject* watched, QEvent* event) {
  return QDialog::eventFilter(watched, event);
}

}  // namespace sarn
