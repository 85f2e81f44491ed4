#include "app/objects/form_object_3d.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/vector/manga_vector.h"
#include "platform/qt/dialog_buttons.h"

namespace sarn {

TFormObject3D::TFormObject3D(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormObject3D"));
  setWindowTitle(QStringLiteral("3D"));
  setModal(true);
  LabelCount = new QLabel(this);
  LabelCount->setObjectName(QStringLiteral("LabelCount"));
  auto* box = new QVBoxLayout(this);
  box->setSizeConstraint(QLayout::SetFixedSize);
  box->addWidget(LabelCount);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  InitScene();
}

void TFormObject3D::InitScene() {
  List.Clear();
  List.current = 0;
  const CScene3D fresh;
  Scene.Copy(&fresh);
  Scene.Initialize(&List);
  ShowCount();
}

void TFormObject3D::GetStyle(const CMangaVector* object) {
  if (!object) return;
  List.Copy(object->objects3d.get());
  Scene.Copy(&object->scene);
  Scene.Initialize(&List);
  ShowCount();
}

void TFormObject3D::SetStyle(CMangaVector* object) const {
  if (!object) return;
  if (!object->objects3d) object->objects3d = std::make_unique<CObjects3DList>();
  object->objects3d->Copy(&List);
  object->scene.Copy(&Scene);
  object->scene.Initialize(object->objects3d.get());
}

void TFormObject3D::ShowCount() { LabelCount->setText(QString::number(List.Count())); }

}  // namespace sarn
