#include "app/shell/form_move_item.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sarn {

TFormMoveItem::TFormMoveItem(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Move Item"));
  resize(224, 98);
  ComboBox = new QComboBox(this);
  BitBtnOk = new QPushButton(tr("OK"), this);
  BitBtnCancel = new QPushButton(tr("Cancel"), this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Destination"), this));
  row->addWidget(ComboBox, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOk);
  buttons->addWidget(BitBtnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);
  connect(ComboBox, &QComboBox::activated, this, [this] { UpdateControl(); });
  connect(ComboBox, &QComboBox::currentIndexChanged, this, [this] { UpdateControl(); });
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormMoveItem::UpdateControl() { BitBtnOk->setEnabled(ComboBox->currentIndex() != currentIndex); }

}  // namespace sarn
