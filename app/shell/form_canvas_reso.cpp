/*
 * Builds the image size dialog and hands its editing rules to CCanvasResoModel. The width and
 * height edits and unit combos reach the model's size manager through unit adapters. Every edit or
 * unit choice first copies the aspect box and dpi text into the model, then calls the matching
 * model handler. Fill must run before showing, to load the pixel size, the aspect source and the
 * resolution; Dpi reads the result back from the edit.
 */
#include "app/shell/form_canvas_reso.h"

#include "engine/document/manga_engine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QVBoxLayout>

#include "platform/qt/dialog_buttons.h"
#include "app/shell/form_canvas_size.h"
#include "platform/qt/named_control.h"
#include "platform/qt/qt_unit_combo.h"
#include "platform/qt/qt_unit_edit.h"

namespace sarn {

TFormCanvasReso::TFormCanvasReso(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormCanvasReso"));
  setModal(true);
  auto* grid = new QGridLayout;
  EditWidth = new QLineEdit(QStringLiteral("512"), this);
  EditWidth->setObjectName(QStringLiteral("EditWidth"));
  EditHeight = new QLineEdit(QStringLiteral("512"), this);
  EditHeight->setObjectName(QStringLiteral("EditHeight"));
  ComboBoxX = new QComboBox(this);
  ComboBoxX->setObjectName(QStringLiteral("ComboBoxX"));
  ComboBoxY = new QComboBox(this);
  ComboBoxY->setObjectName(QStringLiteral("ComboBoxY"));
  FillUnitCombo(ComboBoxX);
  FillUnitCombo(ComboBoxY);
  CheckBoxAspect = new QCheckBox(QStringLiteral("縦横比を固定"), this);
  CheckBoxAspect->setObjectName(QStringLiteral("CheckBoxAspect"));
  CheckBoxAspect->setChecked(true);
  EditDpi = new QLineEdit(this);
  EditDpi->setObjectName(QStringLiteral("EditDpi"));
  // Input methods are turned off, so these numeric fields take key presses directly without
  // composition.
  for (QLineEdit* e : {EditWidth, EditHeight, EditDpi}) e->setAttribute(Qt::WA_InputMethodEnabled, false);
  grid->addWidget(Named(new QLabel(QStringLiteral("幅"), this), "LabelWidth"), 0, 0);
  grid->addWidget(EditWidth, 0, 1);
  grid->addWidget(ComboBoxX, 0, 2);
  grid->addWidget(Named(new QLabel(QStringLiteral("高さ"), this), "LabelHeight"), 1, 0);
  grid->addWidget(EditHeight, 1, 1);
  grid->addWidget(ComboBoxY, 1, 2);
  grid->addWidget(CheckBoxAspect, 2, 1, 1, 2);
  grid->addWidget(Named(new QLabel(QStringLiteral("解像度"), this), "LabelReso"), 3, 0);
  grid->addWidget(EditDpi, 3, 1);
  grid->addWidget(Named(new QLabel(QStringLiteral("dpi"), this), "LabelDpi"), 3, 2);
  auto* box = new QVBoxLayout(this);
  box->addLayout(grid);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  StatusBar = new QStatusBar(this);
  StatusBar->setSizeGripEnabled(false);
  box->addWidget(StatusBar);

  widthEdit_ = std::make_unique<CQtUnitEdit>(EditWidth);
  heightEdit_ = std::make_unique<CQtUnitEdit>(EditHeight);
  widthUnit_ = std::make_unique<CQtUnitCombo>(ComboBoxX);
  heightUnit_ = std::make_unique<CQtUnitCombo>(ComboBoxY);
  // The adapters are owned here, and the size manager is given only their raw pointers.
  model.sizeManager.Init(widthEdit_.get(), widthUnit_.get(), heightEdit_.get(), heightUnit_.get());
  // The model reads the aspect and dpi only from its own fields, so each handler below refreshes
  // them before calling into the model.
  auto sync = [this] {
    model.aspect = CheckBoxAspect->isChecked();
    model.dpiText = EditDpi->text().toStdString();
  };
  connect(EditWidth, &QLineEdit::textEdited, this, [this, sync] {
    sync();
    model.WidthKeyUp();
  });
  connect(EditHeight, &QLineEdit::textEdited, this, [this, sync] {
    sync();
    model.HeightKeyUp();
  });
  connect(EditDpi, &QLineEdit::textEdited, this, [this, sync] {
    sync();
    model.DpiKeyUp();
  });
  connect(ComboBoxX, &QComboBox::activated, this, [this, sync] {
    sync();
    model.SelectUnitX();
  });
  connect(ComboBoxY, &QComboBox::activated, this, [this, sync] {
    sync();
    model.SelectUnitY();
  });
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormCanvasReso", this);
}

TFormCanvasReso::~TFormCanvasReso() = default;

void TFormCanvasReso::Fill(CMangaEngine* document, int width, int height, int aspectSource, bool dpiEnabled) {
  engine = document;
  // Without a document the resolution shown is 600 dpi.
  const int dpi = document ? document->dpi : 600;
  model.Fill(width, height, dpi, aspectSource);
  EditDpi->setText(QString::number(dpi));
  EditDpi->setEnabled(dpiEnabled);
}

int TFormCanvasReso::Dpi() const {
  // Parses the current dpi text with a fresh model, so the result depends only on the edit and not
  // on the dialog's model state.
  CCanvasResoModel m;
  m.dpiText = EditDpi->text().toStdString();
  return m.Dpi();
}

void TFormCanvasReso::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus plus a full selection let the first typed digits replace the width.
  EditWidth->setFocus();
  EditWidth->selectAll();
}

}  // namespace sarn
