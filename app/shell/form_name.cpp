#include "app/shell/form_name.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sarn {

TFormName::TFormName(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Specify Name"));
  resize(233, 70);
  EditName = new QLineEdit(this);
  BitBtnOk = new QPushButton(tr("OK"), this);
  BitBtnCancel = new QPushButton(tr("Cancel"), this);
  BitBtnOk->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOk);
  buttons->addWidget(BitBtnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(EditName);
  layout->addLayout(buttons);
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormName::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  EditName->setFocus();
  EditName->selectAll();
}

}  // namespace sarn
