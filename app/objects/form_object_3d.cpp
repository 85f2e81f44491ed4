#include "app/objects/form_object_3d.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/l10n/caption_rows.h"
#include "app/l10n/translate/caption_translator.h"
#include "engine/vector/manga_vector.h"
#include "platform/qt/dialog_buttons.h"

namespace sarn {

namespace {

// The Cancel button's caption, as the 3D object property dialog gives its own.
const TCaptionRow kObject3DCancelRow[] = {
    {"BitBtnCancel", TCaptionProp::Caption, u"Cancel", u"取消"},
};

}  // namespace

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

void TFormObject3D::showEvent(QShowEvent* event) {
  // At its first show the language of the run is fixed, however early it was made.
  if (!cancelTranslated_) {
    cancelTranslated_ = true;
    ApplyCaptionRows(this, CaptionTable(kObject3DCancelRow));
  }
  QDialog::showEvent(event);
}

void TFormObject3D::ShowCount() { LabelCount->setText(QString::number(List.Count())); }

}  // namespace sarn
