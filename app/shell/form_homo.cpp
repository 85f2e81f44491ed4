/*
 * Builds the homogenise dialog, whose opacity is held twice: the text box is where Value and Per
 * are read from, and the slider mirrors it. An edit on either side updates the other and then the
 * percentage label. Init seeds both controls from a drawing colour before the dialog is shown, and
 * the caller reads Value and Per after it closes, both parsed from the current text.
 */
#include "app/shell/form_homo.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

#include "platform/qt/dialog_buttons.h"
#include "app/shell/homo_model.h"
#include "platform/qt/named_control.h"

namespace sarn {

TFormHomo::TFormHomo(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormHomo"));
  setWindowTitle(QStringLiteral("領域の均一化 (0 以外)"));
  setModal(true);
  EditValue = new QLineEdit(QStringLiteral("255"), this);
  EditValue->setObjectName(QStringLiteral("EditValue"));
  TrackBar = new QSlider(Qt::Horizontal, this);
  TrackBar->setObjectName(QStringLiteral("TrackBar"));
  // The slider clamps any value outside 1 .. 255 that it is given, while the text box keeps
  // whatever was typed.
  TrackBar->setRange(1, 255);
  TrackBar->setTickInterval(64);
  TrackBar->setValue(255);
  LabelValue = new QLabel(this);
  LabelValue->setObjectName(QStringLiteral("LabelValue"));
  auto* grid = new QGridLayout;
  grid->addWidget(Named(new QLabel(QStringLiteral("不透明度"), this), "LabelOpacity"), 0, 0);
  grid->addWidget(TrackBar, 0, 1);
  grid->addWidget(EditValue, 0, 2);
  grid->addWidget(LabelValue, 0, 3);
  auto* box = new QVBoxLayout(this);
  box->addLayout(grid);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  connect(EditValue, &QLineEdit::textEdited, this, [this] {
    // Without the block, typing 0 would clamp the slider to 1, and its handler would then see 1 !=
    // 0 and overwrite the text being typed with "1".
    const QSignalBlocker block(TrackBar);
    TrackBar->setValue(Value());
    UpdateLabel();
  });
  connect(TrackBar, &QSlider::valueChanged, this, [this](int v) {
    // The text is rewritten only when it disagrees, so a value already typed keeps its form.
    // setText does not emit textEdited, so this cannot loop back into the handler above.
    if (v != Value()) EditValue->setText(QString::number(v));
    UpdateLabel();
  });
  UpdateLabel();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormHomo", this);
}

void TFormHomo::Init(unsigned int argb) {
  // HomoInit derives the start value from the colour. The text is set first, and the slider is
  // then set with its signals blocked, so its handler does not compare against the text a second
  // time.
  const int v = HomoInit(TBpp32(argb));
  EditValue->setText(QString::number(v));
  const QSignalBlocker block(TrackBar);
  TrackBar->setValue(v);
  UpdateLabel();
}

int TFormHomo::Value() const { return HomoValue(EditValue->text().toStdString()); }
int TFormHomo::Per() const { return HomoPer(EditValue->text().toStdString()); }

void TFormHomo::UpdateLabel() { LabelValue->setText(QString::number(Per()) + QLatin1Char('%')); }

void TFormHomo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  EditValue->setFocus();
  EditValue->selectAll();
}

}  // namespace sarn
