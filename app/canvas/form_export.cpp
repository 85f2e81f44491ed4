/*
 * Builds the export settings dialog in code: a JPEG quality slider with its value label, a
 * transparency check box, OK and Cancel, and a status line with the picture size. Each change of
 * the slider's value rewrites and recolours the label through QualityChanged. The caller sets
 * width and height and then calls UpdateCaption, and showEvent calls it again so the status line
 * matches once the dialog is shown.
 */
#include "app/canvas/form_export.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/canvas/export_model.h"

namespace sarn {

TFormExport::TFormExport(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormExport"));
  setWindowTitle(QStringLiteral("書き出し設定"));
  setModal(true);
  LabelJpeg = new QLabel(QStringLiteral("JPEG 品質"), this);
  LabelJpeg->setObjectName(QStringLiteral("LabelJpeg"));
  TrackBarJpeg = new QSlider(Qt::Horizontal, this);
  TrackBarJpeg->setObjectName(QStringLiteral("TrackBarJpeg"));
  // Qualities outside 5 to 95 cannot be picked, and QSlider clamps a value set from outside into
  // this range.
  TrackBarJpeg->setRange(5, 95);
  TrackBarJpeg->setTickInterval(10);
  TrackBarJpeg->setTickPosition(QSlider::TicksBelow);
  LabelJpegValue = new QLabel(this);
  LabelJpegValue->setObjectName(QStringLiteral("LabelJpegValue"));
  CheckBoxAlpha = new QCheckBox(QStringLiteral("透明情報を保存 (PNG/TGA)"), this);
  CheckBoxAlpha->setObjectName(QStringLiteral("CheckBoxAlpha"));
  auto* grid = new QGridLayout;
  grid->addWidget(LabelJpeg, 0, 0);
  grid->addWidget(TrackBarJpeg, 0, 1);
  grid->addWidget(LabelJpegValue, 0, 2);
  grid->addWidget(CheckBoxAlpha, 1, 0, 1, 3);
  BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
  BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
  BitBtnOk->setDefault(true);
  BitBtnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOk);
  buttons->addWidget(BitBtnCancel);
  auto* box = new QVBoxLayout(this);
  box->addLayout(grid);
  box->addLayout(buttons);
  StatusBar = new QStatusBar(this);
  StatusBar->setSizeGripEnabled(false);
  box->addWidget(StatusBar);
  connect(TrackBarJpeg, &QSlider::valueChanged, this, [this] { QualityChanged(); });
  // Set after the connect, so the label already shows 80% in its normal colour when the dialog
  // opens.
  TrackBarJpeg->setValue(80);
  QualityChanged();
  UpdateCaption();
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormExport", this);
}

void TFormExport::QualityChanged() {
  const int q = TrackBarJpeg->value();
  LabelJpegValue->setText(QString::fromStdU16String(JpegQualityText(q)));
  QPalette pal = LabelJpegValue->palette();
  // Below 80 the label turns red; otherwise it takes the dialog's own text colour, so a value
  // moved back up loses the red.
  pal.setColor(QPalette::WindowText, JpegQualityWarn(q) ? QColor(Qt::red) : palette().color(QPalette::WindowText));
  LabelJpegValue->setPalette(pal);
}

void TFormExport::UpdateCaption() {
  StatusBar->showMessage(QString::fromStdU16String(ExportCaption(width, height)));
}

void TFormExport::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  UpdateCaption();
  // A disabled OK is skipped, since a disabled widget takes no focus.
  if (BitBtnOk->isEnabled()) BitBtnOk->setFocus();
}

}  // namespace sarn
