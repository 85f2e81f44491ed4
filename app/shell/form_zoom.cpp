/*
 * Builds the scale dialog: X and Y percentages in line edits that both start at 100, and an aspect
 * box that starts checked. While that box is checked, each edit copies what the user types into
 * the other, so the two values stay equal. On show, X takes the focus with its text selected.
 */
#include "app/shell/form_zoom.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/qt/dialog_buttons.h"
#include "platform/qt/named_control.h"

namespace sarn {

TFormZoom::TFormZoom(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormZoom"));
  setWindowTitle(QStringLiteral("拡大縮小"));
  setModal(true);
  auto* grid = new QGridLayout;
  EditX = new QLineEdit(QStringLiteral("100"), this);
  EditX->setObjectName(QStringLiteral("EditX"));
  EditY = new QLineEdit(QStringLiteral("100"), this);
  EditY->setObjectName(QStringLiteral("EditY"));
  CheckBoxAspect = new QCheckBox(QStringLiteral("縦横比を固定"), this);
  CheckBoxAspect->setObjectName(QStringLiteral("CheckBoxAspect"));
  CheckBoxAspect->setChecked(true);
  grid->addWidget(new QLabel(QStringLiteral("X"), this), 0, 0);
  grid->addWidget(EditX, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("%"), this), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Y"), this), 1, 0);
  grid->addWidget(EditY, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("%"), this), 1, 2);
  grid->addWidget(CheckBoxAspect, 2, 1, 1, 2);
  auto* box = new QVBoxLayout(this);
  box->addLayout(grid);
  box->addLayout(OkCancelRow(this, &BitBtnOk, &BitBtnCancel));
  // textEdited fires only on the user's typing, not on setText, so the copy into the other edit
  // does not echo back and loop.
  connect(EditX, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (CheckBoxAspect->isChecked()) EditY->setText(t);
  });
  connect(EditY, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (CheckBoxAspect->isChecked()) EditX->setText(t);
  });
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormZoom", this);
}

void TFormZoom::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Selecting all means the first keystroke replaces the default 100 instead of adding to it.
  EditX->setFocus();
  EditX->selectAll();
}

}  // namespace sarn
