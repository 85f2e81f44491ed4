#include "app/shell/form_rasterize_option.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/shell/dialog_buttons.h"
#include "app/shell/dialog_text.h"
#include "app/shell/document_commands.h"

namespace sarn {

TFormRasterizeOption::TFormRasterizeOption(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormRasterizeOption"));
  setWindowTitle(QStringLiteral("Rasterize"));
  setModal(true);
  ComboBoxBpp = new QComboBox(this);
  ComboBoxBpp->setObjectName(QStringLiteral("ComboBoxBpp"));
  ComboBoxBpp->addItems({QStringLiteral("Color (32bpp)"), QStringLiteral("Gray (8bpp)")});
  CheckBoxColor = new QCheckBox(QStringLiteral("Layer colors to black or white"), this);
  CheckBoxColor->setObjectName(QStringLiteral("CheckBoxColor"));
  CheckBoxHalftone = new QCheckBox(QStringLiteral("Ignore halftone"), this);
  CheckBoxHalftone->setObjectName(QStringLiteral("CheckBoxHalftone"));
  CheckBoxResize = new QCheckBox(QStringLiteral("Resize"), this);
  CheckBoxResize->setObjectName(QStringLiteral("CheckBoxResize"));
  EditWidth = new QLineEdit(QStringLiteral("512"), this);
  EditWidth->setObjectName(QStringLiteral("EditWidth"));
  EditHeight = new QLineEdit(QStringLiteral("512"), this);
  EditHeight->setObjectName(QStringLiteral("EditHeight"));
  auto* grid = new QGridLayout;
  grid->addWidget(ComboBoxBpp, 0, 0, 1, 3);
  grid->addWidget(CheckBoxColor, 1, 0, 1, 3);
  grid->addWidget(CheckBoxHalftone, 2, 0, 1, 3);
  grid->addWidget(CheckBoxResize, 3, 0);
  grid->addWidget(EditWidth, 3, 1);
  grid->addWidget(EditHeight, 3, 2);
  auto* box = new QVBoxLayout(this);
  box->addLayout(grid);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
}

bool TFormRasterizeOption::Request(TRenderRequest* r) const {
  r->depth = ComboBoxBpp->currentIndex();
  if (r->depth != 0 && r->depth != 1) return false;
  r->forceMono = CheckBoxColor->isChecked();
  r->ignoreHalftone = CheckBoxHalftone->isChecked();
  r->resize = false;
  if (CheckBoxResize->isChecked()) {
    const auto w = ParseIntText(EditWidth->text().toStdString());
    const auto h = ParseIntText(EditHeight->text().toStdString());
    if (w && h) {
      r->resize = true;
      r->width = *w;
      r->height = *h;
    }
  }
  return true;
}

}  // namespace sarn
