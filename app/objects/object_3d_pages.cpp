#include "app/objects/object_3d_pages.h"

#include <QEvent>

namespace sarn {

CObject3DPages::CObject3DPages(QWidget* parent) : QStackedWidget(parent) {}

void CObject3DPages::SetTarget(TObject3DPagesTarget target) { target_ = std::move(target); }
void CObject3DPages::UpdateControl() {}
void CObject3DPages::UpdateCameraButton() {}
void CObject3DPages::EffectBox() {}
void CObject3DPages::EffectPlane() {}
void CObject3DPages::EffectRoof(bool) {}
void CObject3DPages::EffectStairway() {}
void CObject3DPages::EffectObj() {}
void CObject3DPages::EffectCamera() {}
void CObject3DPages::UpDownEdit(QLineEdit*, int) {}
void CObject3DPages::StoreViewCamera() {}
void CObject3DPages::ApplyPlaneTemplate(int) {}
void CObject3DPages::ObjFieldEdited(int) {}
bool CObject3DPages::eventFilter(QObject* watched, QEvent* event) {
  return QStackedWidget::eventFilter(watched, event);
}
CObject3D* CObject3DPages::Current(int) const { return nullptr; }
void CObject3DPages::Redraw() {}

}  // namespace sarn
