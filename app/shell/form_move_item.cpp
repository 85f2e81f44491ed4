/*
 * Builds the move-item dialog. The caller fills ComboBox with the destinations and sets
 * currentIndex to the item's present position. UpdateControl then enables OK only while a
 * different entry is selected.
 */
#include "app/shell/form_move_item.h"
#include "platform/qt/named_control.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sarn {

TFormMoveItem::TFormMoveItem(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("項目の移動"));
  resize(224, 98);
  ComboBox = Named(new QComboBox(this), "ComboBox");
  BitBtnOk = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtnOk");
  BitBtnCancel = Named(new QPushButton(QStringLiteral("キャンセル"), this), "BitBtnCancel");
  auto* row = new QHBoxLayout;
  row->addWidget(Named(new QLabel(QStringLiteral("移動先"), this), "LabelDest"));
  row->addWidget(ComboBox, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOk);
  buttons->addWidget(BitBtnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);
  // The user's choices and index changes made from code, such as the caller filling or selecting
  // the list, both re-check OK.
  connect(ComboBox, &QComboBox::activated, this, [this] { UpdateControl(); });
  connect(ComboBox, &QComboBox::currentIndexChanged, this, [this] { UpdateControl(); });
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Registered once its controls exist, so that its translation finds them.
  registered_ = std::make_unique<CRegisteredWindow>("FormMoveItem", this);
}

// For example, with currentIndex 2, selecting entry 2 disables OK and selecting entry 0 enables
// it. An empty box reports -1, so OK stays enabled unless currentIndex is also -1.
void TFormMoveItem::UpdateControl() { BitBtnOk->setEnabled(ComboBox->currentIndex() != currentIndex); }

}  // namespace sarn
