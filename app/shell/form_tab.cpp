#include "app/shell/form_tab.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace sarn {

TFormTab::TFormTab(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Hide Window Settings"));
  resize(352, 204);
  auto* group = new QGroupBox(tr("Hide Window"), this);
  auto* grid = new QGridLayout(group);
  const char* const captions[] = {"Navigator", "Layer",       "Layer Info", "Brush/Pattern",
                                  "Brush Control", "Color",   "Palette",    "Toolbar",
                                  "Tool Option",   "Snap",    "Project",    "Undo/Redo"};
  for (int i = 0; i < 12; ++i) {
    CheckBoxes[i] = new QCheckBox(tr(captions[i]), group);
    grid->addWidget(CheckBoxes[i], i / 3, i % 3);
  }
  CheckBoxNavi = CheckBoxes[0];
  CheckBoxLayer = CheckBoxes[1];
  CheckBoxObject = CheckBoxes[2];
  CheckBoxBrush = CheckBoxes[3];
  CheckBoxBrushControl = CheckBoxes[4];
  CheckBoxColor = CheckBoxes[5];
  CheckBoxPalette = CheckBoxes[6];
  CheckBoxToolbar = CheckBoxes[7];
  CheckBoxControl = CheckBoxes[8];
  CheckBoxAlign = CheckBoxes[9];
  CheckBoxProject = CheckBoxes[10];
  CheckBoxUndo = CheckBoxes[11];
  BitBtnOk = new QPushButton(tr("OK"), this);
  BitBtnCancel = new QPushButton(tr("Cancel"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOk);
  buttons->addWidget(BitBtnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormTab::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (BitBtnOk->isEnabled()) BitBtnOk->setFocus();
}

}  // namespace sarn
