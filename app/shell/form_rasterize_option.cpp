/*
 * Builds the flattening options dialog and turns its controls into a TRenderRequest. The depth
 * list holds the two strings RasterizeOptionStr gives for ids 0 and 1. The fit box is enabled only
 * while its check box is on. Request reads every field into the caller's request and reports
 * whether the depth is usable.
 */
#include "app/shell/form_rasterize_option.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/l10n/rasterize_option_str.h"
#include "app/shell/dialog_buttons.h"
#include "app/shell/dialog_text.h"
#include "app/shell/document_commands.h"
#include "app/shell/named_control.h"

namespace sarn {

TFormRasterizeOption::TFormRasterizeOption(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormRasterizeOption"));
  setWindowTitle(QStringLiteral("ラスタライズオプション"));
  setModal(true);
  LabelDepth = Named(new QLabel(QStringLiteral("色深度"), this), "LabelDepth");
  ComboBoxBpp = Named(new QComboBox(this), "ComboBoxBpp");
  // The depths in the language of the run: the window is made after it is chosen.
  for (int id = 0; id < 2; ++id) ComboBoxBpp->addItem(QString::fromStdU16String(RasterizeOptionStr(id)));
  ComboBoxBpp->setCurrentIndex(0);
  CheckBoxColor =
      Named(new QCheckBox(QStringLiteral("レイヤーカラーを黒か白に強制する"), this), "CheckBoxColor");
  CheckBoxHalftone =
      Named(new QCheckBox(QStringLiteral("ハーフトーン情報を無視する"), this), "CheckBoxHalftone");
  CheckBoxResize =
      Named(new QCheckBox(QStringLiteral("ラスタライズ後にリサイズする"), this), "CheckBoxResize");
  GroupBox = Named(new QGroupBox(QStringLiteral("このサイズに収める"), this), "GroupBox");
  // Both box edits start at 512. They are plain text and are parsed only in Request.
  EditWidth = Named(new QLineEdit(QStringLiteral("512"), GroupBox), "EditWidth");
  EditHeight = Named(new QLineEdit(QStringLiteral("512"), GroupBox), "EditHeight");
  auto* size = new QGridLayout(GroupBox);
  size->addWidget(Named(new QLabel(QStringLiteral("幅"), GroupBox), "LabelWidth"), 0, 0);
  size->addWidget(EditWidth, 0, 1);
  size->addWidget(Named(new QLabel(QStringLiteral("pixel"), GroupBox), "LabelWidthPx"), 0, 2);
  size->addWidget(Named(new QLabel(QStringLiteral("高さ"), GroupBox), "LabelHeight"), 1, 0);
  size->addWidget(EditHeight, 1, 1);
  size->addWidget(Named(new QLabel(QStringLiteral("pixel"), GroupBox), "LabelHeightPx"), 1, 2);
  auto* box = new QVBoxLayout(this);
  box->addWidget(LabelDepth);
  box->addWidget(ComboBoxBpp);
  box->addWidget(CheckBoxColor);
  box->addWidget(CheckBoxHalftone);
  box->addWidget(CheckBoxResize);
  box->addWidget(GroupBox);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  // The box and everything in it follow the resize switch.
  GroupBox->setEnabled(false);
  connect(CheckBoxResize, &QCheckBox::toggled, GroupBox, &QWidget::setEnabled);
}

bool TFormRasterizeOption::Request(TRenderRequest* r) const {
  // The combo index is the depth itself: 0 and 1 are the two entries added above, and -1 (no
  // current item) is rejected.
  r->depth = ComboBoxBpp->currentIndex();
  if (r->depth != 0 && r->depth != 1) return false;
  r->forceMono = CheckBoxColor->isChecked();
  r->ignoreHalftone = CheckBoxHalftone->isChecked();
  // Reset first, so that a request object reused from an earlier call never keeps an old resize.
  r->resize = false;
  if (CheckBoxResize->isChecked()) {
    const auto w = ParseIntText(EditWidth->text().toStdString());
    const auto h = ParseIntText(EditHeight->text().toStdString());
    // Both sizes must parse. With width "800" and height "abc", resize stays false and width and
    // height are not written.
    if (w && h) {
      r->resize = true;
      r->width = *w;
      r->height = *h;
    }
  }
  return true;
}

}  // namespace sarn
