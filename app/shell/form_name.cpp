/*
 * Builds a single-field name dialog whose OK and Cancel buttons close it through accept or reject.
 * Because OK is the default button, Enter in the field also accepts. Each showing focuses the
 * field and selects its text, so typing replaces the name the caller put there.
 */
#include "app/shell/form_name.h"
#include "platform/qt/named_control.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sarn {

TFormName::TFormName(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("名前の指定"));
  resize(233, 70);
  EditName = Named(new QLineEdit(this), "EditName");
  BitBtnOk = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtnOk");
  BitBtnCancel = Named(new QPushButton(QStringLiteral("キャンセル"), this), "BitBtnCancel");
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
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormName", this);
}

void TFormName::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  EditName->setFocus();
  EditName->selectAll();
}

}  // namespace sarn
