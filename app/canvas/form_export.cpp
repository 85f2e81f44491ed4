#include "app/canvas/form_export.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace sarn {

TFormExport::TFormExport(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Export"));
  auto* layout = new QVBoxLayout(this);
  CheckBoxAlpha = new QCheckBox(QStringLiteral("Save Transparency (PNG/TGA)"), this);
  layout->addWidget(CheckBoxAlpha);
  auto* row = new QHBoxLayout();
  LabelJpeg = new QLabel(QStringLiteral("JPEG Quality"), this);
  TrackBarQuality = new QSlider(Qt::Horizontal, this);
  TrackBarQuality->setRange(5, 95);
  TrackBarQuality->setValue(80);
  LabelQuality = new QLabel(this);
  row->addWidget(LabelJpeg);
  row->addWidget(TrackBarQuality);
  row->addWidget(LabelQuality);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  StatusBar = new QLabel(this);
  layout->addWidget(StatusBar);
  connect(TrackBarQuality, &QSlider::valueChanged, this, [this] { UpdateCaption(); });
  UpdateCaption();
}

void TFormExport::UpdateCaption() {
  const int q = TrackBarQuality->value();
  LabelQuality->setText(QString::number(q) + QStringLiteral("%"));
  LabelQuality->setStyleSheet(q < 80 ? QStringLiteral("color: red") : QString());
  StatusBar->setText(QString::number(width) + QStringLiteral(" * ") + QString::number(height) +
                     QStringLiteral(" (32bpp)"));
}

}  // namespace sarn
