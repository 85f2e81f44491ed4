/*
 * Builds the export settings dialog: a JPEG quality slider from 5 to 95, whose label shows
 * JpegQualityText and turns red when JpegQualityWarn holds, and a transparency check box. Each
 * time the dialog is shown, the status line takes the active document's size from ExportCaption.
 */
#include "app/shell/form_export.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/canvas/mdi_child.h"
#include "app/shell/dialog_buttons.h"
#include "app/shell/export_model.h"
#include "app/shell/main_form.h"
#include "engine/document/manga_engine.h"

namespace sarn {

TFormExport::TFormExport(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormExport"));
  setWindowTitle(QStringLiteral("Export Settings"));
  setModal(true);
  TrackBarJpeg = new QSlider(Qt::Horizontal, this);
  TrackBarJpeg->setObjectName(QStringLiteral("TrackBarJpeg"));
  TrackBarJpeg->setRange(5, 95);
  TrackBarJpeg->setTickInterval(10);
  TrackBarJpeg->setTickPosition(QSlider::TicksBelow);
  LabelJpegValue = new QLabel(this);
  LabelJpegValue->setObjectName(QStringLiteral("LabelJpegValue"));
  CheckBoxAlpha = new QCheckBox(QStringLiteral("Save Transparency (PNG/TGA)"), this);
  CheckBoxAlpha->setObjectName(QStringLiteral("CheckBoxAlpha"));
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Jpeg Quality"), this), 0, 0);
  grid->addWidget(TrackBarJpeg, 0, 1);
  grid->addWidget(LabelJpegValue, 0, 2);
  grid->addWidget(CheckBoxAlpha, 1, 0, 1, 3);
  auto* box = new QVBoxLayout(this);
  box->addLayout(grid);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  StatusBar = new QStatusBar(this);
  StatusBar->setSizeGripEnabled(false);
  box->addWidget(StatusBar);
  connect(TrackBarJpeg, &QSlider::valueChanged, this, [this] { QualityChanged(); });
  TrackBarJpeg->setValue(80);
  // Called directly as well, so the label is filled even if setValue emitted no change.
  QualityChanged();
}

void TFormExport::QualityChanged() {
  const int q = TrackBarJpeg->value();
  LabelJpegValue->setText(QString::fromStdU16String(JpegQualityText(q)));
  QPalette pal = LabelJpegValue->palette();
  // The non-warning colour is the dialog's own text colour, so a label that turned red returns to
  // normal.
  pal.setColor(QPalette::WindowText, JpegQualityWarn(q) ? QColor(Qt::red) : palette().color(QPalette::WindowText));
  LabelJpegValue->setPalette(pal);
}

void TFormExport::UpdateCaption() {
  TMDIChild* child = ActChild();
  // With no active child or no engine, the previous status text is kept.
  if (!child || !child->Engine()) return;
  StatusBar->showMessage(
      QString::fromStdU16String(ExportCaption(child->Engine()->width, child->Engine()->height)));
}

void TFormExport::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Refreshing on every show keeps the size in step with whichever document is active at that
  // moment.
  UpdateCaption();
  if (BitBtnOk->isEnabled()) BitBtnOk->setFocus();
}

}  // namespace sarn
