/*
 * Builds the distance spin box, its millimetre label, the OK/Cancel row and a status bar. The
 * two-argument constructor leaves the dialog unregistered, so a derived dialog can add its
 * controls before calling RegisterAs. The label is recomputed on each value change from the active
 * canvas window's dpi.
 */
#include "app/shell/form_select_extend.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/canvas/mdi_child.h"
#include "platform/qt/dialog_buttons.h"
#include "app/shell/main_form.h"
#include "app/shell/select_extend_model.h"
#include "engine/document/manga_engine.h"

namespace sarn {

TFormSelectExtend::TFormSelectExtend(QWidget* parent) : TFormSelectExtend(parent, TUnregistered{}) {
  // Registering after the delegated constructor means every control exists when translation looks
  // it up.
  RegisterAs("FormSelectExtend");
}

TFormSelectExtend::TFormSelectExtend(QWidget* parent, TUnregistered) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormSelectExtend"));
  setModal(true);
  auto* box = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  UpDownPixel = new QSpinBox(this);
  UpDownPixel->setObjectName(QStringLiteral("UpDownPixel"));
  UpDownPixel->setRange(kSelectPixelMin, kSelectPixelMax);
  // Starts at 1, inside the kSelectPixelMin .. kSelectPixelMax range set above.
  UpDownPixel->setValue(1);
  UpDownPixel->setAttribute(Qt::WA_InputMethodEnabled, false);
  row->addWidget(UpDownPixel);
  row->addWidget(new QLabel(QStringLiteral("pixel"), this));
  // This text stays until a value change finds an active window with an engine.
  LabelMm = new QLabel(QStringLiteral("( xx mm )"), this);
  LabelMm->setObjectName(QStringLiteral("LabelMm"));
  row->addWidget(LabelMm);
  box->addLayout(row);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  StatusBar = new QStatusBar(this);
  StatusBar->setSizeGripEnabled(false);
  box->addWidget(StatusBar);
  connect(UpDownPixel, &QSpinBox::valueChanged, this, [this] { UpdateCaption(); });
}

void TFormSelectExtend::UpdateCaption() {
  TMDIChild* child = ActChild();
  // With no active window or engine, the label keeps whatever it last showed.
  if (!child || !child->Engine()) return;
  // SelectMmCaption converts the pixel count using the engine's dpi.
  LabelMm->setText(QString::fromStdU16String(SelectMmCaption(Position(), child->Engine()->dpi)));
}

int TFormSelectExtend::Position() const { return UpDownPixel->value(); }

void TFormSelectExtend::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  UpDownPixel->setFocus();
  UpDownPixel->selectAll();
}

}  // namespace sarn
